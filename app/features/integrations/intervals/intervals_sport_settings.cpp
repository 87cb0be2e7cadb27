/*
 * Turns the service's sport-settings records into zone lists and merges them into an athlete's
 * loaded settings. A table ties JSON keys to record fields, and fromJson walks it with one reader,
 * which leaves out what it cannot use and reports it to the caller's optional warning list. The
 * mappers convert the limits of each kind and pass them to one shared template that builds
 * adjoining zones. The merge starts from the loaded values, lets the records overwrite them in
 * list order and returns a changed copy.
 */
#include "features/integrations/intervals/intervals_sport_settings.h"

#include "common/json_member.h"

#include <array>
#include <cmath>
#include <limits>
#include <variant>

namespace tavrolo::intervals {

namespace {

using S = IntervalsSportSettings;
using SportMember = std::variant<std::optional<QStringList> S::*,
                                 std::optional<std::vector<std::int64_t>> S::*,
                                 std::optional<std::vector<double>> S::*,
                                 std::optional<std::int64_t> S::*>;

// Ties one JSON key to the field it fills. The member pointer's type also picks the reader in
// fromJson, so a new field needs only a row in the table, as long as its type is one of the
// variant's four.
struct SportRule
{
    const char *key;
    SportMember member;
};

// clang-format off
const std::array<SportRule, 9> kSportFields{{
    {"types", &S::types},
    {"power_zones", &S::powerZones},
    {"power_zone_names", &S::powerZoneNames},
    {"hr_zones", &S::hrZones},
    {"hr_zone_names", &S::hrZoneNames},
    {"pace_zones", &S::paceZones},
    {"pace_zone_names", &S::paceZoneNames},
    {"ftp", &S::ftp},
    {"max_hr", &S::maxHr},
}};
// clang-format on

constexpr double kKilometresPerMile = 1.609344;

// Reads the values of one fromJson call and sends what it cannot use to ignore(). The warning list
// is borrowed and may be null; when given, it must outlive the reader.
class SportReader
{
public:
    explicit SportReader(QStringList *warnings)
        : m_warnings(warnings)
    {}

    void ignore(const char *key, const IntervalsObject &value, const char *expected)
    {
        // The three texts go into a single arg() call, which fills all markers in one pass, so a
        // "%2" inside the dumped value stays plain text.
        if (m_warnings)
            *m_warnings << QStringLiteral("Ignoring sport setting \"%1\": %2 is not %3")
                               .arg(QString::fromLatin1(key),
                                    QString::fromStdString(value.dump()),
                                    QString::fromLatin1(expected));
    }

    // A whole number, or a real rounded to the nearest one.
    std::optional<std::int64_t> whole(const char *key, const IntervalsObject &value)
    {
        // The JSON library counts unsigned numbers as integers too, so these are checked against
        // the signed maximum first. A value of 2^63 or more passes none of the three tests and
        // ends in ignore() instead of wrapping to a negative number.
        if (value.is_number_unsigned()
            && value.get<std::uint64_t>()
                   <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return static_cast<std::int64_t>(value.get<std::uint64_t>());
        if (value.is_number_integer() && !value.is_number_unsigned())
            return value.get<std::int64_t>();
        // The bound lies well inside the signed 64-bit range (about 9.2e18), so the result of
        // llround fits. Halves go away from zero: -2.5 gives -3.
        if (value.is_number_float() && std::isfinite(value.get<double>())
            && std::fabs(value.get<double>()) < 4.6e18)
            return std::llround(value.get<double>());
        ignore(key, value, "a number");
        return std::nullopt;
    }

    std::optional<double> real(const char *key, const IntervalsObject &value)
    {
        if (value.is_number())
            return value.get<double>();
        ignore(key, value, "a number");
        return std::nullopt;
    }

    // Reads a list element by element. readOne reports its own rejects, so nothing is added here:
    // [140, "x", 160] gives 140 and 160 with one warning. A list without a usable element comes
    // back present but empty, unlike a value that is no list, which comes back absent.
    template<typename T, typename ReadOne>
    std::optional<std::vector<T>>
    list(const char *key, const IntervalsObject &value, ReadOne readOne)
    {
        if (!value.is_array()) {
            ignore(key, value, "a list");
            return std::nullopt;
        }
        std::vector<T> items;
        for (const IntervalsObject &element : value) {
            if (auto item = readOne(element))
                items.push_back(*item);
        }
        return items;
    }

    // Names keep their places: one that is no text reads as empty and the zone gets its number.
    std::optional<QStringList> texts(const char *key, const IntervalsObject &value, bool keepPlaces)
    {
        if (!value.is_array()) {
            ignore(key, value, "a list");
            return std::nullopt;
        }
        QStringList items;
        for (const IntervalsObject &element : value) {
            if (element.is_string()) {
                items << QString::fromStdString(element.get<std::string>());
                continue;
            }
            ignore(key, element, "a text");
            // With keepPlaces, ["Easy", 7, "Hard"] becomes "Easy", "", "Hard", so "Hard" still
            // meets the third zone; without it the result has just two entries.
            if (keepPlaces)
                items << QString();
        }
        return items;
    }

private:
    QStringList *m_warnings;
};

// Pairs each limit with the next one, in the order given and without sorting. Limits 100, 120, 140
// with the single name "Easy" give "Easy" from 100 to 120 and "Zone 2" from 120 to 140.
template<typename Zone, typename Bound>
std::vector<Zone> zonesFromLimits(const std::optional<std::vector<Bound>> &limits,
                                  const std::optional<QStringList> &names,
                                  std::uint32_t color)
{
    std::vector<Zone> zones;
    // A single limit has no partner. The merge reads the empty result as nothing to take over and
    // keeps the zones it has.
    if (!limits || limits->size() < 2)
        return zones;
    for (std::size_t index = 0; index + 1 < limits->size(); ++index) {
        Zone zone;
        // The names list may be shorter than the zones, so the size test has to come before at(),
        // which needs a valid index.
        const bool named = names && static_cast<qsizetype>(index) < names->size()
                           && !names->at(static_cast<qsizetype>(index)).isEmpty();
        zone.name = named ? names->at(static_cast<qsizetype>(index))
                          : QStringLiteral("Zone %1").arg(index + 1);
        zone.lowerBound = (*limits)[index];
        zone.upperBound = (*limits)[index + 1];
        zone.color = color;
        zones.push_back(std::move(zone));
    }
    return zones;
}

// Tells whether a record counts for at least one of the named sports. A record without types, or
// with an empty list, counts for every sport, so it can feed both the cycling and the running part
// of the merge. The comparison is case-sensitive.
bool appliesToTypes(const IntervalsSportSettings &record, std::initializer_list<const char *> names)
{
    if (!record.types || record.types->isEmpty())
        return true;
    for (const char *name : names) {
        if (record.types->contains(QString::fromLatin1(name)))
            return true;
    }
    return false;
}

} // namespace

IntervalsSportSettings IntervalsSportSettings::fromJson(const IntervalsObject &map,
                                                        QStringList *warnings)
{
    IntervalsSportSettings record;
    SportReader reader(warnings);
    // Anything but an object gives a record with every field absent, which changes nothing in a
    // merge.
    if (!map.is_object()) {
        reader.ignore("sport settings", map, "an object");
        return record;
    }
    for (const SportRule &rule : kSportFields) {
        const auto *found = common::presentJsonMember(map, rule.key);
        if (!found)
            continue;
        const IntervalsObject &value = *found;
        const char *key = rule.key;
        std::visit(
            [&](auto member) {
                using M = decltype(member);
                // Types are only searched for a name, so a bad entry may drop out. The name lists
                // are matched to zones by index and have to keep their places.
                if constexpr (std::is_same_v<M, std::optional<QStringList> S::*>) {
                    record.*member = reader.texts(key, value, member != &S::types);
                } else if constexpr (std::is_same_v<
                                         M,
                                         std::optional<std::vector<std::int64_t>> S::*>) {
                    record.*member = reader.list<std::int64_t>(
                        key, value, [&](const IntervalsObject &e) { return reader.whole(key, e); });
                } else if constexpr (std::is_same_v<M, std::optional<std::vector<double>> S::*>) {
                    record.*member = reader.list<double>(
                        key, value, [&](const IntervalsObject &e) { return reader.real(key, e); });
                } else {
                    // Takes the single whole numbers, FTP and maximum heart rate. Another
                    // alternative in the variant would also land here unless it gets a branch of
                    // its own.
                    record.*member = reader.whole(key, value);
                }
            },
            rule.member);
    }
    return record;
}

namespace IntervalsZoneMapper {

std::vector<settings::HeartRateZone> mapHeartRateZones(const IntervalsSportSettings &settings)
{
    return zonesFromLimits<settings::HeartRateZone>(
        settings.hrZones, settings.hrZoneNames, settings::heartRateZoneColor);
}

// Turns speed percentages into paces by dividing the threshold pace by them. At 300 s/km and miles
// the threshold is 5 * 1.609344 = 8.04672 minutes, and 80 % of it is 10.0584. Rising percentages
// give falling minutes, so limits of 80 and 100 make a zone whose lower bound is the larger
// number.
std::vector<settings::PaceZone> mapPaceZones(const IntervalsSportSettings &settings,
                                             std::int64_t thresholdSecondsPerKm,
                                             settings::SpeedUnit unit,
                                             QStringList *warnings)
{
    if (!settings.paceZones)
        return {};
    // A percentage of the threshold pace is a percentage of its speed: 80 % is slower.
    const double thresholdMinutes =
        static_cast<double>(thresholdSecondsPerKm) / 60.0
        * (unit == settings::SpeedUnit::miles ? kKilometresPerMile : 1.0);
    std::vector<double> paces;
    for (const double percent : *settings.paceZones) {
        // Zero would divide by zero, and a negative percentage would give a negative pace.
        if (percent > 0.0)
            paces.push_back(thresholdMinutes * 100.0 / percent);
        else if (warnings)
            *warnings << QStringLiteral("Ignoring pace zone limit %1: not above 0 %").arg(percent);
    }
    return zonesFromLimits<settings::PaceZone>(
        std::optional(paces), settings.paceZoneNames, settings::paceZoneColor);
}

// Widens the whole limits to doubles first. An absent list stays absent and so gives no zones.
std::vector<settings::PowerZone> mapPowerZones(const IntervalsSportSettings &settings)
{
    std::optional<std::vector<double>> limits;
    if (settings.powerZones)
        limits.emplace(settings.powerZones->begin(), settings.powerZones->end());
    return zonesFromLimits<settings::PowerZone>(
        limits, settings.powerZoneNames, settings::powerZoneColor);
}

} // namespace IntervalsZoneMapper

settings::AthleteSettings
mergeIntervalsSportSettings(const settings::AthleteSettings &loaded,
                            const std::vector<IntervalsSportSettings> &list,
                            QStringList *warnings)
{
    // Filled with the loaded values, so a field that no record overwrites goes back in as it was.
    settings::AthleteSettings::Changes changes{.heartRateZones = loaded.heartRateZones,
                                               .paceZones = loaded.paceZones,
                                               .powerZones = loaded.powerZones,
                                               .maxHeartRate = loaded.maxHeartRate,
                                               .ftp = loaded.ftp};
    bool heartRateTaken = false;
    bool paceSkipped = false;
    for (const IntervalsSportSettings &record : list) {
        // Zones and FTP are taken separately: a later record with only an FTP replaces that number
        // and leaves the zones of an earlier record in place.
        if (appliesToTypes(record, {"Ride", "VirtualRide"})) {
            if (auto power = IntervalsZoneMapper::mapPowerZones(record); !power.empty())
                changes.powerZones = std::move(power);
            if (record.ftp)
                changes.ftp = *record.ftp;
        }
        // Fewer than two limits cannot make a zone, so such a record neither replaces the pace
        // zones nor causes the warning about a missing threshold.
        if (appliesToTypes(record, {"Run"}) && record.paceZones && record.paceZones->size() >= 2) {
            // Every pace is scaled from the threshold, so a threshold of zero would turn all of
            // them into zero.
            if (loaded.ftpa && *loaded.ftpa > 0) {
                if (auto pace = IntervalsZoneMapper::mapPaceZones(
                        record, *loaded.ftpa, loaded.speedUnit, warnings);
                    !pace.empty())
                    changes.paceZones = std::move(pace);
            } else {
                // Only noted here, so that several running records lead to one warning after the
                // loop.
                paceSkipped = true;
            }
        }
        // Looks at records of every sport until one yields zones. With maxima 185, 190 and 200,
        // where the second record is the first with zones, the result is the second's zones and
        // 190; the third is not looked at.
        if (!heartRateTaken) {
            if (auto heartRate = IntervalsZoneMapper::mapHeartRateZones(record);
                !heartRate.empty()) {
                changes.heartRateZones = std::move(heartRate);
                heartRateTaken = true;
            }
            if (record.maxHr)
                changes.maxHeartRate = *record.maxHr;
        }
    }
    if (paceSkipped && warnings)
        *warnings << QStringLiteral(
            "Pace zones not synced: set a threshold pace to convert the service's percentages");
    return loaded.copyWith(changes);
}

} // namespace tavrolo::intervals
