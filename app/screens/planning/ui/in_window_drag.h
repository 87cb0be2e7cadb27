#pragma once

#include "ui_kit/kit/overlay/overlay_drag_controller.h"

#include <QPointF>

#include <functional>
#include <memory>

class QMimeData;
class QWidget;

namespace tavrolo::planning {

/// Drags `payload` inside the window on the kit's drag controller, so no nested event loop runs
/// under it. The widget under the pointer that takes drops (it or its nearest parent with
/// `acceptDrops`) is sent the drag's enter, move, leave and drop events as a system drag would;
/// `finished` runs once the drag is over, dropped or cancelled. `source` is the widget that took
/// the press: it keeps receiving the moves while the button is held.
void beginInWindowDrag(QWidget *source,
                       QPointF pressGlobal,
                       std::unique_ptr<QMimeData> payload,
                       Qt::DropAction action,
                       kit::DragOptions options,
                       std::function<void()> finished);

} // namespace tavrolo::planning
