#pragma once

#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "features/home/home_dashboard_actions.h"
#include "ui_kit/dashboard_cards/dashboard_action_button_menu_item.h"
#include "ui_kit/kit/brightness.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::dashboard_cards {
class DashboardWidgetWithActionButtons;
}

namespace tavrolo::home {

class HomePageController;

using CardWidgetAction = std::function<void(const widget_spec::TavroloWidgetSpecV2 &)>;

/// What the home card's menu entries do. The menus leave out "Attach to … chat" and "Copy and
/// describe changes" while their actions are empty (no assistant).
struct HomeCardActions
{
    CardWidgetAction onRefresh{};
    CardWidgetAction onEditWidget{};
    CardWidgetAction onShowFullScreen{};
    CardWidgetAction onExport{};
    CardWidgetAction onAttachToAiChat{};
    CardWidgetAction onCopyWidget{};
    CardWidgetAction onCopyWithAdditions{};
    /// The same from a menu opened at a position: the chat is placed beside it.
    std::function<void(const widget_spec::TavroloWidgetSpecV2 &, const kit::MenuPosition &)>
        onCopyWithAdditionsAt{};
    CardWidgetAction onRemove{};
};

/// The card actions of the dashboard actions: refresh and export on the controller, the rest
/// handed on; a chat opened from a menu position goes beside that position.
[[nodiscard]] HomeCardActions homeCardActions(const std::shared_ptr<HomePageController> &controller,
                                              const HomeDashboardActions &actions);

/// The AI accent of the copy-and-describe entry.
[[nodiscard]] QColor aiAccentColor(kit::Brightness brightness);

/// The card menu of the home dashboards: the common entries, "attach-to-ai" right after
/// "export", and "copy-with-changes" as "Copy and describe changes" in the AI accent.
[[nodiscard]] std::vector<dashboard_cards::DashboardActionButtonMenuItem>
buildHomeCardMenuItems(const widget_spec::TavroloWidgetSpecV2 &widget,
                       bool isMobile,
                       kit::Brightness brightness,
                       const HomeCardActions &actions);

/// The touch platforms' press-and-hold actions of the card, in order: edit, full screen, export,
/// attach, copy and describe changes (at the card's anchor, taken before the menu closes) and
/// delete; each first closes the menu. The frame does not show them on this platform.
[[nodiscard]] std::vector<dashboard_cards::DashboardActionButtonMenuItem>
buildTouchContextMenuActions(const widget_spec::TavroloWidgetSpecV2 &widget,
                             kit::Brightness brightness,
                             const HomeCardActions &actions,
                             std::function<void()> closeMenu,
                             std::function<std::optional<kit::MenuPosition>()> anchor);

/// The box's rectangle as distances from the overlay's edges; none while either has no size.
[[nodiscard]] std::optional<kit::MenuPosition> anchorForContext(const QWidget *box,
                                                                const QWidget *overlay);

/// The home dashboards' card (grid and phone list): the widget's tile in the card frame with
/// the home card menu. The frame's touch-style actions are not shown on this platform.
class DashboardWidgetWithActionButtons final : public QWidget
{
    Q_OBJECT

public:
    struct Inputs
    {
        widget_spec::TavroloWidgetSpecV2 widget;
        /// The tile of the widget.
        std::function<QWidget *(QWidget *parent, const widget_spec::TavroloWidgetSpecV2 &)>
            tileBuilder{};
        /// The entries' actions; full screen is onShowFullScreen below.
        HomeCardActions actions{};
        /// Full screen, opened from the card.
        std::function<void(const widget_spec::TavroloWidgetSpecV2 &, QWidget *context)>
            onShowFullScreen{};
        bool isEditing = false;
    };

    explicit DashboardWidgetWithActionButtons(Inputs inputs, QWidget *parent = nullptr);

    [[nodiscard]] dashboard_cards::DashboardWidgetWithActionButtons *frame() const
    {
        return m_frame;
    }

    void setEditing(bool isEditing);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    dashboard_cards::DashboardWidgetWithActionButtons *m_frame;
};

} // namespace tavrolo::home
