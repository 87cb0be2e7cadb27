/*
 * Loads what the power pane shows and formats its texts. PowerPaneSource::load reads the stored
 * weight, settles on one sport through resolvePowerPaneSport, then fetches that sport's comparison
 * curves and, on request, its rankings within the bounds from powerRankingPeriod. When no sport
 * has data it first goes through tryBackfill, guarded by a flag that the loads of one source
 * share. The label and format functions keep no state and depend only on their arguments, the
 * active language and, for dates, the local time zone.
 */
#include "screens/home/dashboard_widget/power_pane_data.h"

#include "data/database/tavrolo_database.h"
#include "data/samplestore/duckdb_service.h"
#include "features/settings/athlete_settings_repository.h"
#include "l10n/l10n.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <QLocale>

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace tavrolo::home {

namespace {

using l10n::L10n;

// 90 × 86,400 s, so the window is 90 spans of 24 hours ending at now, not three calendar months.
constexpr std::chrono::seconds ninetyDays{7'776'000};
constexpr int datedRowWidth = 240;

QString cycling()
{
    return QStringLiteral("cycling");
}

} // namespace

QString powerRankingRangeLabel(PowerRankingRange range)
{
    switch (range) {
    case PowerRankingRange::AllTime:
        break;
    case PowerRankingRange::Last90Days:
        return L10n::pick(u"Last 90 days", u"Viim. 90 päivää");
    case PowerRankingRange::PreviousSeason:
        return L10n::pick(u"Previous season", u"Edellinen kausi");
    }
    return L10n::pick(u"All time", u"Kaikkien aikojen");
}

// An all-time range, or a value outside the enum, gives a default-made period. The year is taken
// after the conversion to UTC: at 01:00 on 1 January 2025 in UTC+2 it is still 2024 in UTC, so the
// previous season runs from 1 January 2023 to 1 January 2024.
training::PowerCurvePeriod powerRankingPeriod(PowerRankingRange range, const common::DateTime &now)
{
    const common::DateTime utcNow = now.toUtc();
    switch (range) {
    case PowerRankingRange::AllTime:
        break;
    case PowerRankingRange::Last90Days:
        return {utcNow.subtract(ninetyDays), utcNow};
    case PowerRankingRange::PreviousSeason:
        return {common::DateTime::utc(utcNow.year() - 1, 1, 1),
                common::DateTime::utc(utcNow.year(), 1, 1)};
    }
    return {};
}

QString resolvePowerPaneSport(const QString &configured,
                              const std::vector<QString> &sportsWithData,
                              const std::optional<QString> &primarySport)
{
    const auto listed = [&sportsWithData](const QString &sport) {
        return std::ranges::find(sportsWithData, sport) != sportsWithData.end();
    };
    if (!configured.isEmpty() && listed(configured)) {
        return configured;
    }
    // Has to come before front() below, which needs a list with at least one entry.
    if (sportsWithData.empty()) {
        return configured.isEmpty() ? cycling() : configured;
    }
    if (primarySport && listed(*primarySport)) {
        return *primarySport;
    }
    return sportsWithData.front();
}

QString formatRankingValue(double watts, double weightKg, bool perKg)
{
    // Without a usable weight the watts stay undivided, and say so.
    if (perKg && weightKg > 0.0) {
        return QString::number(watts / weightKg, 'f', 2) + QStringLiteral(" W/kg");
    }
    return QString::number(watts, 'f', 0) + QStringLiteral(" W");
}

QString formatRankingDate(const common::DateTime &start, int listWidth)
{
    const bool withYear = listWidth >= datedRowWidth;
    // Shown in local time, while the ranking bounds are in UTC. A session started at 23:30 UTC on
    // 31 December reads 1 January in UTC+2, yet ranks in the old year.
    const QDate date = start.toLocal().date();
    if (L10n::isFinnish()) {
        return QLocale(QLocale::Finnish).toString(date, withYear ? u"d. MMM yyyy" : u"d. MMM");
    }
    return QLocale(QLocale::English, QLocale::UnitedStates)
        .toString(date, withYear ? u"MMM d, yyyy" : u"MMM d");
}

bool PowerCurveDashboardData::hasAnyData() const
{
    return !comparison.allTime.points.empty() || !comparison.last90Days.points.empty()
           || !comparison.previousYear.points.empty() || !rankings.empty();
}

PowerPaneSource::PowerPaneSource(
    std::shared_ptr<database::TavroloDatabase> database,
    std::shared_ptr<samplestore::AbstractDuckDbService> sampleStore,
    std::shared_ptr<settings::AbstractAthleteSettingsRepository> athleteSettings,
    NowProvider now)
    : m_database(std::move(database))
    , m_sampleStore(std::move(sampleStore))
    , m_athleteSettings(std::move(athleteSettings))
    , m_now(now ? std::move(now) : NowProvider(&common::DateTime::now))
{
    // Without a database m_repository stays null, which load turns into an exception. m_now is
    // passed on rather than the parameter, which may have been moved from by now.
    if (m_database) {
        m_repository =
            std::make_unique<training::PowerCurveRepository>(*m_database, nullptr, m_now);
    }
}

// Static, with the source taken by value, so the coroutine's own copy keeps the source alive
// across each co_await even if the pane drops its pointer meanwhile.
QCoro::Task<PowerCurveDashboardData> PowerPaneSource::load(std::shared_ptr<PowerPaneSource> source,
                                                           PowerPaneRequest request)
{
    if (!source->m_repository) {
        throw std::runtime_error("Database not available");
    }
    training::PowerCurveRepository &repository = *source->m_repository;
    PowerCurveDashboardData data;
    if (source->m_athleteSettings) {
        // Without a repository or stored settings, weightKg keeps its default of 70 kg.
        if (const auto stored = co_await source->m_athleteSettings->getSettings()) {
            data.weightKg = stored->weightKg;
        }
    }
    std::vector<QString> sports = co_await repository.getSportsWithData();
    // The order of the tests matters: tryBackfill runs only for a first attempt with no sports
    // listed. The list is read again only when the backfill updated a session.
    if (!source->m_backfillAttempted && sports.empty() && co_await source->tryBackfill()) {
        sports = co_await repository.getSportsWithData();
    }
    const std::optional<QString> primary = co_await repository.getPrimarySportWithData();
    const QString sport = resolvePowerPaneSport(request.sport, sports, primary);
    data.comparison = co_await repository.getComparisonCurves(sport);
    if (request.showRankings) {
        data.rankings = co_await repository.getRankings(
            request.rankingDurationSeconds,
            sport,
            powerRankingPeriod(request.rankingRange, source->m_now()));
    }
    co_return data;
}

// Relies on load having checked m_repository. True means that at least one session was updated, so
// a second read of the sports is worthwhile.
QCoro::Task<bool> PowerPaneSource::tryBackfill()
{
    // Set before the first suspension, so a load that starts while the backfill is still running
    // doesn't start another.
    m_backfillAttempted = true;
    if (!m_sampleStore || !m_sampleStore->isInitialized()) {
        co_return false;
    }
    try {
        const training::PowerCurveBackfillResult result =
            co_await m_repository->backfillBestEffortsFromDuckDb(m_sampleStore);
        co_return result.updatedSessions > 0;
    } catch (...) {
        // The failure ends here as a log entry and a false result, so load goes on with the curves
        // instead of throwing.
        const runtime::ErrorDescription error = runtime::describeError(std::current_exception());
        logging::LogManager::instance().logger().error(
            QStringLiteral("Power curve backfill failed in performance widget"),
            error.type + QStringLiteral(": ") + error.message);
    }
    co_return false;
}

} // namespace tavrolo::home
