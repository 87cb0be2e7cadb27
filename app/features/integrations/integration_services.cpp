/*
 * Holds the catalogue of integrations with its lookups and display names, builds sync outcomes,
 * and tracks running syncs for the interface. A sync passes through the controller as startSync,
 * then any number of progress and status reports, then finishSync, which drops its state, saves
 * the time if it succeeded and invalidates the metric query cache. All of this is kept by
 * integration name, and each of these steps ends with changed(). Last sync times also live in the
 * preferences store, from which onInit loads them.
 */
#include "features/integrations/integration_services.h"

#include "common/display_words.h"
#include "common/integration_keys.h"
#include "common/relative_time.h"
#include "config/tavrolo_config.h"
#include "core/metric_query/metric_query_cache.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "logging/log_manager.h"
#include "platform/preferences_store.h"
#include "runtime/tasks.h"

#include <QHashFunctions>

#include <algorithm>
#include <array>

namespace tavrolo::integrations {

namespace {
// The enumerator's value is the index, so the texts must stand in the order of SyncDataType, and a
// new enumerator needs its text at the matching place.
QString dataTypeText(SyncDataType type)
{
    static const std::array<const char *, 6> texts{"training records",
                                                   "sleep records",
                                                   "activity records",
                                                   "sensing records",
                                                   "stress records",
                                                   "body records"};
    return QString::fromLatin1(texts[static_cast<std::size_t>(type)]);
}

struct CatalogueRow
{
    const char *name;
    const char *displayName;
    const char *url;
    const char *description;
    const char *connectionMethod;
};

// The one table of the catalogue. Intervals goes by its brand name, which is its web domain.
constexpr std::array<CatalogueRow, 6> catalogue{{
    {"garmin",
     "Garmin Connect",
     "https://connect.garmin.com",
     "Training, sleep, stress and daily activity",
     "Web OAuth"},
    {"polar",
     "Polar Flow",
     "https://flow.polar.com",
     "Training sessions, sleep and 24/7 heart rate",
     "Web OAuth"},
    {"oura", "Oura", "https://ouraring.com", "Sleep, readiness and activity", "Web OAuth"},
    {"intervals",
     "Intervals.icu",
     "https://intervals.icu",
     "Activities and wellness via API key",
     "Personal Access Token"},
    {"apple_health",
     "Apple Health",
     "https://www.apple.com/health/",
     "Workouts, sleep, heart rate and activity from your iPhone",
     "Direct Import"},
    {"tavrolo",
     "Tavrolo",
     "https://tavrolo.app",
     "Tavrolo is a comprehensive sports analytics platform. This represents the core app "
     "functionality and data.",
     "Direct"},
}};

AvailableIntegration entryOf(const CatalogueRow &row)
{
    return {QString::fromUtf8(row.name),
            QString::fromUtf8(row.displayName),
            QString::fromUtf8(row.url),
            QString::fromUtf8(row.description),
            {QString::fromUtf8(row.connectionMethod)}};
}

// The result follows the order of the names, not that of the table. Each name must have a row in
// the catalogue, because the optional is dereferenced without a test.
std::vector<AvailableIntegration> entriesOf(std::initializer_list<const char *> names)
{
    std::vector<AvailableIntegration> entries;
    for (const char *name : names)
        entries.push_back(*catalogueEntry(QString::fromLatin1(name)));
    return entries;
}
} // namespace

// The connection method is not compared: two entries that differ only in it are equal.
bool AvailableIntegration::operator==(const AvailableIntegration &other) const
{
    return name == other.name && displayName == other.displayName && url == other.url
           && description == other.description;
}

QString AvailableIntegration::toString() const
{
    return QStringLiteral("AvailableIntegration(name: %1, displayName: %2, url: %3, description: "
                          "%4)")
        .arg(name, displayName, url, description);
}

// Hashes the same four fields that operator== compares, so equal entries get equal hashes. A field
// added to one must be added to the other.
std::size_t qHash(const AvailableIntegration &integration, std::size_t seed)
{
    return ::qHash(integration.name, seed) ^ ::qHash(integration.displayName, seed)
           ^ ::qHash(integration.url, seed) ^ ::qHash(integration.description, seed);
}

// The match is exact and case-sensitive: "garmin" finds its row, "Garmin" gives nullopt.
std::optional<AvailableIntegration> catalogueEntry(const QString &name)
{
    for (const CatalogueRow &row : catalogue) {
        if (name == QLatin1String(row.name))
            return entryOf(row);
    }
    return std::nullopt;
}

// These four are also the integrations whose last sync times are loaded at the start; the
// application itself and Apple Health are left out.
std::vector<AvailableIntegration> getAvailableIntegrations()
{
    return entriesOf({"oura", "polar", "garmin", "intervals"});
}

std::vector<AvailableIntegration> getAvailableIntegrationsMap()
{
    return entriesOf({"polar", "oura", "garmin", "intervals", "tavrolo"});
}

QString getIntegrationDisplayName(const QString &name)
{
    // No service at all: the sessions the user imported from activity files.
    if (name == QLatin1String(common::fileImportIntegration))
        return l10n::L10n::pick(u"File import", u"Tiedostotuonti");
    for (const AvailableIntegration &entry : getAvailableIntegrationsMap()) {
        if (entry.name == name)
            return entry.displayName;
    }
    // A name outside that list comes back unchanged, "apple_health" included;
    // getIntegrationDisplayWords relies on this to notice that there is no display name.
    return name;
}

QString getIntegrationDisplayWords(const QString &name)
{
    const QString shown = getIntegrationDisplayName(name);
    // An unchanged name means none was found, so the key itself is turned into words. "polar"
    // gives "Polar Flow" and does not get that far.
    return shown == name ? common::displayWords(name) : shown;
}

// Only the message is set; the other members keep their defaults.
SyncOutcome SyncOutcome::success(QString message)
{
    return {.message = std::move(message)};
}

SyncOutcome SyncOutcome::failure(QString message,
                                 std::optional<QString> details,
                                 bool notConnected,
                                 bool canRetry)
{
    return {.failed = true,
            .message = std::move(message),
            .details = std::move(details),
            .notConnected = notConnected,
            .canRetry = canRetry};
}

IntervalsCredentialsCheck::~IntervalsCredentialsCheck() = default;

IntegrationConnections::~IntegrationConnections() = default;

QString SyncDataTypeProgress::getDisplayText() const
{
    const QString type = dataTypeText(dataType);
    // Failure is tested first, so a failed type shows no count even when some records were done.
    if (status == SyncDataTypeStatus::failed)
        return type + QStringLiteral(" sync failed");
    // A count is shown once there is a total or at least one record is done. With neither, the
    // text is "Syncing sleep records…" or, when completed, "sleep records synced".
    const bool counted = total.has_value() || done > 0;
    if (!counted)
        return status == SyncDataTypeStatus::completed ? type + QStringLiteral(" synced")
                                                       : QStringLiteral("Syncing %1…").arg(type);
    // With 3 done of 10 the count is "3/10", giving "Syncing sleep records (3/10)"; without a
    // total, a completed type reads "3 sleep records synced".
    QString count = QString::number(done);
    if (total)
        count += QLatin1Char('/') + QString::number(*total);
    return status == SyncDataTypeStatus::completed
               ? QStringLiteral("%1 %2 synced").arg(count, type)
               : QStringLiteral("Syncing %1 (%2)").arg(type, count);
}

SyncLoadingController::SyncLoadingController(runtime::ServiceRegistry &registry)
    : SyncLoadingController(registry, Options{})
{}

SyncLoadingController::SyncLoadingController(runtime::ServiceRegistry &registry, Options options)
    : m_registry(registry)
    , m_options(std::move(options))
{}

SyncLoadingController::~SyncLoadingController() = default;

bool SyncLoadingController::isSyncing() const
{
    return m_isSyncing.value();
}

std::vector<AvailableIntegration> SyncLoadingController::syncingIntegrations() const
{
    return m_syncingIntegrations.value();
}

QString SyncLoadingController::syncStatus(const QString &integrationName) const
{
    const auto &statuses = m_syncStatuses.value();
    const auto found = statuses.find(integrationName);
    return found == statuses.end() ? QString() : found->second;
}

std::map<QString, std::vector<SyncDataTypeProgress>>
SyncLoadingController::getAllSyncProgress() const
{
    std::map<QString, std::vector<SyncDataTypeProgress>> all;
    // startSync leaves an empty list behind, so an integration that has started but not yet
    // reported a data type is skipped here.
    for (const auto &[name, entries] : m_dataTypeProgress.value()) {
        if (!entries.empty())
            all.emplace(name, entries);
    }
    return all;
}

void SyncLoadingController::onInit()
{
    loadLastSyncTimestamps();
}

// Starting an integration that is already listed adds no second entry, but clears its progress and
// sets its status back to the first text.
void SyncLoadingController::startSync(const AvailableIntegration &integration)
{
    const auto &syncing = m_syncingIntegrations.value();
    const bool listed = std::ranges::any_of(
        syncing, [&](const AvailableIntegration &each) { return each.name == integration.name; });
    if (!listed) {
        m_syncingIntegrations.update([&](auto &list) { list.push_back(integration); });
        // Set after the list has grown, so whoever reacts to the flag already finds the
        // integration in the list. The flag stays true until finishSync empties the list.
        m_isSyncing.set(true);
    }
    m_dataTypeProgress.update([&](auto &progress) { progress[integration.name] = {}; });
    m_syncStatuses.update(
        [&](auto &statuses) { statuses[integration.name] = QStringLiteral("Starting sync..."); });
    emit changed();
}

// Belongs between startSync and finishSync: the name is not checked against the running syncs, and
// a report after the finish creates a new entry that stays until the next start or finish.
void SyncLoadingController::updateSyncProgress(const QString &integrationName,
                                               SyncDataType dataType,
                                               int syncedCount,
                                               SyncDataTypeStatus status,
                                               QString statusMessage,
                                               std::optional<int> totalCount)
{
    // The new entry replaces the old one whole. If a report of 3 with total 10 is followed by 5
    // without a total, the text goes from "3/10" to "5", so callers must pass the total each time.
    const SyncDataTypeProgress entry{.dataType = dataType,
                                     .done = syncedCount,
                                     .total = totalCount,
                                     .status = status,
                                     .statusMessage = std::move(statusMessage)};
    m_dataTypeProgress.update([&](auto &progress) {
        ProgressList &list = progress[integrationName];
        const auto same = std::ranges::find_if(
            list, [&](const SyncDataTypeProgress &each) { return each.dataType == dataType; });
        // A data type keeps the place where it was first reported.
        if (same == list.end())
            list.push_back(entry);
        else
            *same = entry;
    });
    emit changed();
}

void SyncLoadingController::setSyncStatus(const QString &integrationName, QString text)
{
    m_syncStatuses.update([&](auto &statuses) { statuses[integrationName] = std::move(text); });
    emit changed();
}

void SyncLoadingController::finishSync(const AvailableIntegration &integration, bool successful)
{
    // Matched by name only, so the entry passed in need not equal the one given to startSync. A
    // name that is not listed removes nothing.
    m_syncingIntegrations.update([&](auto &list) {
        std::erase_if(
            list, [&](const AvailableIntegration &each) { return each.name == integration.name; });
    });
    // With Oura and Polar running, finishing Oura leaves the flag true; only the last one to
    // finish clears it.
    if (m_syncingIntegrations.value().empty())
        m_isSyncing.set(false);
    m_syncStatuses.update([&](auto &statuses) { statuses.erase(integration.name); });
    m_dataTypeProgress.update([&](auto &progress) { progress.erase(integration.name); });
    // After a failed sync the time of the last successful one stays in place.
    if (successful)
        saveLastSyncTimestamp(integration, now());
    // Stands outside the condition, so it also runs after a failed sync, and before the signal, so
    // that a listener which queries again comes after the invalidation.
    metric_query::invalidateMetricQueryCache(m_registry);
    emit changed();
}

std::optional<common::DateTime>
SyncLoadingController::getLastSyncTimestamp(const AvailableIntegration &integration) const
{
    const auto &times = m_lastSyncTimestamps.value();
    const auto found = times.find(integration.name);
    // Empty in two cases: the name has no entry, or its entry holds an empty optional because no
    // usable time was read.
    return found == times.end() ? std::nullopt : found->second;
}

QString
SyncLoadingController::getLastSyncDisplayText(const AvailableIntegration &integration,
                                              const l10n::AppLocalizations &localizations) const
{
    const auto time = getLastSyncTimestamp(integration);
    if (!time)
        return localizations.pick(u"Never synced", u"Ei koskaan synkronoitu");
    return common::formatPastRelativeTime(localizations, *time);
}

QString SyncLoadingController::lastSyncKey(const QString &integrationName)
{
    // For Oura the name handed on is "oura_last_sync". Loading and saving both build their key
    // here; a changed suffix would leave times already saved unread.
    return config::namespacedStorageName(integrationName + QStringLiteral("_last_sync"));
}

// A store given in the options wins over the registered one. It is called inside the try blocks
// below, so a lookup that throws is logged like a failed read or write.
std::shared_ptr<platform::PreferencesStore> SyncLoadingController::preferences() const
{
    if (m_options.preferences)
        return m_options.preferences;
    return m_registry.find<platform::PreferencesStore>();
}

common::DateTime SyncLoadingController::now() const
{
    return m_options.now ? m_options.now() : common::DateTime::now();
}

void SyncLoadingController::loadLastSyncTimestamps()
{
    // Errors in reading one integration are caught in refreshLastSyncTimestamp, so the loop goes
    // on to the next. This catch takes what is thrown outside that, and then the remaining
    // integrations are not loaded.
    try {
        for (const AvailableIntegration &integration : getAvailableIntegrations())
            refreshLastSyncTimestamp(integration);
    } catch (...) {
        logging::getLogger().warning(QStringLiteral("Failed to load last sync timestamps: ")
                                     + runtime::errorMessage());
    }
}

void SyncLoadingController::refreshLastSyncTimestamp(const AvailableIntegration &integration)
{
    // Every integration reads its time back, Intervals too: a time that is written but never
    // read would show "Never synced" after each restart.
    std::optional<common::DateTime> time;
    try {
        // A missing value and a text that does not parse both leave the time empty without a
        // warning; the page then shows "Never synced".
        if (const auto stored = preferences()->value(lastSyncKey(integration.name)))
            time = common::DateTime::tryParse(stored->toString());
    } catch (...) {
        logging::getLogger().warning(QStringLiteral("Failed to get last sync timestamp for ")
                                     + integration.name + QStringLiteral(": ")
                                     + runtime::errorMessage());
        time.reset();
    }
    // Runs after a failed read too, so an older time in memory is replaced by an empty one.
    m_lastSyncTimestamps.update([&](auto &times) { times[integration.name] = time; });
    emit changed();
}

void SyncLoadingController::saveLastSyncTimestamp(const AvailableIntegration &integration,
                                                  common::DateTime time)
{
    try {
        // The store is written first: if that throws, the time in memory stays as it was and does
        // not show a sync that a restart would forget. The ISO-8601 text is what
        // refreshLastSyncTimestamp parses back.
        preferences()->setValue(lastSyncKey(integration.name), time.toIso8601String());
        // No signal is sent from here; finishSync emits changed() after this call.
        m_lastSyncTimestamps.update([&](auto &times) { times[integration.name] = time; });
        logging::getLogger().debug(QStringLiteral("Saved last sync timestamp for ")
                                   + integration.name + QStringLiteral(": ")
                                   + time.toIso8601String());
    } catch (...) {
        logging::getLogger().warning(QStringLiteral("Failed to save last sync timestamp for ")
                                     + integration.name + QStringLiteral(": ")
                                     + runtime::errorMessage());
    }
}

} // namespace tavrolo::integrations
