/*
 * Drives the connection state that an Intervals settings view can show: connected or not, the
 * athlete id, the busy flags and the error text. The status check reads the stored pair,
 * connecting validates the entered pair against the service before saving it, and disconnecting
 * clears it. The controller can be destroyed while one of these coroutines waits, so they copy
 * what they need beforehand and test a QPointer before touching the object again. Notices go
 * through showSnackbar, which needs the registry but not the controller.
 */
#include "features/integrations/intervals/intervals_integration_info_controller.h"

#include "common/navigation_context.h"
#include "features/integrations/intervals/intervals_api_client.h"
#include "features/integrations/intervals/intervals_credentials.h"
#include "http/request_log_provider.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

namespace tavrolo::intervals {

namespace {
enum class Notice { Error, Success, Info };

/// Shown in the registry's navigation context, when a window shows one.
void showSnackbar(runtime::ServiceRegistry &registry,
                  Notice kind,
                  const QString &title,
                  const QString &message)
{
    // Without a mounted context the notice is dropped silently, so results must also reach the
    // caller through the state fields or the return value.
    const auto context = registry.tryFind<common::NavigationContext>();
    if (!context || !context->isMounted())
        return;
    QCoro::Task<void> shown = kind == Notice::Error ? context->showErrorSnackbar(title, message)
                              : kind == Notice::Success
                                  ? context->showSuccessSnackbar(title, message)
                                  : context->showInfoSnackbar(title, message);
    // The notice is not awaited: the caller goes on at once, whether or not the snackbar is still
    // showing.
    runtime::fireAndForget(std::move(shown), QStringLiteral("Intervals notice"));
}

const QString bothRequired = QStringLiteral("Please enter both Athlete ID and API Key");
} // namespace

IntervalsIntegrationInfoController::IntervalsIntegrationInfoController(
    IntervalsOptions intervals, runtime::ServiceRegistry &registry, Options options)
    : IntegrationInfoController(registry, std::move(options))
    , m_storage(std::move(intervals.storage))
    , m_config(std::move(intervals.config))
{}

integrations::AvailableIntegration IntervalsIntegrationInfoController::integration() const
{
    return integrations::catalogueEntry(QStringLiteral("intervals"))
        .value_or(integrations::AvailableIntegration{QStringLiteral("intervals"),
                                                     QStringLiteral("Intervals.icu")});
}

// A configuration passed in the options wins over the registered one. It is looked up on each
// call, so a later registration is picked up.
IntervalsConfig IntervalsIntegrationInfoController::config() const
{
    return m_config ? *m_config : registeredIntervalsConfig(registry());
}

void IntervalsIntegrationInfoController::onInit()
{
    runtime::fireAndForget(checkConnectionStatus(), QStringLiteral("Intervals status"));
}

// The flag passed in makes no difference here; the stored pair is read again either way.
QCoro::Task<void> IntervalsIntegrationInfoController::checkWebIntegrationStatus(bool)
{
    auto checking = checkConnectionStatus();
    co_await std::move(checking);
}

QCoro::Task<void> IntervalsIntegrationInfoController::checkConnectionStatus()
{
    // Tracks whether the controller still exists after the await. The storage is copied for the
    // same reason, since members may be gone by then.
    const QPointer self(this);
    const auto storage = m_storage;
    isLoading.set(true);
    std::optional<IntervalsCredentials> credentials;
    bool failed = false;
    try {
        auto reading = storage->getCredentials();
        credentials = co_await std::move(reading);
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Error checking Intervals connection status"),
                                   runtime::errorMessage());
        // A failed read is only noted here; the state is changed below, after the check that the
        // controller still exists.
        failed = true;
    }
    if (!self)
        co_return;
    if (failed) {
        self->isConnected.set(false);
    } else {
        // The athlete id is updated only when a pair was found. Without one the field keeps its
        // last value, so isConnected is what tells whether it counts.
        self->isConnected.set(credentials.has_value());
        if (credentials)
            self->athleteId.set(credentials->athleteId);
    }
    self->isLoading.set(false);
}

QCoro::Task<bool> IntervalsIntegrationInfoController::validateAndSaveCredentials(QString apiKey,
                                                                                 QString athleteId)
{
    // Taken while the controller is certain to exist. The notices after an await use this
    // reference, which needs the registry to outlive the coroutine.
    runtime::ServiceRegistry &registry = this->registry();
    if (apiKey.isEmpty() || athleteId.isEmpty()) {
        // The text goes both to the error field and to the notice. Returning here leaves
        // isValidating untouched and sends no request.
        errorMessage.set(bothRequired);
        showSnackbar(registry, Notice::Error, QStringLiteral("Validation Error"), bothRequired);
        co_return false;
    }
    const QPointer self(this);
    const auto storage = m_storage;
    // Site and display name are fixed before the first await, so the messages name the site that
    // was really asked.
    const IntervalsConfig site = config();
    const QString name = integration().displayName;
    isValidating.set(true);
    errorMessage.set(QString());
    try {
        IntervalsApiClient client = IntervalsApiClient::withCredentials(
            apiKey, athleteId, site, registry.tryFind<http::RequestLogProvider>());
        auto validating = client.validateCredentials();
        const IntervalsResult<IntervalsObject> answer = co_await std::move(validating);
        client.dispose();
        // A refused pair is never saved: any pair stored earlier stays in place, and isConnected
        // keeps its value.
        if (!answer) {
            const QString text = QStringLiteral("Failed to connect to ") + site.hostName();
            if (self) {
                self->errorMessage.set(text);
                self->isValidating.set(false);
            }
            showSnackbar(registry, Notice::Error, QStringLiteral("Connection Failed"), text);
            co_return false;
        }
        logging::getLogger().debug(QStringLiteral("Saving Intervals credentials for athlete: ")
                                   + athleteId);
        auto saving = storage->saveCredentials(apiKey, athleteId);
        co_await std::move(saving);
        logging::getLogger().debug(QStringLiteral("Credentials saved successfully"));
        // The pair is already stored at this point, so the result is true even when the controller
        // is gone; just the state updates and the notice are left out.
        if (!self)
            co_return true;
        self->athleteId.set(athleteId);
        self->isConnected.set(true);
        self->errorMessage.set(QString());
        showSnackbar(registry,
                     Notice::Success,
                     QStringLiteral("Success"),
                     name + QStringLiteral(" connected successfully!"));
        // Reads the pair back from the store, so the shown state ends up matching what was stored.
        // A failed read is handled inside that method and does not turn this result into false.
        auto refreshing = self->checkConnectionStatus();
        co_await std::move(refreshing);
        logging::getLogger().debug(
            QStringLiteral("Credentials validation and saving completed successfully, returning "
                           "true to close dialog"));
        // Checked anew because the controller may have been destroyed during the refresh.
        if (self)
            self->isValidating.set(false);
        co_return true;
    } catch (...) {
        // Also reached when saving fails, for example with an IntervalsStoreError: the service
        // accepted the pair, but the answer is still false.
        const QString text = runtime::errorMessage();
        logging::getLogger().error(QStringLiteral("Error validating Intervals credentials"), text);
        if (self) {
            self->errorMessage.set(QStringLiteral("Error: ") + text);
            self->isValidating.set(false);
        }
        showSnackbar(
            registry, Notice::Error, QStringLiteral("Failed to validate credentials"), text);
        co_return false;
    }
}

QCoro::Task<void> IntervalsIntegrationInfoController::disconnect()
{
    runtime::ServiceRegistry &registry = this->registry();
    const QPointer self(this);
    const auto storage = m_storage;
    const QString name = integration().displayName;
    isLoading.set(true);
    try {
        auto clearing = storage->clearCredentials();
        co_await std::move(clearing);
        // The fields are cleared only after both entries were removed. If clearCredentials throws,
        // the view goes on showing the connection as it was, along with the failure notice.
        if (self) {
            self->athleteId.set(QString());
            self->isConnected.set(false);
            self->errorMessage.set(QString());
        }
        showSnackbar(registry,
                     Notice::Info,
                     QStringLiteral("Disconnected"),
                     name + QStringLiteral(" integration disconnected"));
    } catch (...) {
        const QString text = runtime::errorMessage();
        logging::getLogger().error(QStringLiteral("Error disconnecting from Intervals"), text);
        showSnackbar(registry, Notice::Error, QStringLiteral("Failed to disconnect"), text);
    }
    // Stands after the try block so that the busy flag is reset on success and on failure alike.
    if (self)
        self->isLoading.set(false);
}

} // namespace tavrolo::intervals
