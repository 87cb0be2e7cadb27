/*
 * Keeps one frame widget on the host for each window record of the controller. Gestures on a frame
 * do not move it directly: its callbacks hand a new rectangle, a close or a focus to the
 * controller, and sync brings the frames in line when the window list reports a change. Frames and
 * running placements are stored by window id. An application-wide event filter passes on host
 * resizes and turns presses inside a window into focus.
 */
#include "navigation/window_layer.h"

#include "navigation/resizable_window_frame.h"
#include "navigation/window_manager_controller.h"
#include "ui_kit/kit/motion.h"

#include <QApplication>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <set>

namespace tavrolo::navigation {

WindowLayer::WindowLayer(TavroloWindowManagerController &controller, QWidget *host)
    : QObject(host)
    , m_controller(controller)
    , m_host(host)
{
    connect(&m_controller.windows(), &runtime::RxNotifier::changed, this, &WindowLayer::sync);
    // Presses inside a window focus it, whichever child takes them.
    qApp->installEventFilter(this);
    if (m_host)
        m_controller.setLayerArea(QSizeF(m_host->size()));
    sync();
}

WindowLayer::~WindowLayer()
{
    qApp->removeEventFilter(this);
}

ResizableWindowFrame *WindowLayer::frameOf(const QString &id) const
{
    const auto it = m_frames.find(id);
    return it == m_frames.end() ? nullptr : it->second.data();
}

QSizeF WindowLayer::area() const
{
    return m_host ? QSizeF(m_host->size()) : QSizeF();
}

// Runs through the records in list order and then drops the frames whose id was not met.
void WindowLayer::sync()
{
    if (!m_host)
        return;
    const std::vector<TavroloDetailViewWindow> &windows = m_controller.windows()();
    std::set<QString> present;
    for (int i = 0; i < static_cast<int>(windows.size()); ++i) {
        const TavroloDetailViewWindow &record = windows[static_cast<size_t>(i)];
        present.insert(record.id);
        ResizableWindowFrame *frame = frameOf(record.id);
        if (!frame)
            frame = makeFrame(record.id, record.child);
        frame->setTitle(m_controller.getUniqueWindowTitle(i));
        frame->setActive(m_controller.isWindowActive(i));
        if (record.isVisible) {
            // Placed before it is shown: place does not animate a hidden frame, so a new or
            // restored window appears at its position at once.
            place(record.id, frame, record.rect, record.animate);
            frame->show();
        } else {
            frame->hide();
        }
        // Raising each frame in turn leaves the last record on top, so the stacking follows the
        // list order.
        frame->raise();
    }
    for (auto it = m_frames.begin(); it != m_frames.end();) {
        if (present.contains(it->first)) {
            ++it;
            continue;
        }
        // Deleted later because sync may be running inside a callback of this very frame, such as
        // its close action.
        if (it->second)
            it->second->deleteLater();
        m_animations.erase(it->first);
        it = m_frames.erase(it);
    }
}

// Adding the content to the layout makes it a child of the wrapper. The callbacks hold the id by
// value, not a list index, since indices shift when windows go.
ResizableWindowFrame *WindowLayer::makeFrame(const QString &id, QWidget *content)
{
    auto *wrapper = new QWidget;
    wrapper->setObjectName(QStringLiteral("window_content_") + id);
    auto *fill = new QVBoxLayout(wrapper);
    fill->setContentsMargins(0, 0, 0, 0);
    if (content)
        fill->addWidget(content);
    ResizableWindowActions actions{
        .onClose = [this, id] { m_controller.removeDetailViewWindowById(id); },
        .onHideToTab = [this, id] { m_controller.hideDetailViewWindowById(id); },
        .onSnap = [this, id](SnapPosition position) { snap(id, position); },
        .onMove = [this, id](QPointF delta) { drag(id, delta); },
        .onResize = [this, id](QPointF delta, ResizeDirection d) { resize(id, delta, d); },
        .onTap = [this, id] { m_controller.focusWindow(id); },
    };
    auto *frame = new ResizableWindowFrame({wrapper}, QString(), true, std::move(actions), m_host);
    frame->setObjectName(QStringLiteral("window_") + id);
    m_frames[id] = frame;
    return frame;
}

void WindowLayer::place(const QString &id,
                        ResizableWindowFrame *frame,
                        const QRectF &rect,
                        bool animate)
{
    const QRect target = frame->geometryFor(rect);
    // A sync for some other change, such as a title, finds the run already heading for the same
    // target and lets it go on; restarting it would stretch the movement. For a new target the old
    // run must stop first, or both would set the geometry.
    if (auto running = m_animations[id]) {
        if (running->endValue().toRect() == target)
            return;
        running->stop();
        running->deleteLater();
    }
    const kit::Motion motion = kit::Motion::of(kit::MotionKind::WindowPlacement);
    if (!animate || motion.duration.count() == 0 || !frame->isVisible()
        || frame->geometry() == target) {
        frame->setGeometry(target);
        return;
    }
    auto *animation = new QVariantAnimation(frame);
    // Starts from where the frame is now, so a placement interrupted halfway continues without a
    // jump.
    animation->setStartValue(frame->geometry());
    animation->setEndValue(target);
    animation->setDuration(static_cast<int>(motion.duration.count()));
    animation->setEasingCurve(motion.easing);
    QPointer<ResizableWindowFrame> guard(frame);
    connect(animation, &QVariantAnimation::valueChanged, frame, [guard](const QVariant &value) {
        if (guard)
            guard->setGeometry(value.toRect());
    });
    m_animations[id] = animation;
    // The run deletes itself when it stops, so the stored entry has to turn null by itself for the
    // check at the top of place.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// The delta is added to the rectangle stored by the previous call, so it must be the movement
// since then, not since the press. During an animated placement the drag counts from the stored
// rectangle, not from where the frame is painted.
void WindowLayer::drag(const QString &id, QPointF delta)
{
    const auto rect = m_controller.getDetailViewPositionById(id);
    if (!rect)
        return;
    m_controller.updateDetailViewPositionById(
        id, window_frame::draggedRect(*rect, delta, area()), false);
}

void WindowLayer::resize(const QString &id, QPointF delta, ResizeDirection direction)
{
    const auto rect = m_controller.getDetailViewPositionById(id);
    if (!rect)
        return;
    m_controller.updateDetailViewPositionById(
        id, window_frame::resizedRect(*rect, delta, direction, area()), false);
}

void WindowLayer::snap(const QString &id, SnapPosition position)
{
    // The old rectangle is not used; this only tells whether the window still exists.
    if (!m_controller.getDetailViewPositionById(id))
        return;
    m_controller.updateDetailViewPositionById(
        id, window_frame::snappedRect(position, area()), true);
}

bool WindowLayer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_host && event->type() == QEvent::Resize)
        m_controller.setLayerArea(QSizeF(m_host->size()));
    // The application also delivers presses to QWindow objects, which the cast below must not get.
    if (event->type() != QEvent::MouseButtonPress || !watched->isWidgetType())
        return false;
    // Climbs from the pressed widget to its nearest frame. parentWidget also crosses window
    // borders, so a press in a popup owned by a window's content counts for that window.
    for (auto *widget = static_cast<QWidget *>(watched); widget; widget = widget->parentWidget()) {
        auto *frame = qobject_cast<ResizableWindowFrame *>(widget);
        if (!frame)
            continue;
        for (const auto &entry : m_frames) {
            // Only frames of this layer are tapped, and only inactive ones, so presses in the
            // active window do not focus it again.
            if (entry.second == frame && !frame->isActive())
                frame->tap();
        }
        break;
    }
    // The event is never consumed: the press that focuses a window also reaches the widget under
    // it.
    return false;
}

} // namespace tavrolo::navigation
