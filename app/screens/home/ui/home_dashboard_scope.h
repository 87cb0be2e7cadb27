#pragma once

#include "features/home/home_dashboard_actions.h"

#include <QWidget>

#include <memory>
#include <optional>

namespace tavrolo::home {

class HomePageController;

/// Gives the dashboard view below it (grid, lanes or phone list) the home controller and the
/// dashboard actions, made once from the home page's callbacks on their first read.
class HomeDashboardScope final : public QWidget
{
    Q_OBJECT

public:
    HomeDashboardScope(std::shared_ptr<HomePageController> controller,
                       HomePageCallbacks page,
                       QWidget *child,
                       QWidget *parent = nullptr);

    [[nodiscard]] const std::shared_ptr<HomePageController> &controller() const
    {
        return m_controller;
    }

    [[nodiscard]] const HomeDashboardActions &actions();

    /// The nearest scope at or above context; none outside one.
    [[nodiscard]] static HomeDashboardScope *of(QWidget *context);
    /// The nearest scope's actions; none outside a scope.
    [[nodiscard]] static const HomeDashboardActions *actionsOf(QWidget *context);

private:
    std::shared_ptr<HomePageController> m_controller;
    HomePageCallbacks m_page;
    std::optional<HomeDashboardActions> m_actions;
};

} // namespace tavrolo::home
