/*
 * Registers the saved-views repository and the page's controller in the given registry.
 */
#include "screens/metrics_page/metrics_page_registration.h"

#include "runtime/service_registry.h"
#include "screens/metrics_page/metrics_page_controller.h"
#include "screens/metrics_page/saved_views_repository.h"

namespace tavrolo::metrics_page {

void registerMetricsPage(runtime::ServiceRegistry &registry)
{
    registerSavedViewsRepository(registry);
    // The factory keeps a reference to the registry, so the registry must still exist when the
    // controller is first looked up.
    registry.lazyPut<MetricsPageController>(
        [&registry] { return std::make_shared<MetricsPageController>(registry); });
}

} // namespace tavrolo::metrics_page
