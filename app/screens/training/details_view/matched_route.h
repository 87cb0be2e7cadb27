#pragma once

#include "data/database/database_fwd.h"
#include "data/database/route_sections_table.h"
#include "data/database/saved_routes_table.h"
#include "data/database/section_efforts_table.h"
#include "screens/training/map/session_map_track.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::training_details_view {

/// The saved route a session was matched to, its sections in sort order and the session's
/// fastest effort on each section that has one.
struct MatchedRoute
{
    std::optional<database::SavedRoute> route;
    std::vector<database::RouteSection> sections;
    std::map<QString, database::SectionEffort> efforts;

    bool operator==(const MatchedRoute &) const = default;
};

/// A section's colour by its place in the sort order; the palette repeats after six.
[[nodiscard]] QColor sectionColor(std::size_t position);

/// Whole minutes, ":" and two-digit seconds without an upper limit (3725 s is "62:05"); "-" for
/// none or 0 and below.
[[nodiscard]] QString formatSectionDuration(std::optional<std::int64_t> seconds);

/// "m:ss/km" of the pace rounded to whole seconds; "-" for none, NaN or 0 and below.
[[nodiscard]] QString formatSectionPace(std::optional<double> secondsPerKm);

/// One row of the efforts box.
struct SectionEffortRow
{
    QColor color;
    QString name;
    QString duration;
    QString pace;
    /// "152 bpm", empty without a heart rate.
    QString heartRate;

    bool operator==(const SectionEffortRow &) const = default;
};

/// The rows of the sections that have an effort, in sort order.
[[nodiscard]] std::vector<SectionEffortRow> sectionEffortRows(const MatchedRoute &matched);

/// The spans of the efforts with both a start and an end time, in the colours of their sections.
[[nodiscard]] std::vector<training_map::SessionSectionOverlay>
sectionOverlays(const MatchedRoute &matched);

/// Of each section's efforts by the session, the shortest; an effort without a duration only
/// when the section has no timed one. One select with the section ids bound.
QCoro::Task<std::map<QString, database::SectionEffort>> fastestSectionEfforts(
    database::TavroloDatabase &database, QString sessionId, std::vector<QString> sectionIds);

/// Reads the session's match, its route, the route's sections and the efforts, and hands the
/// result to `store` once, while `page` is alive. No match stores an empty state; a match whose
/// route is gone stores nothing. Read errors reach the caller.
QCoro::Task<void> loadMatchedRoute(std::shared_ptr<database::TavroloDatabase> database,
                                   QString sessionId,
                                   QPointer<QObject> page,
                                   std::function<void(MatchedRoute)> store);

} // namespace tavrolo::training_details_view
