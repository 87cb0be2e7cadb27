/*
 * Runs a drag on the overlay's drag controller and translates its callbacks into Qt drag events
 * sent straight to the widget under the pointer. One shared record holds the payload, the current
 * target and the completion callback. A move sends leave, enter and move events as the target
 * changes, a drop first brings the target up to date, and both drop and cancel end in finish().
 */
#include "screens/planning/ui/in_window_drag.h"

#include "ui_kit/kit/overlay/overlay_host.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QWidget>

namespace tavrolo::planning {

namespace {

/// One drag's payload and the drop target it is over.
struct InWindowDrag
{
    // Owned here for the whole drag; the events only borrow the raw pointer, so a target must not
    // keep it.
    std::unique_ptr<QMimeData> payload;
    Qt::DropAction action = Qt::MoveAction;
    QPointer<QWidget> window;
    /// The drop-taking widget under the pointer, and whether it took the drag's enter.
    QPointer<QWidget> under;
    bool accepted = false;
    std::function<void()> finished;
};

// Climbs from the deepest child at the point to the nearest widget that accepts drops, going no
// further than the window. A point over no child gives null.
QWidget *dropTargetAt(QWidget *window, QPointF global)
{
    if (!window)
        return nullptr;
    QWidget *at = window->childAt(window->mapFromGlobal(global.toPoint()));

    while (at && !at->acceptDrops()) {
        if (at->isWindow())
            return nullptr;
        at = at->parentWidget();
    }
    return at;
}

void leaveTarget(InWindowDrag &drag)
{
    // A target that refused the enter gets no leave; it is simply forgotten.
    if (drag.under && drag.accepted) {
        QDragLeaveEvent leave;
        QApplication::sendEvent(drag.under, &leave);
    }
    drag.under = nullptr;
    drag.accepted = false;
}

void follow(InWindowDrag &drag, QPointF global)
{
    QWidget *under = dropTargetAt(drag.window, global);
    if (under != drag.under) {
        leaveTarget(drag);
        drag.under = under;
        if (under) {
            QDragEnterEvent enter(under->mapFromGlobal(global).toPoint(),
                                  drag.action,
                                  drag.payload.get(),
                                  Qt::LeftButton,
                                  QGuiApplication::keyboardModifiers());
            // Starts out refused, so a target that does nothing with the enter is not counted as
            // having taken it.
            enter.ignore();
            QApplication::sendEvent(under, &enter);
            drag.accepted = enter.isAccepted();
        }
    }
    // Also follows directly after an accepted enter, so a new target gets its first move at the
    // same position. The pointer is tested again because the target may be destroyed while
    // handling an event.
    if (drag.under && drag.accepted) {
        QDragMoveEvent move(drag.under->mapFromGlobal(global).toPoint(),
                            drag.action,
                            drag.payload.get(),
                            Qt::LeftButton,
                            QGuiApplication::keyboardModifiers());
        QApplication::sendEvent(drag.under, &move);
    }
}

void finish(const std::shared_ptr<InWindowDrag> &drag)
{
    leaveTarget(*drag);
    // Emptied before the call, so the callback runs at most once.
    if (const auto finished = std::exchange(drag->finished, {}))
        finished();
}

} // namespace

void beginInWindowDrag(QWidget *source,
                       QPointF pressGlobal,
                       std::unique_ptr<QMimeData> payload,
                       Qt::DropAction action,
                       kit::DragOptions options,
                       std::function<void()> finished)
{
    kit::OverlayDragController *controller =
        source ? kit::OverlayDragController::of(source) : nullptr;
    // No drag can start without a controller, but the caller is still told that it is over.
    if (!controller) {
        if (finished)
            finished();
        return;
    }
    auto drag = std::make_shared<InWindowDrag>();
    drag->payload = std::move(payload);
    drag->action = action;
    drag->window = source->window();
    drag->finished = std::move(finished);
    const QPointer<kit::OverlayHost> host = kit::OverlayHost::of(source);
    // The controller reports positions in the host's coordinates, while target lookup needs global
    // ones.
    const auto toGlobal = [host](QPointF hostPosition) {
        return host ? host->mapToGlobal(hostPosition) : hostPosition;
    };
    controller->begin(source,
                      pressGlobal,
                      {.moved = [drag, toGlobal](QPointF at) { follow(*drag, toGlobal(at)); },
                       .dropped =
                           [drag, toGlobal](QPointF at) {
                               const QPointF global = toGlobal(at);
                               // The pointer may be released somewhere no move was reported for,
                               // so the target is determined once more.
                               follow(*drag, global);
                               // The target may rebuild itself on the drop: finish with what is
                               // left.
                               const QPointer<QWidget> target =
                                   drag->accepted ? drag->under : nullptr;
                               // Cleared before the drop is sent, so that finish() does not send a
                               // leave to a target that has just received the drop.
                               drag->under = nullptr;
                               drag->accepted = false;
                               if (target) {
                                   QDropEvent drop(target->mapFromGlobal(global),
                                                   drag->action,
                                                   drag->payload.get(),
                                                   Qt::NoButton,
                                                   QGuiApplication::keyboardModifiers());
                                   QApplication::sendEvent(target, &drop);
                               }
                               finish(drag);
                           },
                       .cancelled = [drag] { finish(drag); }},
                      std::move(options));
}

} // namespace tavrolo::planning
