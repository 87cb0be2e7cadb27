/*
 * Runs one drag at a time inside a window. begin() stores the source and the handlers and installs
 * event filters; eventFilter then turns mouse moves, the release and Escape into moveTo, drop and
 * cancel. Positions come in as global coordinates and reach the handlers in those of the overlay
 * host. drop and cancel both use end() to remove the filters and clear the state before they
 * report.
 */
#include "ui_kit/kit/overlay/overlay_drag_controller.h"

#include "ui_kit/kit/overlay/overlay_host.h"

#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

namespace tavrolo::kit {

OverlayDragController::OverlayDragController(OverlayHost *host)
    : QObject(host)
    , m_host(host)
{
    setObjectName(QStringLiteral("overlayDragController"));
}

OverlayDragController::~OverlayDragController()
{
    // The picture is a child of the host, not of the controller. If the host has deleted it
    // already, the QPointer is null and nothing happens.
    delete m_picture;
}

OverlayDragController *OverlayDragController::of(QWidget *widget)
{
    OverlayHost *host = OverlayHost::of(widget);
    if (!host)
        return nullptr;
    if (auto *existing =
            host->findChild<OverlayDragController *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new OverlayDragController(host);
}

void OverlayDragController::begin(QWidget *source,
                                  QPointF pressGlobal,
                                  DragHandlers handlers,
                                  DragOptions options)
{
    if (isDragging())
        cancel();
    if (!source || !m_host)
        return;
    m_source = source;
    m_handlers = std::move(handlers);
    const QPointF sourceTopLeft = toHost(source->mapToGlobal(QPointF(0, 0)));
    // With the source at (100, 50) and the press at (110, 65) the offset is (10, 15), so a pointer
    // at (200, 200) puts the picture at (190, 185).
    m_grabOffset = toHost(pressGlobal) - sourceTopLeft;
    source->installEventFilter(this);
    // Escape reaches the focused widget, wherever it is: watched for the drag's length only.
    QCoreApplication::instance()->installEventFilter(this);
    if (options.showPicture) {
        const QPixmap shown = options.picture.isNull() ? source->grab() : options.picture;
        if (options.hotSpot)
            m_grabOffset = *options.hotSpot;
        auto *picture = new QLabel(m_host);
        picture->setObjectName(QStringLiteral("dragPicture"));
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        picture->setPixmap(shown);
        // A pixmap 200 pixels wide with a device pixel ratio of 2 needs a label only 100 wide.
        picture->resize(shown.deviceIndependentSize().toSize());
        auto *fade = new QGraphicsOpacityEffect(picture);
        fade->setOpacity(options.pictureOpacity);
        picture->setGraphicsEffect(fade);
        picture->move((toHost(pressGlobal) - m_grabOffset).toPoint());
        picture->show();
        picture->raise();
        m_picture = picture;
    }
}

void OverlayDragController::moveTo(QPointF global)
{
    if (!isDragging())
        return;
    const QPointF at = toHost(global);
    if (m_picture)
        m_picture->move((at - m_grabOffset).toPoint());
    if (m_handlers.moved)
        m_handlers.moved(at);
}

void OverlayDragController::drop(QPointF global)
{
    if (!isDragging())
        return;
    const QPointF at = toHost(global);
    // Copied before end() clears the handlers and called after it, so that a callback may begin
    // the next drag without cancelling this one.
    const auto dropped = m_handlers.dropped;
    end();
    if (dropped)
        dropped(at);
}

void OverlayDragController::cancel()
{
    if (!isDragging())
        return;
    const auto cancelled = m_handlers.cancelled;
    end();
    if (cancelled)
        cancelled();
}

QWidget *OverlayDragController::picture() const
{
    return m_picture;
}

// Moves and the release count only when they come from the source, while Escape is taken from
// whichever object the application sends it to. Returning true keeps a handled event from its
// receiver.
bool OverlayDragController::eventFilter(QObject *watched, QEvent *event)
{
    if (!isDragging())
        return false;
    switch (event->type()) {
    case QEvent::MouseMove:
        if (watched == m_source) {
            moveTo(static_cast<QMouseEvent *>(event)->globalPosition());
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (watched == m_source) {
            drop(static_cast<QMouseEvent *>(event)->globalPosition());
            return true;
        }
        break;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            cancel();
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

QPointF OverlayDragController::toHost(QPointF global) const
{
    return m_host ? m_host->mapFromGlobal(global) : global;
}

void OverlayDragController::end()
{
    if (m_source)
        m_source->removeEventFilter(this);
    QCoreApplication::instance()->removeEventFilter(this);
    m_source = nullptr;
    m_handlers = {};
    // Deleting the label also clears the QPointer, so picture() reports none from here on.
    delete m_picture;
}

} // namespace tavrolo::kit
