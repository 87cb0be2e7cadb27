#pragma once

#include "authentication/tavrolo_user.h"
#include "features/integrations/integration_services.h"

#include <QObject>
#include <qcoro/qcorotask.h>

#ifndef Q_MOC_RUN
#include "runtime/rx.h"
#include "runtime/service_registry.h"
#endif

#include <map>
#include <optional>
#include <vector>

namespace tavrolo::integrations {

/// The integrations screen's state: the selected entry, the connected integrations of the
/// signed-in user's record and each entry's connected flag. Registered at start and made at
/// once, so that the statuses load while the application starts.
class IntegrationsPageController final : public QObject, public runtime::Lifecycle
{
    Q_OBJECT

public:
    explicit IntegrationsPageController(runtime::ServiceRegistry &registry);
    ~IntegrationsPageController() override;

    runtime::Rx<std::optional<AvailableIntegration>> selectedIntegration;
    runtime::Rx<std::vector<authentication::IntegrationWithMethod>> activeIntegrations;
    /// Key to connected; a missing key has not been loaded yet.
    runtime::Rx<std::map<QString, bool>> integrationStatuses;

    /// Refreshes the record and then the statuses after one turn of the event loop.
    void onInit() override;

    /// The connected integrations of the signed-in user's record (reloaded at most every 30 s);
    /// unchanged while no window is shown.
    QCoro::Task<void> refreshConnectedIntegrations();
    /// Runs the connection check of every catalogue entry at once and then replaces the whole
    /// map, so that a reader sees the earlier statuses or the new ones, never a mix.
    QCoro::Task<void> loadIntegrationStatuses();

    void setSelectedIntegration(std::optional<AvailableIntegration> integration);
    /// The loaded flag of the key; false while it has none.
    [[nodiscard]] bool isIntegrationActiveInList(const QString &key) const;

private:
    runtime::ServiceRegistry *m_registry;
};

} // namespace tavrolo::integrations
