/*
 * Stacks a dashboard card: the content at the bottom, an optional overlay above it and the menu
 * button on top. A stateChanged from the base class rebuilds the overlay and then updates the
 * button, while setEditing updates the button alone. The button opens the menu through
 * showActionsMenu, a coroutine that collects the items, folds the menu position into their
 * callbacks and awaits the presenter given in the inputs. m_menuOpen keeps a second menu from
 * opening during that wait.
 */
#include "ui_kit/dashboard_cards/dashboard_widget_with_action_buttons.h"

#include "runtime/tasks.h"
#include "ui_kit/dashboard_cards/card_frame_rules.h"
#include "ui_kit/kit/form_factor.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/window_metrics.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace tavrolo::dashboard_cards {

namespace {

const QString actionsTooltip = QStringLiteral("Widget actions");

} // namespace

DashboardWidgetWithActionButtons::DashboardWidgetWithActionButtons(DashboardCardInputs inputs,
                                                                   QWidget *parent)
    : BaseDashboardWidgetWrapper(parent)
    , m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("dashboardCard"));
    if (m_inputs.contentBuilder)
        setContent(m_inputs.contentBuilder(this, m_inputs.spec));
    connect(this, &BaseDashboardWidgetWrapper::stateChanged, this, [this] {
        rebuildOverlayLayer();
        syncActionOverlay();
    });
    // The first pass is made by hand, as no signal has arrived yet: a card created in edit mode
    // would otherwise lack its button until the next change.
    rebuildOverlayLayer();
    syncActionOverlay();
}

void DashboardWidgetWithActionButtons::setEditing(bool isEditing)
{
    if (m_inputs.isEditing == isEditing)
        return;
    m_inputs.isEditing = isEditing;
    syncActionOverlay();
}

QWidget *DashboardWidgetWithActionButtons::actionButton() const
{
    // isVisibleTo asks whether the button would show once the card does, so the answer does not
    // depend on the card being on screen.
    return m_button && m_button->isVisibleTo(this) ? m_button : nullptr;
}

void DashboardWidgetWithActionButtons::rebuildOverlayLayer()
{
    if (!m_inputs.overlayBuilder)
        return;
    // The builder receives the flags as plain values, so a change of either means replacing the
    // whole layer. It may return null, which leaves the card without one.
    delete m_overlayLayer;
    m_overlayLayer = m_inputs.overlayBuilder(this, hovered(), revealed());
    if (m_overlayLayer) {
        m_overlayLayer->setParent(this);
        m_overlayLayer->show();
    }
    placeLayers();
}

QWidget *DashboardWidgetWithActionButtons::makeActionButton()
{
    const kit::Icon icon{actionGlyph};
    const double size = actionButtonIconSize(m_inputs.isMobile);
    auto onPressed = [this] {
        // The press callback is a plain function and cannot await, so the coroutine is handed off
        // here.
        runtime::fireAndForget(showActionsMenu(), QStringLiteral("card menu"));
    };
    if (m_inputs.iconButtonBuilder)
        return m_inputs.iconButtonBuilder(this, icon, onPressed, actionsTooltip, size);
    return new kit::TavroloIconButton(icon,
                                      kit::IconButtonFrame::Borderless,
                                      {.onPressed = onPressed,
                                       .tooltip = actionsTooltip,
                                       .semanticLabel = actionsTooltip,
                                       .iconSize = size});
}

void DashboardWidgetWithActionButtons::syncActionOverlay()
{
    const bool shown = isActionOverlayShown({.isEditing = m_inputs.isEditing,
                                             .isMobile = m_inputs.isMobile,
                                             .hovered = hovered(),
                                             .revealed = revealed()});
    // The button is created when first needed and afterwards only shown or hidden, so its widget
    // survives hover changes.
    if (shown && !m_button) {
        m_button = makeActionButton();
        m_button->setParent(this);
        m_button->setObjectName(QStringLiteral("widgetActionsButton"));
    }
    if (m_button)
        m_button->setVisible(shown);
    placeLayers();
}

void DashboardWidgetWithActionButtons::placeLayers()
{
    BaseDashboardWidgetWrapper::placeLayers();
    if (m_overlayLayer) {
        m_overlayLayer->setGeometry(rect());
        m_overlayLayer->raise();
    }
    if (m_button) {
        // Placed by its size hint: in a card 300 wide, a button 30 wide starts at 300 - 8 - 30 =
        // 262. Raising it after the overlay keeps it clickable on top.
        const QSize size = m_button->sizeHint();
        const int inset = static_cast<int>(actionButtonInset);
        m_button->setGeometry(width() - inset - size.width(), inset, size.width(), size.height());
        m_button->raise();
    }
}

// Phone cards in narrow windows sit on the theme's plain surface; elsewhere the box has no
// colour of its own.
void DashboardWidgetWithActionButtons::paintEvent(QPaintEvent * /*event*/)
{
    if (!m_inputs.isMobile || !kit::isPhone(kit::WindowMetrics::of(this)->width()))
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), cardCornerRadius, cardCornerRadius);
    painter.fillPath(box, kit::ThemeService::current().app.scheme.surface);
}

QCoro::Task<void> DashboardWidgetWithActionButtons::showActionsMenu()
{
    if (!m_inputs.menuItemsBuilder || !m_inputs.showMenu || m_menuOpen)
        co_return;
    CardItems items =
        m_inputs.menuItemsBuilder(this, m_inputs.spec, m_inputs.isEditing, m_inputs.isMobile, 0, 0);
    if (items.empty())
        co_return;
    // The menu lines up with the button, or with the card itself if no button has been made yet.
    const kit::MenuPosition position =
        kit::leftAlignedTavroloMenuPosition(m_button ? m_button : this, window());
    CardItems handed;
    handed.reserve(items.size());
    for (const DashboardActionButtonMenuItem &item : items) {
        DashboardActionButtonMenuItem copy = item;
        // The wrapper holds the original item and the position, so a presenter that only calls
        // onTap still reaches onTapWithPosition. The copy's own onTapWithPosition is cleared
        // because invokeTap would prefer it and bypass the wrapper.
        copy.onTap = [item, position] { item.invokeTap(position); };
        copy.onTapWithPosition = {};
        handed.push_back(std::move(copy));
    }
    // The card may be deleted while the menu is open, for instance by an entry that removes it.
    // The pointer is null then, and no member is touched after the wait.
    const QPointer<DashboardWidgetWithActionButtons> self(this);
    m_menuOpen = true;
    // Copied into the coroutine's frame, so the callable and its captures outlive m_inputs if the
    // card goes away during the wait.
    auto present = m_inputs.showMenu;
    co_await present(this, std::move(handed), position);
    if (self)
        self->m_menuOpen = false;
}

} // namespace tavrolo::dashboard_cards
