#pragma once

#include "features/integrations/integration_services.h"

#include <QObject>
#include <QPointer>
#include <qcoro/qcorotask.h>

#ifndef Q_MOC_RUN
#include "runtime/rx.h"
#include "runtime/service_registry.h"
#endif

#include <functional>
#include <memory>

namespace tavrolo::integrations {

class HistoricalImport;

/// The controller of an integration's page: whether the signed-in user's backend record lists
/// the integration, the range of the manual sync, the sync and the disconnect. Provider page
/// controllers derive from it and are registered under this type and their integration's key.
class IntegrationInfoController : public QObject, public runtime::Lifecycle
{
    Q_OBJECT

public:
    struct Options
    {
        /// Unset: the local time of the shared clock.
        std::function<common::DateTime()> now = {};
    };

    explicit IntegrationInfoController(runtime::ServiceRegistry &registry);
    IntegrationInfoController(runtime::ServiceRegistry &registry, Options options);
    ~IntegrationInfoController() override;

    /// Set by a page that loads its own state.
    runtime::Rx<bool> isLoading{false};
    runtime::Rx<bool> isConnected{false};
    /// The 365 days before the controller was made, until the manual sync dialog changes it.
    runtime::Rx<SyncRange> manualSyncRange;

    /// The catalogue entry of the controller's integration.
    [[nodiscard]] virtual AvailableIntegration integration() const = 0;

    /// The history import the controller holds, or null when its provider offers none.
    [[nodiscard]] virtual HistoricalImport *historicalImport() { return nullptr; }

    /// Checks the connection when a window is there to show the page in.
    void onInit() override;

    /// Reads the signed-in user's connected integrations (reloaded at most every 30 s) into
    /// isConnected. Without a shown window nothing happens unless `shown` says a page is shown.
    /// A provider that keeps its connection on this device reads that instead.
    virtual QCoro::Task<void> checkWebIntegrationStatus(bool shown = false);
    /// Hands the integration and the range to the one sync entry, which guards, reports and
    /// shows the outcome itself; the outcome is not looked at here.
    QCoro::Task<void> startSync(SyncRange range);
    /// DELETE "/api/<key>/connection-status" through the backend client; 200 or 204 turns the
    /// page to not connected, another answer changes nothing, a failed request is logged.
    QCoro::Task<void> disconnectOauth();

protected:
    [[nodiscard]] runtime::ServiceRegistry &registry() const { return m_registry; }

    [[nodiscard]] common::DateTime now() const;

private:
    runtime::ServiceRegistry &m_registry;
    Options m_options;
};

/// The page controller of a catalogue entry whose provider has none of its own yet.
class FrameIntegrationInfoController final : public IntegrationInfoController
{
    Q_OBJECT

public:
    FrameIntegrationInfoController(AvailableIntegration integration,
                                   runtime::ServiceRegistry &registry);
    FrameIntegrationInfoController(AvailableIntegration integration,
                                   runtime::ServiceRegistry &registry,
                                   Options options);

    [[nodiscard]] AvailableIntegration integration() const override { return m_integration; }

private:
    AvailableIntegration m_integration;
};

/// The Apple Health page's controller. This platform has no Apple Health source: both actions
/// fail at once, and their caller reports it.
class AppleHealthIntegrationInfoController final : public IntegrationInfoController
{
    Q_OBJECT

public:
    using IntegrationInfoController::IntegrationInfoController;

    static constexpr auto unavailableMessage = "Apple Health is not available on this platform";

    [[nodiscard]] AvailableIntegration integration() const override;

    QCoro::Task<void> startImport();
    QCoro::Task<void> requestPermissionsAndCheck();
};

/// The registered page controller of the integration (registered under its key); else a frame
/// controller, registered so at the first call so that its range lasts while the application
/// runs.
[[nodiscard]] std::shared_ptr<IntegrationInfoController>
integrationInfoControllerFor(const AvailableIntegration &integration,
                             runtime::ServiceRegistry &registry);

} // namespace tavrolo::integrations
