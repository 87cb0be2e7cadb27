/*
 * Loads what is known about a session's matched route and turns it into table rows and map
 * overlays. Loading goes step by step, from match to route to sections to efforts, as each query
 * needs the result of one before it. The formatting functions work only on the finished
 * MatchedRoute and do no reading. Rows and overlays both take a section's colour from its index in
 * the sections list, which keeps table and map in agreement.
 */
#include "screens/training/details_view/matched_route.h"

#include "data/database/tavrolo_database.h"
#include "features/routes/route_data_access.h"

#include <array>
#include <cmath>

namespace tavrolo::training_details_view {

namespace {

constexpr std::array<QRgb, 6> sectionPalette{
    0xFFF97316, 0xFF06B6D4, 0xFFA855F7, 0xFFEAB308, 0xFF22C55E, 0xFFEC4899};

// Expects a value that isn't negative, as a minus sign would appear in both parts; the callers
// filter such input out. 65 gives "1:05".
QString minutesAndSeconds(std::int64_t seconds)
{
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// Built outside the coroutine: its braced lists would live in the coroutine frame.
database::Query effortsOfSession(const QString &sessionId, const std::vector<QString> &sectionIds)
{
    using database::SectionEffort;
    // The order matters to fastestSectionEfforts(): rows of a section come together with the
    // shortest duration first, apart from those without one.
    return {.where = database::allOf({database::equals(&SectionEffort::sessionId, sessionId),
                                      database::isIn(&SectionEffort::sectionId, sectionIds)}),
            .orderBy = {database::orderBy(&SectionEffort::sectionId),
                        database::orderBy(&SectionEffort::durationSeconds)}};
}

} // namespace

QColor sectionColor(std::size_t position)
{
    // The remainder keeps the index in range for any position: position 7 gives index 1, the
    // second colour.
    return QColor::fromRgba(sectionPalette[position % sectionPalette.size()]);
}

QString formatSectionDuration(std::optional<std::int64_t> seconds)
{
    if (!seconds || *seconds <= 0) {
        return QStringLiteral("-");
    }
    return minutesAndSeconds(*seconds);
}

QString formatSectionPace(std::optional<double> secondsPerKm)
{
    // The negated comparison also catches NaN, for which every ordering test is false. Infinity
    // passes it and needs the separate check, since it can't be rounded to an integer.
    if (!secondsPerKm || !(*secondsPerKm > 0.0) || !std::isfinite(*secondsPerKm)) {
        return QStringLiteral("-");
    }
    // Rounding comes before the split into minutes and seconds, so 299.6 reads "5:00/km" and never
    // "4:60/km".
    return minutesAndSeconds(std::llround(*secondsPerKm)) + QStringLiteral("/km");
}

std::vector<SectionEffortRow> sectionEffortRows(const MatchedRoute &matched)
{
    std::vector<SectionEffortRow> rows;
    for (std::size_t i = 0; i < matched.sections.size(); ++i) {
        const auto &section = matched.sections[i];
        const auto found = matched.efforts.find(section.id);
        if (found == matched.efforts.end()) {
            continue;
        }
        const database::SectionEffort &effort = found->second;
        // The colour follows the section's index, not the row's. If only sections 0 and 2 have
        // efforts, the two rows take the first and third colours.
        rows.push_back({sectionColor(i),
                        section.name,
                        formatSectionDuration(effort.durationSeconds),
                        formatSectionPace(effort.paceAverage),
                        effort.hrAverage
                            ? QString::number(*effort.hrAverage) + QStringLiteral(" bpm")
                            : QString()});
    }
    return rows;
}

std::vector<training_map::SessionSectionOverlay> sectionOverlays(const MatchedRoute &matched)
{
    std::vector<training_map::SessionSectionOverlay> overlays;
    for (std::size_t i = 0; i < matched.sections.size(); ++i) {
        const auto found = matched.efforts.find(matched.sections[i].id);
        // The end() test must stay first, as the others read through the iterator. A section
        // without both times can still have a row in the table.
        if (found == matched.efforts.end() || !found->second.startTime || !found->second.endTime) {
            continue;
        }
        overlays.push_back({*found->second.startTime, *found->second.endTime, sectionColor(i)});
    }
    return overlays;
}

// Id and list are taken by value so that they live in the coroutine frame across the suspension.
// The database is only referenced and has to outlive the task.
QCoro::Task<std::map<QString, database::SectionEffort>> fastestSectionEfforts(
    database::TavroloDatabase &database, QString sessionId, std::vector<QString> sectionIds)
{
    using database::SectionEffort;
    const std::vector<SectionEffort> rows = co_await database.select(
        database::SectionEffortsTable{}, effortsOfSession(sessionId, sectionIds));
    std::map<QString, SectionEffort> fastest;
    // Durations of none, 90 and 120 for one section arrive in that order: the first is kept, 90
    // replaces it and 120 is ignored. If none is timed, the first row stays.
    for (const SectionEffort &row : rows) {
        const auto kept = fastest.find(row.sectionId);
        if (kept == fastest.end()) {
            fastest.emplace(row.sectionId, row);
        } else if (!kept->second.durationSeconds && row.durationSeconds) {
            // SQLite sorts NULL first: a timed effort beats one without a duration.
            kept->second = row;
        }
    }
    co_return fastest;
}

// The shared pointer held by value keeps the database alive until the coroutine ends, even if the
// page goes away. The page is checked again after each wait, because it can vanish during any of
// them.
QCoro::Task<void> loadMatchedRoute(std::shared_ptr<database::TavroloDatabase> database,
                                   QString sessionId,
                                   QPointer<QObject> page,
                                   std::function<void(MatchedRoute)> store)
{
    const auto match = co_await routes::getMatchForSession(*database, sessionId);
    if (!page) {
        co_return;
    }
    if (!match) {
        store({});
        co_return;
    }
    auto route = co_await routes::getSavedRouteById(*database, match->routeId);
    if (!page || !route) {
        co_return;
    }
    MatchedRoute matched{std::move(route), {}, {}};
    matched.sections = co_await routes::getSectionsForRoute(*database, match->routeId);
    if (!page) {
        co_return;
    }
    // Without sections there are no ids to look up, so the query is skipped and the route is
    // stored with no efforts.
    if (!matched.sections.empty()) {
        std::vector<QString> ids;
        for (const auto &section : matched.sections) {
            ids.push_back(section.id);
        }
        matched.efforts = co_await fastestSectionEfforts(*database, sessionId, std::move(ids));
        if (!page) {
            co_return;
        }
    }
    // Nothing suspends between the last page check and this call.
    store(std::move(matched));
}

} // namespace tavrolo::training_details_view
