#pragma once

#include "common/date_time.h"

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <map>
#include <optional>
#include <vector>

// What the rest of the application uses of the integrations: the descriptors, the connection
// checks and the one sync entry. The integrations register the implementations; until they do
// the registry holds none and nothing offers to sync.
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

/// An entry of the catalogue of integrations the application offers.
struct AvailableIntegration
{
    QString name; ///< the key, such as "garmin"
    QString displayName;

    bool operator==(const AvailableIntegration &) const = default;
};

/// The catalogue of the integrations the application knows, keyed by name in the order
/// "polar", "oura", "garmin", "intervals", "tavrolo". Its entries are constants, so their names
/// read the same whether or not an integration is built or connected.
[[nodiscard]] std::vector<AvailableIntegration> getAvailableIntegrationsMap();

/// The catalogue's display name of the integration ("garmin" → "Garmin Connect"); the name
/// itself when the catalogue has no entry for it ("apple_health").
[[nodiscard]] QString getIntegrationDisplayName(const QString &name);

struct SyncRange
{
    common::DateTime start, end;
};

/// How a sync ended; a failed sync carries its reason.
struct SyncOutcome
{
    bool failed = false;
    QString message;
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

    /// "12/40 training records synced", "Syncing sleep records…", "stress records sync failed".
    [[nodiscard]] QString getDisplayText() const;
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

/// The one sync entry, registered under the tag "syncFunction"; it may raise.
struct SyncFunction
{
    static constexpr auto tag = "syncFunction";
    std::function<QCoro::Task<SyncOutcome>(Integration, SyncRange)> run;
};

/// The observable progress of the running syncs; changed() follows every change.
class SyncLoadingController : public QObject
{
    Q_OBJECT

public:
    ~SyncLoadingController() override;

    /// Some integration is syncing.
    [[nodiscard]] virtual bool isSyncing() const = 0;
    /// The syncing integrations in the order they started.
    [[nodiscard]] virtual std::vector<AvailableIntegration> syncingIntegrations() const = 0;
    /// The integration's status text; empty when it has none.
    [[nodiscard]] virtual QString syncStatus(const QString &integrationName) const = 0;
    /// Integration name to its data types' progress in the order first reported; integrations
    /// without entries are absent.
    [[nodiscard]] virtual std::map<QString, std::vector<SyncDataTypeProgress>>
    getAllSyncProgress() const = 0;

signals:
    void changed();
};

} // namespace tavrolo::integrations
