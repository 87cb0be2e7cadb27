#pragma once

#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "features/agent_chat/widget_attachment.h"

#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

class QWidget;

namespace tavrolo::home {

/// The sheet's body: the heading and one card per widget, marked when already attached; a tap
/// closes the sheet with the widget's index.
[[nodiscard]] QWidget *
makeAttachWidgetSheetBody(const std::vector<widget_spec::TavroloWidgetSpecV2> &widgets,
                          const std::vector<agent_chat::WidgetAttachment> &attached);

/// "Attach widget context": a modal bottom sheet listing the widgets; answers the index of the
/// tapped one, or none when the sheet is dismissed.
QCoro::Task<std::optional<int>>
pickWidgetToAttach(QWidget *context,
                   std::vector<widget_spec::TavroloWidgetSpecV2> widgets,
                   std::vector<agent_chat::WidgetAttachment> attached);

} // namespace tavrolo::home
