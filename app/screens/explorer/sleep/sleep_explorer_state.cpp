/*
 * Loads the stored nights, keeps the listed ones sorted and grouped by month, and holds the nights
 * put on the workbench with their colours. A load runs from loadSleepSessions through runLoad and
 * loadNights to sortSessions, which drops the cached month groups and search texts, and then to
 * autoAddNewest, which may put the newest night on the workbench. The coroutines hold a QPointer
 * to the controller and test it after a co_await before touching members, since the page may have
 * closed meanwhile. Changes reach the views through notify, which falls silent after dispose.
 */
#include "screens/explorer/sleep/sleep_explorer_state.h"

#include "data/samplestore/sample_store_lookup.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "ui_kit/kit_core/color_utils.h"

#include <QPointer>

#include <algorithm>

namespace tavrolo::explorer {

namespace {

// Out here: g++ 12 cannot build a string literal inside a coroutine's handler.
void logFailure(bool adding)
{
    const QString error = runtime::errorMessage();
    logging::LogManager::instance().logger().error(
        adding ? QStringLiteral("Error adding sleep to workbench")
               : QStringLiteral("Error loading sleep sessions"),
        error,
        error);
}

QStringList oneId(const QString &id)
{
    return QStringList{id};
}

// Nights of "oura" are decided by their type alone and do not consult the set: a "long_sleep"
// passes, another type is dropped. For other integrations the set decides, whatever the type.
bool isListed(const sleep::SleepSessionSearchResult &night, const QSet<QString> &allowed)
{
    if (night.integration == u"oura")
        return night.type == u"long_sleep";
    return allowed.contains(night.integration);
}

} // namespace

SleepExplorerSources
defaultSleepExplorerSources(std::shared_ptr<database::TavroloDatabase> database,
                            runtime::ServiceRegistry &registry)
{
    // Both functions share ownership of the database, but the registry is held by reference and
    // must outlive the sources.
    return {
        .nights = [database] { return sleep::getSleepSearchResults(database); },
        .workbench =
            [database, &registry](QStringList ids) {
                return getSleepForWorkbench(
                    database, samplestore::registeredSampleStore(registry), std::move(ids));
            },
    };
}

QString sleepMonthKey(const common::DateTime &date)
{
    // The zero padding matters: "2024-03" sorts before "2024-10" as plain text, which
    // sortedSleepMonthKeys relies on.
    return QString::number(date.year()) + u'-'
           + QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0'));
}

SleepExplorerState::SleepExplorerState(SleepExplorerSources sources, QObject *parent)
    : QObject(parent)
    , m_sources(std::move(sources))
    , m_allowedIntegrations{
          QStringLiteral("polar"), QStringLiteral("garmin"), QStringLiteral("apple_health")}
{
    // The task runs up to its first suspension inside the constructor, so the first changed() can
    // be emitted before a view has connected. Views therefore have to read the current state when
    // they are built.
    runtime::fireAndForget(loadSleepSessions(), QStringLiteral("Sleep explorer load"));
}

SleepExplorerState::~SleepExplorerState()
{
    dispose();
}

void SleepExplorerState::dispose()
{
    m_disposed = true;
}

void SleepExplorerState::notify()
{
    if (!m_disposed)
        emit changed();
}

QCoro::Task<void> SleepExplorerState::loadSleepSessions()
{
    if (m_loading) {
        // The copy keeps the one-shot alive for this waiter, because runLoad resets m_loading
        // before it sets the result.
        auto running = m_loading;
        co_await runtime::OneShot<bool>::wait(std::move(running));
        co_return;
    }
    auto done = std::make_shared<runtime::OneShot<bool>>();
    // Stored before runLoad starts, so that a slot reacting to its first notification joins this
    // load instead of starting a second one.
    m_loading = done;
    co_await runLoad(std::move(done));
}

QCoro::Task<void> SleepExplorerState::runLoad(std::shared_ptr<runtime::OneShot<bool>> done)
{
    QPointer<SleepExplorerState> self(this);
    isLoading.set(true);
    notify();
    try {
        // If reading the nights throws, the previous list stays. If only the automatic add throws,
        // the new nights are already in place and the add stays pending for the next load.
        co_await loadNights();
    } catch (...) {
        logFailure(false);
    }
    if (self) {
        // Cleared before notifying, so a slot that asks for a reload gets a new load and does not
        // join this finished one.
        m_loading.reset();
        isLoading.set(false);
        notify();
    }
    // Set outside the check above: callers that joined the load must be released even when the
    // controller is gone.
    done->set(true);
}

QCoro::Task<void> SleepExplorerState::loadNights()
{
    QPointer<SleepExplorerState> self(this);
    auto nights = co_await m_sources.nights();
    if (!self)
        co_return;
    std::vector<sleep::SleepSessionSearchResult> kept;
    kept.reserve(nights.size());
    for (auto &night : nights) {
        if (isListed(night, m_allowedIntegrations))
            kept.push_back(std::move(night));
    }
    m_sleepSessions = std::move(kept);
    // Has to follow the replacement of the list, as it also drops the caches; otherwise
    // sessionsByMonth would go on returning the old nights.
    sortSessions();
    co_await autoAddNewest();
}

QCoro::Task<void> SleepExplorerState::autoAddNewest()
{
    if (!m_autoAddPending || m_disposed || m_sleepSessions.empty())
        co_return;
    QPointer<SleepExplorerState> self(this);
    // The newest night is the last one of the last month in ascending order and the first one of
    // the first month in descending order. It is copied because the groups may be rebuilt while
    // the record is being read.
    const SleepMonthGroups &groups = sessionsByMonth();
    const sleep::SleepSessionSearchResult newest =
        sortAscending() ? groups.back().second.back() : groups.front().second.front();
    auto records = co_await m_sources.workbench(oneId(newest.id));
    // The flag is tested again because an add, a removal or a clear during the read cancels the
    // automatic add. With no record the flag stays set, so a later load tries again.
    if (!self || !m_autoAddPending || m_disposed || records.empty())
        co_return;
    expandedMonths.update(
        [&](QSet<QString> &months) { months.insert(sleepMonthKey(newest.date)); });
    m_workbench.push_back(std::move(records.front()));
    assignColor(m_workbench.back().id);
    m_autoAddPending = false;
}

void SleepExplorerState::sortSessions()
{
    const bool ascending = sortAscending();
    // Nights at the same instant keep their relative order, in either direction.
    std::stable_sort(
        m_sleepSessions.begin(), m_sleepSessions.end(), [ascending](const auto &a, const auto &b) {
            const auto order = a.date.compareInstant(b.date);
            return ascending ? order < 0 : order > 0;
        });
    m_byMonth.reset();
    m_searchTexts.reset();
}

const SleepMonthGroups &SleepExplorerState::sessionsByMonth() const
{
    if (m_byMonth)
        return *m_byMonth;
    SleepMonthGroups groups;
    // Maps a month to its position, not to a pointer, since growing the vector may move the
    // groups. Months appear in the order of their first night, so they follow the sort order. The
    // returned reference holds until the next sortSessions.
    QHash<QString, std::size_t> indexOf;
    for (const auto &night : m_sleepSessions) {
        const QString key = sleepMonthKey(night.date);
        const auto found = indexOf.constFind(key);
        if (found == indexOf.cend()) {
            indexOf.insert(key, groups.size());
            groups.push_back({key, {night}});
        } else {
            groups[*found].second.push_back(night);
        }
    }
    m_byMonth = std::move(groups);
    return *m_byMonth;
}

const SleepSearchTexts &SleepExplorerState::searchTexts() const
{
    if (!m_searchTexts)
        m_searchTexts = sleepSearchTexts(sessionsByMonth());
    return *m_searchTexts;
}

void SleepExplorerState::toggleSortOrder()
{
    sortAscending.set(!sortAscending());
    sortSessions();
    notify();
}

void SleepExplorerState::toggleMonth(const QString &monthKey)
{
    expandedMonths.update([&](QSet<QString> &months) {
        if (!months.remove(monthKey))
            months.insert(monthKey);
    });
    notify();
}

void SleepExplorerState::expandAllMonths()
{
    QSet<QString> all;
    for (const auto &group : sessionsByMonth())
        all.insert(group.first);
    expandedMonths.set(std::move(all));
    notify();
}

void SleepExplorerState::collapseAllMonths()
{
    expandedMonths.set({});
    notify();
}

QCoro::Task<void> SleepExplorerState::addToWorkbench(QString sleepId)
{
    m_autoAddPending = false;
    QPointer<SleepExplorerState> self(this);
    try {
        auto records = co_await m_sources.workbench(oneId(sleepId));
        // Checked after the read, so when two clicks on one night overlap, the later one to finish
        // finds it already there and adds nothing.
        if (!self || m_disposed || records.empty() || isInWorkbench(sleepId))
            co_return;
        for (auto &record : records)
            m_workbench.push_back(std::move(record));
        assignColor(sleepId);
        notify();
    } catch (...) {
        logFailure(true);
    }
}

void SleepExplorerState::removeFromWorkbench(const QString &sleepId)
{
    m_autoAddPending = false;
    std::erase_if(m_workbench, [&](const auto &night) { return night.id == sleepId; });
    m_colors.remove(sleepId);
    notify();
}

void SleepExplorerState::clearWorkbench()
{
    m_autoAddPending = false;
    m_workbench.clear();
    m_colors.clear();
    notify();
}

bool SleepExplorerState::isInWorkbench(const QString &sleepId) const
{
    return std::any_of(m_workbench.begin(), m_workbench.end(), [&](const auto &night) {
        return night.id == sleepId;
    });
}

std::optional<widget_spec::ArgbColor>
SleepExplorerState::getColorForSleep(const QString &sleepId) const
{
    const auto found = m_colors.constFind(sleepId);
    if (found == m_colors.cend())
        return std::nullopt;
    return *found;
}

void SleepExplorerState::assignColor(const QString &sleepId)
{
    if (!m_colors.contains(sleepId))
        m_colors.insert(sleepId, kit_core::generateSeededColor(sleepId));
}

} // namespace tavrolo::explorer
