#pragma once

#include "common/date_time.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#ifndef Q_MOC_RUN
#include "runtime/rx.h"
#include "runtime/service_registry.h"
#endif

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::l10n {
class AppLocalizations;
}

namespace tavrolo::platform {
class PreferencesStore;
}

// The integration frame: the catalogue of the outside services, the connection checks, the
// one sync entry and the observable sync progress.
namespace tavrolo::integrations {

/// An integration by its name key.
struct Integration
{
    QString name;

    [[nodiscard]] static Integration polar() { return {QStringLiteral("polar")}; }

    [[nodiscard]] static Integration oura() { return {QStringLiteral("oura")}; }

    [[nodiscard]] static Integration garmin() { return {QStringLiteral("garmin")}; }

    [[nodiscard]] static Integration intervals() { return {QStringLiteral("intervals")}; }
};

/// An entry of the catalogue of integrations the application knows.
struct AvailableIntegration
{
    QString name; ///< the key, such as "garmin"
    QString displayName;
    QString url{};
    QString description{};
    QStringList connectionMethods{};

    /// Over the four texts; the connection methods take no part.
    bool operator==(const AvailableIntegration &other) const;

    /// "AvailableIntegration(name: …, displayName: …, url: …, description: …)"
    [[nodiscard]] QString toString() const;
};

std::size_t qHash(const AvailableIntegration &integration, std::size_t seed = 0);

/// The six entries: Garmin, Polar, Oura, Intervals, Apple Health and the application itself;
/// none when the key is none of theirs (keys compare exactly).
[[nodiscard]] std::optional<AvailableIntegration> catalogueEntry(const QString &name);

/// Oura, Polar, Garmin and Intervals, in this order: the list the screens and the last-sync
/// loader walk.
[[nodiscard]] std::vector<AvailableIntegration> getAvailableIntegrations();

/// The catalogue keyed by name in the order "polar", "oura", "garmin", "intervals", "tavrolo";
/// Apple Health is not in it.
[[nodiscard]] std::vector<AvailableIntegration> getAvailableIntegrationsMap();

/// The catalogue's display name of the integration ("garmin" → "Garmin Connect"), "File import"
/// for the sessions imported from files; the name itself when the map has no entry for it
/// ("apple_health").
[[nodiscard]] QString getIntegrationDisplayName(const QString &name);

/// The integration as a user reads it: its display name, and a name the catalogue lacks in
/// words ("apple_health" → "Apple health", "unknown" → "Unknown"), never the stored key.
[[nodiscard]] QString getIntegrationDisplayWords(const QString &name);

struct SyncRange
{
    common::DateTime start, end;

    bool operator==(const SyncRange &) const = default;
};

/// How a sync ended. A success may carry a message for the user; a failure carries what the
/// user is told, the error's text for the log and whether a retry can help.
struct SyncOutcome
{
    bool failed = false;
    /// A success's message (empty: none) or a failure's text for the user.
    QString message;
    std::optional<QString> details{};
    /// The integration is not connected: a retry cannot help until the user connects it.
    bool notConnected = false;
    bool canRetry = false;
    std::exception_ptr cause{};

    [[nodiscard]] static SyncOutcome success(QString message = {});
    [[nodiscard]] static SyncOutcome failure(QString message,
                                             std::optional<QString> details = {},
                                             bool notConnected = false,
                                             bool canRetry = false);
};

enum class SyncDataType { training, sleep, activity, sensing, stress, body };
enum class SyncDataTypeStatus { inProgress, completed, failed };

/// The progress of one data type in a sync.
struct SyncDataTypeProgress
{
    SyncDataType dataType = SyncDataType::training;
    int done = 0;
    std::optional<int> total;
    SyncDataTypeStatus status = SyncDataTypeStatus::inProgress;
    QString statusMessage{};

    bool operator==(const SyncDataTypeProgress &) const = default;

    /// "12/40 training records synced", "Syncing sleep records…", "stress records sync failed".
    [[nodiscard]] QString getDisplayText() const;
};

/// Whether the stored Intervals credentials are there; the Intervals integration registers
/// it. Without it Intervals counts as not connected.
class IntervalsCredentialsCheck
{
public:
    virtual ~IntervalsCredentialsCheck();

    virtual QCoro::Task<bool> hasCredentials() = 0;
};

/// The connection checks and the sync of the signed-in user's integrations.
class IntegrationConnections
{
public:
    virtual ~IntegrationConnections();

    /// Whether the integration is connected; false without a signed-in user or when the check
    /// fails.
    virtual QCoro::Task<bool> isIntegrationActive(Integration integration) = 0;
    /// The integrations the signed-in user has connected.
    virtual QCoro::Task<std::vector<Integration>> getActiveIntegrations() = 0;
    /// Runs the sync function for each known integration in turn, then for the local ones
    /// that are connected.
    virtual QCoro::Task<void> syncOAuthAndLocalIntegrations(std::vector<Integration> integrations,
                                                            SyncRange range) = 0;
};

/// The one sync entry, registered under the tag "syncFunction". It answers every sync with an
/// outcome; it raises only where no entry stands behind it.
struct SyncFunction
{
    static constexpr auto tag = "syncFunction";
    std::function<QCoro::Task<SyncOutcome>(Integration, SyncRange)> run;
};

/// The observable progress of the running syncs and the time of each integration's last
/// successful sync; changed() follows every change. Registered at start-up and found by type.
class SyncLoadingController : public QObject, public runtime::Lifecycle
{
    Q_OBJECT

public:
    struct Options
    {
        /// Null: the registered preferences at each use.
        std::shared_ptr<platform::PreferencesStore> preferences = {};
        /// Unset: the local time of the shared clock.
        std::function<common::DateTime()> now = {};
    };

    explicit SyncLoadingController(runtime::ServiceRegistry &registry);
    SyncLoadingController(runtime::ServiceRegistry &registry, Options options);
    ~SyncLoadingController() override;

    /// Some integration is syncing.
    [[nodiscard]] virtual bool isSyncing() const;
    /// The syncing integrations in the order they started.
    [[nodiscard]] virtual std::vector<AvailableIntegration> syncingIntegrations() const;
    /// The integration's status text; empty when it has none.
    [[nodiscard]] virtual QString syncStatus(const QString &integrationName) const;
    /// Integration name to its data types' progress in the order first reported; integrations
    /// without entries are absent.
    [[nodiscard]] virtual std::map<QString, std::vector<SyncDataTypeProgress>>
    getAllSyncProgress() const;

    /// Loads the stored last-sync times of the catalogue's four integrations.
    void onInit() override;

    /// Opens the integration's entry: listed once, its progress emptied, "Starting sync...".
    void startSync(const AvailableIntegration &integration);
    void updateSyncProgress(const QString &integrationName,
                            SyncDataType dataType,
                            int syncedCount,
                            SyncDataTypeStatus status = SyncDataTypeStatus::inProgress,
                            QString statusMessage = {},
                            std::optional<int> totalCount = {});
    void setSyncStatus(const QString &integrationName, QString text);
    /// Closes the entry; stores the time on success, and makes the cached metric queries stale
    /// in every case.
    void finishSync(const AvailableIntegration &integration, bool successful = true);

    [[nodiscard]] std::optional<common::DateTime>
    getLastSyncTimestamp(const AvailableIntegration &integration) const;
    /// "Never synced" ("Ei koskaan synkronoitu"), else how long ago.
    [[nodiscard]] QString getLastSyncDisplayText(const AvailableIntegration &integration,
                                                 const l10n::AppLocalizations &localizations) const;

    /// The preference under which an integration's last-sync time is stored.
    [[nodiscard]] static QString lastSyncKey(const QString &integrationName);

signals:
    void changed();

private:
    std::shared_ptr<platform::PreferencesStore> preferences() const;
    common::DateTime now() const;
    void loadLastSyncTimestamps();
    void refreshLastSyncTimestamp(const AvailableIntegration &integration);
    void saveLastSyncTimestamp(const AvailableIntegration &integration, common::DateTime time);

    using ProgressList = std::vector<SyncDataTypeProgress>;

    runtime::ServiceRegistry &m_registry;
    Options m_options;
    runtime::Rx<bool> m_isSyncing{false};
    runtime::Rx<std::vector<AvailableIntegration>> m_syncingIntegrations;
    runtime::Rx<std::map<QString, std::optional<common::DateTime>>> m_lastSyncTimestamps;
    runtime::Rx<std::map<QString, ProgressList>> m_dataTypeProgress;
    runtime::Rx<std::map<QString, QString>> m_syncStatuses;
};

} // namespace tavrolo::integrations
