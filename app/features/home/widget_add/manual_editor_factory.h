#pragma once

#include "tavrolo_ui_library/widget_spec/tavrolo_widget_spec_v2.h"

#include <functional>

class QWidget;

namespace tavrolo::home_widget_add {

/// The editor of a view that lives in another module, registered in the service registry under
/// the view's name (for example "performanceManagement"). It reports every change as a whole
/// widget definition and saves nothing.
struct ManualEditorFactory
{
    std::function<QWidget *(const widget_spec::TavroloWidgetSpecV2 &spec,
                            std::function<void(const widget_spec::TavroloWidgetSpecV2 &)> onChanged,
                            QWidget *parent)>
        make;
};

} // namespace tavrolo::home_widget_add
