#pragma once

#include <qcoro/qcorotask.h>

#include <memory>

// What the navigation shell uses of the home page: its loading flag and its refresh.
namespace tavrolo::home {

class HomePageController;

class AbstractHomePageController
{
public:
    virtual ~AbstractHomePageController();

    /// The dashboards are being loaded from storage.
    [[nodiscard]] virtual bool isLoadingDashboards() const = 0;

    /// Syncs the active integrations over the last 28 days while signed in; completes when the
    /// last sync has finished.
    virtual QCoro::Task<void> refreshIntegrations() = 0;

    /// Every widget of the current dashboard fetches its data again, past the metric-query
    /// cache when asked; completes when all have fetched.
    virtual QCoro::Task<void> reloadWidgetQueries(bool bypassCache) = 0;
};

/// The refresh of the home page's controller, for registration under this type.
[[nodiscard]] std::shared_ptr<AbstractHomePageController>
makeHomePageRefresh(std::shared_ptr<HomePageController> home);

} // namespace tavrolo::home
