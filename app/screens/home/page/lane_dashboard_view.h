#pragma once

#include "features/home/home_dashboard_actions.h"
#include "ui_kit/lanes/lane_view_inputs.h"

#include <QWidget>

#include <memory>

namespace tavrolo::lanes {
class LaneDashboardView;
}

namespace tavrolo::home {

class HomePageController;

struct HomeLaneViewInputs
{
    std::shared_ptr<HomePageController> controller;
    HomeDashboardActions actions;
    /// The tile of a widget, put into its card.
    std::function<QWidget *(QWidget *parent, const widget_spec::TavroloWidgetSpecV2 &)>
        tileBuilder{};
    /// The assistant's creator for a section; with showInDialog it opens as an overlay.
    std::function<QWidget *(int laneIndex, int sectionIndex, bool showInDialog)> aiCreatorBuilder{};
    std::function<QCoro::Task<void>()> onRefresh{};
};

/// The home page's lane dashboards: the lane view of the UI library fed with the dashboard's
/// widgets and placeholders, its cards showing the tiles of the controller's current widgets,
/// the lane card menu, and every change the user makes sent to the dashboard actions.
class LaneDashboardView final : public QWidget
{
    Q_OBJECT

public:
    explicit LaneDashboardView(HomeLaneViewInputs inputs, QWidget *parent = nullptr);

    void setState(lanes::LaneDashboardState state);

    [[nodiscard]] lanes::LaneDashboardView &view() const { return *m_view; }

    /// The menu of a card as its "Widget actions" button builds it.
    [[nodiscard]] std::vector<dashboard_cards::DashboardActionButtonMenuItem>
    menuFor(const widget_spec::TavroloWidgetSpecV2 &widget,
            bool isEditing,
            int laneIndex,
            int sectionIndex);

private:
    std::shared_ptr<HomeLaneViewInputs> m_inputs;
    lanes::LaneDashboardView *m_view;
};

} // namespace tavrolo::home
