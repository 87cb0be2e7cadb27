#pragma once

#include "runtime/runtime_fwd.h"
#include "screens/home/dashboard_widget/widget_data_point_opener.h"

class QWidget;

namespace tavrolo::home {

class HomePageController;
class WidgetContentRegistry;

/// What a tile and its content are built against; empty entries take the application's.
struct TileEnvironment
{
    runtime::ServiceRegistry *registry = nullptr;
    const WidgetContentRegistry *contents = nullptr;
    DataPointOpening opening{};

    [[nodiscard]] runtime::ServiceRegistry &services() const;
    [[nodiscard]] const WidgetContentRegistry &contentViews() const;
};

/// The home page controller of the dashboard scope at or above context, else the registered
/// one; null when there is none.
[[nodiscard]] HomePageController *findHomePageController(QWidget *context,
                                                         runtime::ServiceRegistry &registry);

} // namespace tavrolo::home
