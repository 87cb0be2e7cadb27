#pragma once

#include "core/widget_spec/tavrolo_widget_spec_v2.h"

#include <functional>
#include <memory>

class QWidget;

namespace tavrolo::home {

class HomePageController;

/// The home page's own views that the navigation shell shows around its page, installed in the
/// registry by the home page; until then the shell shows none of them.
struct HomePageViews
{
    /// The home actions of the desktop top bar, given the add-widget and add-dashboard actions.
    std::function<QWidget *(std::shared_ptr<HomePageController>,
                            std::function<void()> onAddWidget,
                            std::function<void()> onAddDashboard)>
        topActions{};
    /// The narrow app bar's add-widget button; null when the home page offers none now.
    std::function<QWidget *(QWidget *context, HomePageController &)> mobileAddWidgetButton{};
    /// The narrow app bar's done button of edit mode.
    std::function<QWidget *(QWidget *context, HomePageController &)> mobileDoneButton{};
    /// Opens the export dialog of one widget in the main window.
    std::function<void(widget_spec::TavroloWidgetSpecV2)> exportWidget{};
};

} // namespace tavrolo::home
