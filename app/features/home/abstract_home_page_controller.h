#pragma once

#include <qcoro/qcorotask.h>

// What the navigation shell uses of the home page: its loading flag and its refresh. The home
// page's refresh registers the implementation under this type; until then the registry holds none.
namespace tavrolo::home {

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

} // namespace tavrolo::home
