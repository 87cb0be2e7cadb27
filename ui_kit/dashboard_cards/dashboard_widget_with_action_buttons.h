#pragma once

#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "ui_kit/dashboard_cards/base_dashboard_widget_wrapper.h"
#include "ui_kit/dashboard_cards/dashboard_action_button_menu_item.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <vector>

namespace tavrolo::dashboard_cards {

using CardItems = std::vector<DashboardActionButtonMenuItem>;

/// What a dashboard card is made of: its content, its menu and how it is shown.
struct DashboardCardInputs
{
    widget_spec::TavroloWidgetSpecV2 spec;
    std::function<QWidget *(QWidget *context, const widget_spec::TavroloWidgetSpecV2 &spec)>
        contentBuilder{};
    /// Makes the menu button; none: the kit's icon button.
    std::function<QWidget *(QWidget *context,
                            kit::Icon icon,
                            std::function<void()> onPressed,
                            const QString &tooltip,
                            double size)>
        iconButtonBuilder{};
    /// Presents the menu; the card waits for it to close.
    std::function<QCoro::Task<void>(QWidget *context, CardItems items, kit::MenuPosition position)>
        showMenu{};
    std::function<CardItems(QWidget *context,
                            const widget_spec::TavroloWidgetSpecV2 &spec,
                            bool isEditing,
                            bool isMobile,
                            int laneIndex,
                            int sectionIndex)>
        menuItemsBuilder{};
    CardOverlayBuilder overlayBuilder{};
    bool isMobile = false;
    bool isEditing = false;
};

/// The one frame of every dashboard card (lanes, grid and phone list): the content in a box of
/// radius 8 (on the theme's surface on phone cards in narrow windows), an optional layer from
/// overlayBuilder, and the "Widget actions" button 8 from the top and right edges while
/// isActionOverlayShown says so.
class DashboardWidgetWithActionButtons final : public BaseDashboardWidgetWrapper
{
    Q_OBJECT

public:
    static constexpr char16_t actionGlyph = 0xE0B7;

    explicit DashboardWidgetWithActionButtons(DashboardCardInputs inputs,
                                              QWidget *parent = nullptr);

    [[nodiscard]] const DashboardCardInputs &inputs() const { return m_inputs; }

    void setEditing(bool isEditing);

    /// The "Widget actions" button; none while it is hidden.
    [[nodiscard]] QWidget *actionButton() const;

    [[nodiscard]] bool isMenuOpen() const { return m_menuOpen; }

    /// Opens the card's menu as the button does; nothing opens without items.
    QCoro::Task<void> showActionsMenu();

protected:
    void placeLayers() override;
    void paintEvent(QPaintEvent *event) override;

private:
    void syncActionOverlay();
    void rebuildOverlayLayer();
    [[nodiscard]] QWidget *makeActionButton();

    DashboardCardInputs m_inputs;
    QWidget *m_overlayLayer = nullptr;
    QWidget *m_button = nullptr;
    bool m_menuOpen = false;
};

} // namespace tavrolo::dashboard_cards
