/*
 * Lays out a title bar over one child or a splitter of several and, when framed, paints a border
 * and shadow and offers resize handles. A framed widget is larger than the window it shows by the
 * shadow margin on each side; windowRect() and geometryFor() convert between the two. Dragging a
 * handle does not resize the frame here: its mouse events come through the event filter and go out
 * as deltas to onResize. A sibling kept right beneath the frame covers its opaque area, so that Qt
 * can skip drawing what lies under it.
 */
#include "navigation/resizable_window_frame.h"

#include "ui_kit/kit/overlay/panel_painter.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/theme_service.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSplitter>
#include <QVBoxLayout>

#include <cmath>

namespace tavrolo::navigation {

namespace {
constexpr auto directionProperty = "resizeDirection";
// As wide as the widest border of frameLook(), so the content stays put when the border gets
// thicker.
constexpr double borderRoom = 2.0;

/// The border's width and colour, and the shadow, for the frame's state.
struct FrameLook
{
    double borderWidth;
    QColor border;
    kit::ShadowLook shadow;
};

FrameLook frameLook(const kit::ThemeTokens &tokens, bool moving, bool active)
{
    const QColor primary = tokens.kit.colors.primary;
    // The reach follows the active state, the colour the moving one too. No offset.
    const double blur = active ? 10.0 : 8.0;
    const double spread = active ? 2.0 : 1.0;
    // Moving is tested before active: a frame that is both gets the 2.0 border with blur 10 and
    // spread 2, a moving inactive one the same colours with 8 and 1.
    if (moving)
        return {
            2.0, kit::withOpacity(primary, 0.8), {kit::withOpacity(primary, 0.2), blur, spread}};
    if (active)
        return {
            1.5, kit::withOpacity(primary, 0.4), {kit::withOpacity(primary, 0.1), blur, spread}};
    return {1.0, tokens.kit.colors.border, {QColor(0, 0, 0, 26), blur, spread}};
}
} // namespace

ResizableWindowFrame::ResizableWindowFrame(std::vector<QWidget *> children,
                                           QString title,
                                           bool framed,
                                           ResizableWindowActions actions,
                                           QWidget *parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
    , m_framed(framed)
{
    auto *column = new QVBoxLayout(this);
    const int margin = m_framed ? shadowMargin + static_cast<int>(borderRoom) : 0;
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(0);
    // A frame without children has no title bar, panels or handles, which is why later code tests
    // m_titleBar and m_panels.
    if (children.empty())
        return;
    m_titleBar = new WindowTitleBar(std::move(title), m_actions, this);
    if (m_framed)
        m_titleBar->setCornerRadius(kit::ThemeService::current().kit.radius);
    // paintEvent() asks the title bar whether it is being dragged, so the start and end of a drag
    // need a repaint.
    connect(m_titleBar, &WindowTitleBar::dragStateChanged, this, [this] { update(); });
    column->addWidget(m_titleBar);
    buildContent(std::move(children));
    if (m_framed)
        buildHandles();
}

ResizableWindowFrame::~ResizableWindowFrame()
{
    // The occluder is a child of the frame's parent, so it would outlive the frame.
    delete m_occluder;
}

void ResizableWindowFrame::buildContent(std::vector<QWidget *> children)
{
    auto *column = static_cast<QVBoxLayout *>(layout());
    if (children.size() == 1) {
        column->addWidget(children.front(), 1);
        return;
    }
    m_panels = new QSplitter(Qt::Horizontal, this);
    m_panels->setObjectName(QStringLiteral("window_panels"));
    m_panels->setChildrenCollapsible(false);
    const std::vector<double> shares =
        window_frame::initialPanelShares(static_cast<int>(children.size()));
    QList<int> sizes;
    for (size_t i = 0; i < children.size(); ++i) {
        m_panels->addWidget(children[i]);
        // QSplitter takes whole numbers and shares out its real width in their proportion: 0.5 and
        // 0.25 become 500 and 250.
        sizes.append(static_cast<int>(shares[i] * 1000));
    }
    m_panels->setSizes(sizes);
    column->addWidget(m_panels, 1);
}

void ResizableWindowFrame::buildHandles()
{
    // Only the directions count here, as placeHandles() sets the geometry. The order must stay
    // that of resizeHandles(): handles are matched to rectangles by index, and the last one draws
    // the corner mark.
    for (const auto &handle : window_frame::resizeHandles(QSizeF(size()))) {
        auto *widget = new QWidget(this);
        widget->setObjectName(QStringLiteral("window_resize_handle"));
        widget->setProperty(directionProperty, static_cast<int>(handle.direction));
        widget->setCursor(window_frame::handleCursor(handle.direction));
        widget->installEventFilter(this);
        m_handles.push_back(widget);
    }
    placeHandles();
}

void ResizableWindowFrame::placeHandles()
{
    const QRect window = windowRect();
    const auto handles = window_frame::resizeHandles(QSizeF(window.size()));
    for (size_t i = 0; i < handles.size() && i < m_handles.size(); ++i) {
        // The rectangles are relative to the window, so they are shifted by the shadow margin.
        // raise() keeps the handles above the content, which would otherwise take the mouse.
        m_handles[i]->setGeometry(handles[i].rect.translated(window.topLeft()).toRect());
        m_handles[i]->raise();
    }
}

QRect ResizableWindowFrame::windowRect() const
{
    const int margin = m_framed ? shadowMargin : 0;
    return rect().adjusted(margin, margin, -margin, -margin);
}

// The inverse of windowRect(): with a margin of m, a 400 by 300 window at (100, 80) needs a widget
// of 400 + 2m by 300 + 2m at (100 - m, 80 - m).
QRect ResizableWindowFrame::geometryFor(const QRectF &windowRect) const
{
    const int margin = m_framed ? shadowMargin : 0;
    return windowRect.toRect().adjusted(-margin, -margin, margin, margin);
}

void ResizableWindowFrame::setTitle(const QString &title)
{
    if (m_titleBar)
        m_titleBar->setTitle(title);
}

void ResizableWindowFrame::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    update();
}

void ResizableWindowFrame::tap()
{
    if (m_actions.onTap)
        m_actions.onTap();
}

void ResizableWindowFrame::setResizing(bool resizing)
{
    m_resizing = resizing;
    update();
}

void ResizableWindowFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeHandles();
    if (m_panels) {
        // Depends on the splitter's present width, so it is set again on each resize.
        const int minimum = static_cast<int>(window_frame::minimumPanelWidth(m_panels->width()));
        for (int i = 0; i < m_panels->count(); ++i)
            m_panels->widget(i)->setMinimumWidth(minimum);
    }
}

bool ResizableWindowFrame::eventFilter(QObject *watched, QEvent *event)
{
    auto *handle = qobject_cast<QWidget *>(watched);
    if (handle && handle->property(directionProperty).isValid())
        return handleEvent(handle, event);
    return QWidget::eventFilter(watched, event);
}

bool ResizableWindowFrame::handleEvent(QWidget *handle, QEvent *event)
{
    const auto direction =
        static_cast<ResizeDirection>(handle->property(directionProperty).toInt());
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_lastGlobal = static_cast<QMouseEvent *>(event)->globalPosition();
        setResizing(true);
        return true;
    case QEvent::MouseMove: {
        if (!m_resizing)
            return false;
        const QPointF now = static_cast<QMouseEvent *>(event)->globalPosition();
        // Global positions, because the handle moves with the frame being resized. Each movement
        // is the step since the last event: x going from 100 to 104 to 109 gives 4, then 5.
        const QPointF movement = now - m_lastGlobal;
        m_lastGlobal = now;
        if (m_actions.onResize)
            m_actions.onResize(window_frame::handleDelta(direction, movement), direction);
        return true;
    }
    case QEvent::MouseButtonRelease:
        setResizing(false);
        return true;
    // Handled for each handle, though only the last one draws.
    case QEvent::Paint:
        if (handle == m_handles.back()) {
            // Three short diagonals in the corner.
            QPainter painter(handle);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(kit::ThemeService::current().kit.colors.mutedForeground, 1.2));
            const QRectF box = QRectF(handle->rect()).adjusted(3, 3, -3, -3);
            // In a box of 10 by 10 the lines start 0, 3.5 and 7 along the bottom and end as far
            // down the right side, each shorter and nearer the corner.
            for (const double step : {0.0, 0.35, 0.7})
                painter.drawLine(QPointF(box.left() + box.width() * step, box.bottom()),
                                 QPointF(box.right(), box.top() + box.height() * step));
        }
        return true;
    default:
        return false;
    }
}

bool ResizableWindowFrame::event(QEvent *event)
{
    switch (event->type()) {
    // These change the occluder's place, visibility, stacking or parent. Its own stackUnder()
    // sends ZOrderChange to the occluder and not to the frame, so this does not loop.
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ParentChange:
    case QEvent::ZOrderChange:
        syncOccluder();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void ResizableWindowFrame::syncOccluder()
{
    QWidget *parent = parentWidget();
    // Qt may skip what lies beneath only if the frame fills its area with full alpha; a
    // translucent background, no frame or no parent removes the occluder.
    const bool opaqueFill = kit::ThemeService::current().kit.colors.background.alpha() == 255;
    if (!m_framed || !parent || !opaqueFill) {
        delete m_occluder;
        return;
    }
    // After a change of parent it has to be a sibling again, so it is made anew under the new one.
    if (m_occluder && m_occluder->parentWidget() != parent)
        delete m_occluder;
    if (!m_occluder) {
        // It paints nothing: the frame over it fills all it covers.
        m_occluder = new QWidget(parent);
        m_occluder->setObjectName(QStringLiteral("window_occluder"));
        m_occluder->setAttribute(Qt::WA_OpaquePaintEvent);
        m_occluder->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_occluder->setFocusPolicy(Qt::NoFocus);
    }
    // Inside the border too: its outer half is laid over what is beneath, which must be drawn.
    const int border = static_cast<int>(std::ceil(borderRoom));
    // In the parent's coordinates, as the occluder is a sibling; hence pos() is added.
    const QRect inside = windowRect().translated(pos()).adjusted(border, border, -border, -border);
    // A drag moves it on every step; its mask changes with its size alone.
    if (m_occluder->size() != inside.size()) {
        // Two crossed rectangles leave out the corner squares, where the rounded fill does not
        // reach everywhere: a corner of 8 in 400 by 300 gives 384 by 300 and 400 by 284.
        const int corner = static_cast<int>(std::ceil(kit::ThemeService::current().kit.radius));
        const QRect local(QPoint(0, 0), inside.size());
        m_occluder->setMask(QRegion(local.adjusted(corner, 0, -corner, 0))
                            + QRegion(local.adjusted(0, corner, 0, -corner)));
    }
    // Has to follow the size check above, which compares with the old size.
    m_occluder->setGeometry(inside);
    // Asks relative to the parent: when the parent itself is hidden, the occluder goes with it and
    // needs no change.
    m_occluder->setVisible(isVisibleTo(parent));
    m_occluder->stackUnder(this);
}

void ResizableWindowFrame::paintEvent(QPaintEvent *)
{
    if (!m_framed)
        return;
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    const bool moving = m_resizing || (m_titleBar && m_titleBar->isDragging());
    const FrameLook look = frameLook(tokens, moving, m_active);
    QPainter painter(this);
    // From cached pieces: the frame is repainted every frame of a sidebar run or a resize.
    kit::paintPanel(painter,
                    windowRect(),
                    {.shadow = look.shadow,
                     .fill = tokens.kit.colors.background,
                     .border = look.border,
                     .borderWidth = look.borderWidth,
                     .radius = tokens.kit.radius});
}

} // namespace tavrolo::navigation
