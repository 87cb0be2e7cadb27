#pragma once

#include "core/widget_spec/tavrolo_filter.h"

#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

class QWidget;

namespace tavrolo::filter_editor {

/// The named filter sets' dialogs, registered by the session explorer that owns the sets.
/// Without a registration the filter editor's menu logs and opens nothing.
class SavedFilterDialogs
{
public:
    virtual ~SavedFilterDialogs() = default;

    /// Names and stores the filters as a set; reports its own failures.
    virtual QCoro::Task<void>
    showSaveFilterDialog(QWidget *anchor, std::vector<widget_spec::TavroloFilter> filters) = 0;

    /// The filters of the set the user picked, or none when the dialog was dismissed.
    virtual QCoro::Task<std::optional<std::vector<widget_spec::TavroloFilter>>>
    showSavedFilterListDialog(QWidget *anchor) = 0;
};

} // namespace tavrolo::filter_editor
