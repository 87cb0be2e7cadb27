/*
 * Turns a route's points, sections, efforts and plans into the numbers, colours and texts that
 * describe them. The functions keep no state between calls: they read their arguments and return
 * new values. Sections are tied to the route by indexes into its point list, so those functions
 * that take both need the points the indexes were made for. Distances are held in metres and
 * become km for the elevation bands, while the nearest-point search takes km and converts back.
 * Missing distances, elevations and times stay optional through the calculations.
 */
#include "screens/routes/ui/route_detail_rules.h"

#include "l10n/l10n.h"
#include "screens/routes/ui/my_routes_rules.h"
#include "screens/training/charts/session_chart_texts.h"

#include <QDate>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>

namespace tavrolo::routes {

namespace {

using samplestore::RoutePoint;

// Opaque colours as alpha, red, green, blue; the array's size sets where the colours start to
// repeat.
constexpr std::array<QRgb, 6> palette{
    0xFFF97316, 0xFF06B6D4, 0xFFA855F7, 0xFFEAB308, 0xFF22C55E, 0xFFEC4899};

// The index is tested while still signed, so a negative one can't turn into a huge unsigned
// position. A point at 2400 m gives 2.4.
double kmAt(const std::vector<RoutePoint> &points, std::int64_t index)
{
    if (index < 0 || index >= static_cast<std::int64_t>(points.size()))
        return 0.0;
    return points[static_cast<std::size_t>(index)].distanceFromStart.value_or(0.0) / 1000.0;
}

// Spaces around the number are accepted; empty text, other characters or a value too large for an
// int give none. Base 10 is fixed, so "010" reads as 10.
std::optional<int> wholeNumber(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional(value) : std::nullopt;
}

} // namespace

SectionStats sectionStats(const std::vector<database::SectionEffort> &efforts)
{
    if (efforts.empty())
        return {};
    SectionStats stats;
    stats.attempts = static_cast<int>(efforts.size());
    // Takes the first effort as the best without comparing, so the list must come sorted fastest
    // first.
    stats.best = training_charts::formatMinutesSeconds(efforts.front().durationSeconds);
    std::int64_t total = 0;
    int timed = 0;
    for (const auto &effort : efforts) {
        if (effort.durationSeconds) {
            total += *effort.durationSeconds;
            ++timed;
        }
    }
    // Only efforts with a time make the average: an untimed one is no time of 0.
    if (timed > 0)
        stats.average =
            training_charts::formatMinutesSeconds(std::llround(static_cast<double>(total) / timed));
    return stats;
}

// Position 6 wraps round to the first colour. The overlays and the bands both pick by list
// position, so a section has the same colour in both as long as they get the sections in the same
// order.
QColor sectionPaletteColor(std::size_t position)
{
    return QColor::fromRgba(palette[position % palette.size()]);
}

std::vector<QColor> sectionPalette(std::size_t sectionCount)
{
    std::vector<QColor> colors;
    for (std::size_t i = 0; i < sectionCount; ++i)
        colors.push_back(sectionPaletteColor(i));
    return colors;
}

std::vector<SectionOverlay> sectionOverlays(const std::vector<database::RouteSection> &sections)
{
    std::vector<SectionOverlay> overlays;
    for (std::size_t i = 0; i < sections.size(); ++i)
        overlays.push_back({sectionPaletteColor(i),
                            static_cast<int>(sections[i].startIndex),
                            static_cast<int>(sections[i].endIndex)});
    return overlays;
}

std::vector<ElevationSectionBand>
sectionElevationBands(const std::vector<database::RouteSection> &sections,
                      const std::vector<RoutePoint> &points)
{
    std::vector<ElevationSectionBand> bands;
    for (std::size_t i = 0; i < sections.size(); ++i)
        bands.push_back({kmAt(points, sections[i].startIndex),
                         kmAt(points, sections[i].endIndex),
                         sectionPaletteColor(i)});
    return bands;
}

int nearestPointIndexForDistanceKm(const std::vector<RoutePoint> &points, double km)
{
    if (points.empty())
        return 0;
    const double target = km * 1000.0;
    const bool allKnown = std::all_of(points.begin(), points.end(), [](const RoutePoint &point) {
        return point.distanceFromStart.has_value();
    });
    // With gaps in the distances a binary search isn't possible, so every point that has one is
    // compared. The strict comparison keeps the earlier point on a tie, and 0 is returned when no
    // point has a distance.
    if (!allKnown) {
        std::optional<std::size_t> best;
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (!points[i].distanceFromStart)
                continue;
            if (!best
                || std::abs(*points[i].distanceFromStart - target)
                       < std::abs(*points[*best].distanceFromStart - target))
                best = i;
        }
        return best ? static_cast<int>(*best) : 0;
    }
    // Finds the first point at or past the target, which needs distances that never fall along the
    // route. A target beyond the end leaves low on the last point.
    std::size_t low = 0;
    std::size_t high = points.size() - 1;
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        if (*points[mid].distanceFromStart >= target)
            high = mid;
        else
            low = mid + 1;
    }
    // Nothing comes before the first point, and low - 1 would wrap round.
    if (low == 0)
        return 0;
    // The nearest is either this point or the one before. With points at 0, 100 and 200 m and a
    // target of 0.15 km, low is 2, both are 50 m away, and the tie gives index 1.
    const double here = std::abs(*points[low].distanceFromStart - target);
    const double before = std::abs(*points[low - 1].distanceFromStart - target);
    return static_cast<int>(here < before ? low : low - 1);
}

// Descents are not subtracted: 100, 104, 102, 105 gives 4 + 3 = 7. A point without elevation drops
// both pairs it belongs to, so a rise across the gap isn't counted. Indexes outside the points are
// clipped.
double sectionElevationGainBetween(const std::vector<RoutePoint> &points, int start, int end)
{
    double gain = 0.0;
    for (int i = std::max(start, 0); i < end && i + 1 < static_cast<int>(points.size()); ++i) {
        const auto &from = points[static_cast<std::size_t>(i)].elevation;
        const auto &to = points[static_cast<std::size_t>(i) + 1].elevation;
        if (from && to && *to > *from)
            gain += *to - *from;
    }
    return gain;
}

std::optional<database::RouteSection> editedSection(const database::RouteSection &section,
                                                    const QString &name,
                                                    const QString &startText,
                                                    const QString &endText,
                                                    const std::vector<RoutePoint> &points)
{
    const QString trimmed = name.trimmed();
    const auto start = wholeNumber(startText);
    const auto end = wholeNumber(endText);
    // The order matters: both numbers are known to exist before they are read. End below the size
    // and start below end together keep both indexes inside the points, so an empty point list is
    // refused too.
    if (trimmed.isEmpty() || !start || !end || *start < 0 || *end >= static_cast<int>(points.size())
        || *start >= *end)
        return std::nullopt;
    const RoutePoint &from = points[static_cast<std::size_t>(*start)];
    const RoutePoint &to = points[static_cast<std::size_t>(*end)];
    // Starting from a copy keeps the fields that aren't edited; everything that depends on the
    // range is then worked out again from the points.
    database::RouteSection edited = section;
    edited.name = trimmed;
    edited.startIndex = *start;
    edited.endIndex = *end;
    edited.startLat = from.latitude;
    edited.startLon = from.longitude;
    edited.endLat = to.latitude;
    edited.endLon = to.longitude;
    // Points at 1200 m and 3600 m give 2400 m; if either distance is unknown, so is the section's.
    edited.distance = from.distanceFromStart && to.distanceFromStart
                          ? std::optional(*to.distanceFromStart - *from.distanceFromStart)
                          : std::nullopt;
    const double gain = sectionElevationGainBetween(points, *start, *end);
    // A sum of 0 can mean flat ground or missing elevations, so it is stored as no gain.
    edited.elevationGain = gain > 0 ? std::optional(gain) : std::nullopt;
    return edited;
}

QString sectionSummary(const database::RouteSection &section, const SectionStats &stats)
{
    QStringList parts{training_charts::formatSectionDistance(section.distance)};
    if (const QString climb = routeElevationText(section.elevationGain); !climb.isEmpty())
        parts.append(climb);
    if (stats.attempts > 0) {
        if (stats.best)
            parts.append(QStringLiteral("Best: ") + *stats.best);
        if (stats.average)
            parts.append(QStringLiteral("Avg: ") + *stats.average);
        parts.append(QString::number(stats.attempts) + QStringLiteral(" runs"));
    }
    return parts.join(QStringLiteral(" · "));
}

QString formatRouteDate(const common::DateTime &date)
{
    return date.toLocal().date().toString(QStringLiteral("yyyy-MM-dd"));
}

QString routeElevationGainText(std::optional<double> gain)
{
    if (!gain || *gain == 0.0)
        return QStringLiteral("-");
    return QString::number(*gain, 'f', 0) + QStringLiteral(" m");
}

QString routePlanSubtitle(const RoutePlan &plan)
{
    // Calendar days: a plan over a clock change still ends on its last date.
    const QDate start = plan.startDate.toLocal().date();
    // The first day counts as day one: 7 days from 2024-05-01 end on 2024-05-07.
    const QDate end = start.addDays(plan.durationDays - 1);
    return start.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" - ")
           + end.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" · ")
           + QString::number(plan.durationDays) + QStringLiteral("d · ")
           + QString::number(plan.sessionsPerDay) + QStringLiteral("/day · ")
           + routePlanFocusLabel(plan.focus);
}

QString routePlanFocusLabel(RoutePlanFocus focus)
{
    switch (focus) {
    case RoutePlanFocus::Exploration:
        return l10n::L10n::pick(u"Exploration", u"Tutkiminen");
    case RoutePlanFocus::Endurance:
        return l10n::L10n::pick(u"Endurance", u"Kestävyys");
    case RoutePlanFocus::Practice:
        return l10n::L10n::pick(u"Practice", u"Harjoitus");
    }
    // Reached only by a value outside the named ones; the label is then empty.
    return {};
}

bool hasElevationProfile(const std::vector<RoutePoint> &points)
{
    // Both values must be on the same point; one such point is enough, and an empty list gives
    // false.
    return std::any_of(points.begin(), points.end(), [](const RoutePoint &point) {
        return point.elevation && point.distanceFromStart;
    });
}

} // namespace tavrolo::routes
