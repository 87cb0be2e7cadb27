/*
 * Prepares zone data for the bar list. The factories bring power, pace and heart-rate zones into
 * one common zone type, tagged with its kind, and zoneGraphRows turns that into rows with labels,
 * times and shares. Times are found by zone name, so the names in the time map must match those of
 * the zones exactly. Label text depends on the kind, and for pace also on the neighbouring zones,
 * which is why the whole zone list and an index are passed along.
 */
#include "screens/training/charts/zone_graph_rows.h"

#include "screens/training/charts/compact_zone_duration.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace tavrolo::training_charts {

namespace {

// Adjacent pace zones are often stored a few hundredths apart; closer than this they touch.
constexpr double paceGapTolerance = 0.1;
// Counts UTF-16 units and includes the ellipsis.
constexpr qsizetype axisNameLimit = 16;

// Works for each settings type that has a name and two bounds. The bounds become doubles so that
// whole-number and fractional zones share one type, and the order is kept.
template<typename Zone>
std::vector<ZoneGraphZone> graphZones(ZoneGraphKind kind, std::span<const Zone> zones)
{
    std::vector<ZoneGraphZone> out;
    out.reserve(zones.size());
    for (const Zone &zone : zones) {
        out.push_back({.kind = kind,
                       .name = zone.name,
                       .lowerBound = static_cast<double>(zone.lowerBound),
                       .upperBound = static_cast<double>(zone.upperBound)});
    }
    return out;
}

QString wholeNumber(double value)
{
    return QString::number(std::llround(value));
}

// Rounds to whole seconds before splitting off the minutes, so the seconds part can't reach 60:
// 4.999 minutes is 299.94 s, rounds to 300 and reads 5:00, not 4:60. Seconds are padded to two
// digits.
QString paceText(double minutes)
{
    const long long seconds = std::llround(minutes * 60.0);
    return QString::number(seconds / 60) + u':'
           + QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// Compares the smaller bound of each pace zone, as fewer minutes per distance is faster. Zones of
// other kinds are ignored, and zones that tie for the smallest bound all count as fastest.
bool isFastestPaceZone(const ZoneGraphZone &zone, std::span<const ZoneGraphZone> zones)
{
    const double smaller = std::min(zone.lowerBound, zone.upperBound);
    return std::ranges::all_of(zones, [smaller](const ZoneGraphZone &other) {
        return other.kind != ZoneGraphKind::Pace
               || smaller <= std::min(other.lowerBound, other.upperBound);
    });
}

QString paceRangeLine(const ZoneGraphZone &zone,
                      std::size_t zoneIndex,
                      std::span<const ZoneGraphZone> zones,
                      bool useMiles)
{
    const double hi = std::max(zone.lowerBound, zone.upperBound);
    double lo = std::min(zone.lowerBound, zone.upperBound);
    for (std::size_t i = 0; i < zones.size(); ++i) {
        if (i == zoneIndex || zones[i].kind != ZoneGraphKind::Pace) {
            continue;
        }
        const double otherHi = std::max(zones[i].lowerBound, zones[i].upperBound);
        if (std::abs(otherHi - lo) <= paceGapTolerance) {
            lo = otherHi;
            break;
        }
    }
    const QString unit = useMiles ? QStringLiteral("/mi") : QStringLiteral("/km");
    // The fastest zone has no meaningful lower limit, so only its slower bound is shown: 4.00 to
    // 4.50 reads "< 4:30 /km". The test uses the stored bounds, not the adjusted one.
    if (isFastestPaceZone(zone, zones)) {
        return QStringLiteral("< ") + paceText(hi) + u' ' + unit;
    }
    return paceText(lo) + u'\u2013' + paceText(hi) + u' ' + unit;
}

std::int64_t zoneWholeSeconds(common::Microseconds duration)
{
    return std::chrono::duration_cast<std::chrono::seconds>(duration).count();
}

// Both times are cut to whole seconds before dividing: 90.9 s of 300.5 s is 90 / 300, or 30
// percent. A total under one second counts as zero and gives 0 instead of a division by zero.
double sharePercent(common::Microseconds time, common::Microseconds total)
{
    const std::int64_t totalSeconds = zoneWholeSeconds(total);
    if (totalSeconds == 0) {
        return 0.0;
    }
    return static_cast<double>(zoneWholeSeconds(time)) / static_cast<double>(totalSeconds) * 100.0;
}

// Puts the range on the first line and the shortened name below it, such as "140-160" over
// "Tempo". A blank name leaves just the range, without an empty second line.
QString axisLabel(const ZoneGraphZone &zone,
                  std::size_t zoneIndex,
                  std::span<const ZoneGraphZone> zones,
                  bool useMiles)
{
    const QString range = zoneRangeLine(zone, zoneIndex, zones, useMiles);
    if (range.isEmpty()) {
        return zoneFullLabel(zone);
    }
    const QString shortName = truncateZoneAxisName(zone.name);
    return shortName.isEmpty() ? range : range + u'\n' + shortName;
}

} // namespace

ZoneGraphData ZoneGraphData::power(common::Microseconds totalDuration,
                                   std::span<const settings::PowerZone> zones,
                                   training::ZoneMap<common::Microseconds> timeMap)
{
    return {.zoneDurations = std::move(timeMap),
            .totalDuration = totalDuration,
            .zones = graphZones(ZoneGraphKind::Power, zones)};
}

ZoneGraphData ZoneGraphData::pace(common::Microseconds totalDuration,
                                  bool useMiles,
                                  training::ZoneMap<common::Microseconds> timeMap,
                                  std::span<const settings::PaceZone> zones)
{
    return {.zoneDurations = std::move(timeMap),
            .totalDuration = totalDuration,
            .zones = graphZones(ZoneGraphKind::Pace, zones),
            .useMiles = useMiles};
}

ZoneGraphData ZoneGraphData::heartRate(common::Microseconds totalDuration,
                                       training::ZoneMap<common::Microseconds> timeMap,
                                       std::span<const settings::HeartRateZone> zones)
{
    return {.zoneDurations = std::move(timeMap),
            .totalDuration = totalDuration,
            .zones = graphZones(ZoneGraphKind::HeartRate, zones)};
}

// Adds up the time spent in zones and falls back to the session length when the sum is not
// positive, so a map that is empty or holds only zeros still yields a usable total.
common::Microseconds measuredZoneTime(const training::ZoneMap<common::Microseconds> &timeMap,
                                      common::Microseconds sessionDuration)
{
    common::Microseconds total{0};
    for (const auto &entry : timeMap.entries()) {
        total += entry.second;
    }
    return total > common::Microseconds{0} ? total : sessionDuration;
}

// Pairs zones and seconds by position and stops at the shorter list, so both must be in the same
// order. Surplus zones get no entry, and zoneGraphRows later reads such a gap as zero time.
training::ZoneMap<common::Microseconds> powerZoneTimeMap(std::span<const settings::PowerZone> zones,
                                                         std::span<const std::int64_t> seconds)
{
    std::vector<training::ZoneMap<common::Microseconds>::Entry> entries;
    for (std::size_t i = 0; i < zones.size() && i < seconds.size(); ++i) {
        entries.emplace_back(zones[i].name, std::chrono::seconds(seconds[i]));
    }
    return training::ZoneMap<common::Microseconds>(std::move(entries));
}

// Gives the untruncated name with its bounds as stored. Pace appears here in decimal minutes, so
// 4.5 stays "4.5" although the axis label writes it as 4:30.
QString zoneFullLabel(const ZoneGraphZone &zone)
{
    switch (zone.kind) {
    case ZoneGraphKind::Power:
        // The bounds are stored in percent of the FTP.
        return zone.name + QStringLiteral(" (") + wholeNumber(zone.lowerBound) + u'-'
               + wholeNumber(zone.upperBound) + QStringLiteral("%)");
    case ZoneGraphKind::Pace:
        return zone.name + QStringLiteral(" (") + QString::number(zone.lowerBound, 'f', 1) + u'-'
               + QString::number(zone.upperBound, 'f', 1) + u')';
    case ZoneGraphKind::HeartRate:
        return zone.name + QStringLiteral(" (") + wholeNumber(zone.lowerBound) + u'-'
               + wholeNumber(zone.upperBound) + u')';
    }
    return zone.name;
}

// Trims first so that outer blanks don't use up the limit. A name of 16 units stays whole, while
// one of 17 keeps 15 and gains the ellipsis, which makes 16 again.
QString truncateZoneAxisName(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.size() > axisNameLimit) {
        return trimmed.left(axisNameLimit - 1) + u'\u2026';
    }
    return trimmed;
}

QString zoneRangeLine(const ZoneGraphZone &zone,
                      std::size_t zoneIndex,
                      std::span<const ZoneGraphZone> zones,
                      bool useMiles)
{
    switch (zone.kind) {
    case ZoneGraphKind::HeartRate:
    case ZoneGraphKind::Power:
        return wholeNumber(zone.lowerBound) + u'-' + wholeNumber(zone.upperBound);
    case ZoneGraphKind::Pace:
        return paceRangeLine(zone, zoneIndex, zones, useMiles);
    }
    return {};
}

// Builds one row per zone, in zone order; reversing them for display is left to the bar list. The
// index goes to the label code so that a pace zone can skip itself when it looks for a neighbour.
std::vector<query_widgets::TavroloBarRow> zoneGraphRows(const ZoneGraphData &data, bool dark)
{
    const QColor color = dark ? QColor(255, 255, 255) : QColor(0, 0, 0, 221);
    std::vector<query_widgets::TavroloBarRow> rows;
    rows.reserve(data.zones.size());
    for (std::size_t i = 0; i < data.zones.size(); ++i) {
        const ZoneGraphZone &zone = data.zones[i];
        // A zone without an entry in the map still gets a row, with zero time.
        const common::Microseconds time =
            data.zoneDurations.value(zone.name).value_or(common::Microseconds{});
        const double share = sharePercent(time, data.totalDuration);
        const QString timeText = compactZoneDuration(time);
        const QString shareText = QString::number(std::llround(share)) + u'%';
        rows.push_back({.label = axisLabel(zone, i, data.zones, data.useMiles),
                        .value = timeText,
                        .valueSuffix = shareText,
                        .fraction = share / 100.0,
                        .color = color,
                        .hoverTitle = zoneFullLabel(zone),
                        .hoverDetail = timeText + QStringLiteral(" \u00b7 ") + shareText});
    }
    return rows;
}

} // namespace tavrolo::training_charts
