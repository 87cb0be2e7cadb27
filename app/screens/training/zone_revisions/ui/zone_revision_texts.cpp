/*
 * Turns zone bounds, revision dates, revision periods, sports and zone types into display text,
 * and words the reason why a new revision may not start on a given day. The functions keep no
 * state and build on each other: a range is two formatted bounds, and periods and start problems
 * share one date format, so a change to that format shows in both.
 */
#include "screens/training/zone_revisions/ui/zone_revision_texts.h"

#include <cmath>

namespace tavrolo::zone_revisions {
namespace {

const QString rangeDash = QStringLiteral(" \u2013 ");

} // namespace

QString formatZoneBound(double bound)
{
    // An infinite bound equals its own trunc(), so without isfinite() it would reach the integer
    // cast, which is undefined for it. 120.0 gives "120", 3.5 stays "3.5".
    if (std::isfinite(bound) && bound == std::trunc(bound))
        return QString::number(static_cast<long long>(bound));
    return QString::number(bound, 'f', 1);
}

QString formatZoneRange(const ZoneDefinition &zone)
{
    return formatZoneBound(zone.lowerBound) + rangeDash + formatZoneBound(zone.upperBound);
}

QString formatRevisionDate(const common::DateTime &date)
{
    // Converted to local time before the day is taken: 23:30 UTC already belongs to the next day
    // two hours east.
    return date.toLocal().date().toString(QStringLiteral("yyyy-MM-dd"));
}

QString revisionPeriod(const ZoneRevision &revision)
{
    const QString start = formatRevisionDate(revision.startDate);
    if (!revision.endDate)
        return start + QStringLiteral(" \u2013 active");
    return start + rangeDash + formatRevisionDate(*revision.endDate);
}

QString revisionStartProblem(std::span<const ZoneRevision> timeline,
                             const common::DateTime &startDate)
{
    for (const ZoneRevision &revision : timeline) {
        // Only an open revision is compared, and a start equal to its own is refused too.
        if (revision.isOpen() && !startDate.isAfter(revision.startDate))
            return QStringLiteral("The start date must be after %1, the start of the active "
                                  "revision \"%2\".")
                .arg(formatRevisionDate(revision.startDate), revision.name);
    }
    return {};
}

QString sportLabel(SportType sport)
{
    switch (sport) {
    case SportType::Running:
        return QStringLiteral("Running");
    case SportType::Cycling:
        return QStringLiteral("Cycling");
    case SportType::Swimming:
        return QStringLiteral("Swimming");
    case SportType::Other:
        // Leaves the switch for the return below, which also covers a value outside the
        // enumerators.
        break;
    }
    return QStringLiteral("Other");
}

QString zoneTypeLabel(ZoneType type)
{
    switch (type) {
    case ZoneType::HeartRate:
        return QStringLiteral("Heart rate");
    case ZoneType::Power:
        return QStringLiteral("Power");
    case ZoneType::Pace:
        return QStringLiteral("Pace");
    case ZoneType::Cadence:
        break;
    }
    return QStringLiteral("Cadence");
}

} // namespace tavrolo::zone_revisions
