/*
 * Lays the child out over the whole widget and keeps the notification cards in a separate
 * container that belongs to the window. Showing the widget creates that container. A change of the
 * list or the theme replaces the cards, while a resize or move only places them again. A rebuild
 * ends in a placement, which measures the cards, turns the measurements into rectangles and
 * restores the stacking order. Until the container exists, rebuilding and placing return at once,
 * and its creation then catches up from the controller's current list.
 */
#include "notifications/floating_notifications.h"

#include "notifications/internal/notification_card.h"
#include "notifications/notification_controller.h"
#include "notifications/notification_stack_layout.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/notice/toaster.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/theme_service.h"

#include <QVBoxLayout>

namespace tavrolo::notifications {

using internal::NotificationCard;

namespace {
// Added on each side of the cards' common bounds: a child is clipped to its parent, so without it
// the shadows would be cut off at the stack's edge.
constexpr int shadowRoom = 8;
} // namespace

// The builder ignores the parent it is given; adding the finished child to the layout is what
// makes it a child of this widget.
FloatingNotifications::FloatingNotifications(QWidget *child,
                                             std::shared_ptr<NotificationController> controller,
                                             QWidget *parent)
    : FloatingNotifications([child](QWidget *) { return child; }, std::move(controller), parent)
{}

FloatingNotifications::FloatingNotifications(
    const std::function<QWidget *(QWidget *parent)> &buildChild,
    std::shared_ptr<NotificationController> controller,
    QWidget *parent)
    : QWidget(parent)
    , m_controller(std::move(controller))
{
    setObjectName(QStringLiteral("floatingNotifications"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(buildChild(this));
    if (!m_controller)
        return;
    connect(
        &m_controller->notifications(), &runtime::RxNotifier::changed, this, [this] { rebuild(); });
    if (const auto theme = kit::ThemeService::registered())
        connect(theme.get(), &kit::ThemeService::themeChanged, this, [this] { rebuild(); });
}

FloatingNotifications::~FloatingNotifications()
{
    // The stack lives in the window, beside this widget's ancestors.
    delete m_stack;
}

void FloatingNotifications::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    ensureStack();
}

void FloatingNotifications::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void FloatingNotifications::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    place();
}

void FloatingNotifications::ensureStack()
{
    if (!m_controller)
        return;
    QWidget *host = window();
    // Runs on every show, but keeps the stack while the window is the same. Once the widget has
    // moved to another window, the old stack is deleted and a new one is built there.
    if (m_stack && m_stackWindow == host)
        return;
    delete m_stack;
    // A child of the window, so that it can stand above the overlay host's dialogs.
    m_stack = new QWidget(host);
    m_stack->setObjectName(QStringLiteral("notificationStack"));
    m_stackWindow = host;
    // The stack is the connection's context, so replacing it also ends the connection to the
    // former window's overlay host.
    if (host != this)
        connect(kit::OverlayHost::of(host), &kit::OverlayHost::surfacesChanged, m_stack, [this] {
            raiseStack();
        });
    rebuild();
}

void FloatingNotifications::rebuild()
{
    if (!m_stack)
        return;
    for (auto *card : m_stack->findChildren<NotificationCard *>(Qt::FindDirectChildrenOnly)) {
        // A card's own button may be what asked: it goes once the press has returned.
        kit::discardWidget(card);
    }
    // Held weakly, so that a card does not keep the controller alive; a press after the controller
    // has gone does nothing.
    const std::weak_ptr<NotificationController> controller = m_controller;
    for (const NotificationItem &item : m_controller->items()) {
        auto *card = new NotificationCard(
            item,
            [controller, id = item.id] {
                if (const auto owner = controller.lock())
                    owner->dismiss(id);
            },
            m_stack);
        // A child added to a parent that is already visible stays hidden until it is shown itself.
        card->show();
    }
    place();
}

void FloatingNotifications::place()
{
    if (!m_stack)
        return;
    const auto cards = m_stack->findChildren<NotificationCard *>(Qt::FindDirectChildrenOnly);
    if (cards.isEmpty()) {
        m_stack->hide();
        return;
    }
    std::vector<int> widths;
    for (auto *card : cards)
        widths.push_back(card->preferredWidth());
    // This widget's rectangle in the window's coordinates, which are also the stack's. The cards
    // therefore keep to this widget's corner even where it fills only part of the window.
    const QRect area(m_stackWindow == this ? QPoint(0, 0) : mapTo(m_stackWindow, QPoint(0, 0)),
                     size());
    const auto rects = layoutNotificationStack(area, widths, [&](std::size_t card, int width) {
        auto *widget = cards[static_cast<qsizetype>(card)];
        const int height = widget->heightForWidth(width);
        // heightForWidth gives -1 when the layout's height does not depend on its width; the size
        // hint then stands in.
        return height > 0 ? height : widget->sizeHint().height();
    });
    QRect bounds;
    for (const QRect &rect : rects)
        bounds |= rect;
    // Room for the cards' shadows.
    bounds.adjust(-shadowRoom, -shadowRoom, shadowRoom, shadowRoom);
    m_stack->setGeometry(bounds);
    // The rectangles are in window coordinates, while a card's geometry is relative to the stack.
    // One 300 x 80 card in a 1000 x 700 area at the origin gets (684, 604); the stack then starts
    // at (676, 596), and the card lies at (8, 8) inside it.
    for (qsizetype i = 0; i < cards.size(); ++i)
        cards[i]->setGeometry(rects[static_cast<std::size_t>(i)].translated(-bounds.topLeft()));
    m_stack->show();
    raiseStack();
}

void FloatingNotifications::raiseStack()
{
    if (!m_stack)
        return;
    // This lifts the stack above all its siblings, the toaster included, so the toaster must be
    // raised after it.
    m_stack->raise();
    // The kit's toasts stay on top.
    if (auto *toaster =
            m_stackWindow->findChild<kit::Toaster *>(QString(), Qt::FindDirectChildrenOnly))
        toaster->raise();
}

} // namespace tavrolo::notifications
