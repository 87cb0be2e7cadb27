/*
 * Supplies default training zones and converts athlete settings to and from a JSON map, besides
 * copying, comparing and hashing them. AthleteSettings::fromMap reads each key through a typed
 * helper, and zone lists pass through their zone type's own fromMap; toMap runs the same path
 * backwards. A missing or null setting falls back to a default, an empty list or none, while a
 * value of the wrong kind throws AthleteSettingsFormatError. Equality and hash ignore the version
 * fields and the order of session keys, and they have to change together.
 */
#include "features/settings/athlete_settings.h"

#include "common/json_array_of.h"
#include "common/json_member.h"
#include "common/replace_field.h"
#include "core/usecases/versionable.h"
#include "features/settings/internal/hash_combine.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>

namespace tavrolo::settings {

namespace {
using Json = nlohmann::ordered_json;

// These names are the stored form, so renaming one makes settings saved earlier unreadable. Order
// matters too: caseNamed takes the first row as the default, so a map without "speedUnit" reads as
// meters.
constexpr std::array<std::pair<SpeedUnit, std::string_view>, 2> speedUnitNames{{
    {SpeedUnit::meters, "meters"},
    {SpeedUnit::miles, "miles"},
}};

// As above, the first row is what a map without "gender" reads as.
constexpr std::array<std::pair<AthleteGender, std::string_view>, 3> genderNames{{
    {AthleteGender::male, "male"},
    {AthleteGender::female, "female"},
    {AthleteGender::other, "other"},
}};

// A value without a row yields an empty text. toMap would write that out and caseNamed would
// refuse it on the next read, so a new enum case needs its row in the table.
template<typename Enum, std::size_t N>
QString nameIn(const std::array<std::pair<Enum, std::string_view>, N> &names, Enum value)
{
    for (const auto &[candidate, name] : names) {
        if (candidate == value)
            return QString::fromLatin1(name.data(), qsizetype(name.size()));
    }
    return {};
}

[[noreturn]] void fail(const QString &what)
{
    const QString message = QStringLiteral("Athlete settings: ") + what;
    throw AthleteSettingsFormatError(message.toStdString());
}

// Being noreturn, it can stand as the last statement of a function that returns a value, as
// optionalInteger and caseNamed use it.
[[noreturn]] void failKey(const char *key, const char *kind)
{
    fail(QStringLiteral("\"%1\" must be %2").arg(QLatin1String(key), QLatin1String(kind)));
}

// The value under the key; none when missing or null.
const Json *present(const Json &map, const char *key)
{
    const auto *it = common::presentJsonMember(map, key);
    if (!it)
        return nullptr;
    // The pointer refers into the caller's map and is valid only while that map lives unchanged.
    return &*it;
}

// None means missing or null. A real such as 180.0 is refused even though its value is whole,
// because the JSON type decides.
std::optional<std::int64_t> optionalInteger(const Json &map, const char *key)
{
    const Json *value = present(map, key);
    if (!value)
        return std::nullopt;
    // This test has to come first: the JSON library also reports unsigned numbers as integers, and
    // reading one above the signed range directly would wrap it to a negative. 9223372036854775807
    // passes; one more falls through to the error.
    if (value->is_number_unsigned()) {
        const auto number = value->get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return static_cast<std::int64_t>(number);
    } else if (value->is_number_integer()) {
        return value->get<std::int64_t>();
    }
    failKey(key, "a whole number");
}

std::optional<double> optionalReal(const Json &map, const char *key)
{
    const Json *value = present(map, key);
    if (!value)
        return std::nullopt;
    // Whole numbers are accepted here as well, so a stored 70 reads as 70.0.
    if (!value->is_number())
        failKey(key, "a number");
    return value->get<double>();
}

std::optional<QString> optionalText(const Json &map, const char *key)
{
    const Json *value = present(map, key);
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        failKey(key, "a text");
    return QString::fromStdString(value->get<std::string>());
}

// A missing key gives the first case of the table, but an unknown text throws instead of falling
// back. The comparison is case-sensitive: "male" is found, "Male" is an error.
template<typename Enum, std::size_t N>
Enum caseNamed(const Json &map,
               const char *key,
               const std::array<std::pair<Enum, std::string_view>, N> &names)
{
    const std::optional<QString> text = optionalText(map, key);
    if (!text)
        return names.front().first;
    for (const auto &[value, name] : names) {
        if (*text == QLatin1String(name.data(), qsizetype(name.size())))
            return value;
    }
    failKey(key, "a known case name");
}

// ARGB as a whole number; a signed 32-bit value of another writer is the same colour.
std::uint32_t colorOf(const Json &map, std::uint32_t fallback)
{
    const std::optional<std::int64_t> color = optionalInteger(map, "color");
    if (!color)
        return fallback;
    // The comparison runs in 64 bits, so a negative number is not mistaken for a large unsigned
    // one. Anything that does not fit either the signed or the unsigned 32-bit range is refused.
    if (*color < std::numeric_limits<std::int32_t>::min()
        || *color > std::numeric_limits<std::uint32_t>::max())
        failKey("color", "a 32-bit colour");
    // The cast wraps modulo 2^32: -16777216 becomes 4278190080, which is 0xFF000000, opaque black.
    // The positive spelling of the same colour passes unchanged.
    return static_cast<std::uint32_t>(*color);
}

// Both zone readers call this first, so its object check also covers their later lookups. The name
// has no fallback: missing, null or another type throws.
QString zoneName(const Json &map, const char *kind)
{
    if (!map.is_object())
        fail(QStringLiteral("a %1 zone must be a map").arg(QLatin1String(kind)));
    const auto *it = common::jsonMember(map, "name");
    if (!it || !it->is_string())
        fail(QStringLiteral("a %1 zone's \"name\" must be a text").arg(QLatin1String(kind)));
    return QString::fromStdString(it->get<std::string>());
}

// Shared by pace and power zones. Missing bounds become 0.0, whereas a heart-rate zone without a
// bound is an error. The two bounds are not compared with each other; the default metric pace
// zones have the larger number first.
template<typename Zone>
Zone realZoneFromMap(const Json &map, const char *kind, std::uint32_t color)
{
    Zone zone;
    zone.name = zoneName(map, kind);
    zone.lowerBound = optionalReal(map, "lowerBound").value_or(0.0);
    zone.upperBound = optionalReal(map, "upperBound").value_or(0.0);
    zone.color = colorOf(map, color);
    return zone;
}

template<typename Zone>
Json zoneMap(const Zone &zone)
{
    return Json{{"name", zone.name.toStdString()},
                {"lowerBound", zone.lowerBound},
                {"upperBound", zone.upperBound},
                {"color", zone.color}};
}

// The key serves just the error text. One unreadable zone throws and so fails the whole list; bad
// entries are not skipped.
template<typename Zone>
std::vector<Zone> zoneList(const Json &value, const char *key)
{
    if (!value.is_array())
        failKey(key, "a list of zones");
    std::vector<Zone> zones;
    zones.reserve(value.size());
    for (const Json &zone : value)
        zones.push_back(Zone::fromMap(zone));
    return zones;
}

template<typename Zone>
std::vector<Zone> zonesUnder(const Json &map, const char *key)
{
    // A missing list reads as empty. The default zone functions are not consulted, so a caller
    // that wants the defaults has to ask for them.
    const Json *value = present(map, key);
    return value ? zoneList<Zone>(*value, key) : std::vector<Zone>{};
}

template<typename Zone>
ZonesByKey<Zone> zonesByKeyUnder(const Json &map, const char *key)
{
    const Json *value = present(map, key);
    if (!value)
        return {};
    if (!value->is_object())
        failKey(key, "a map of zone lists");
    ZonesByKey<Zone> result;
    for (auto it = value->begin(); it != value->end(); ++it) {
        // Entries are appended in the order of the JSON map. A null list keeps its key with an
        // empty list, which differs from the key being absent when two settings are compared.
        result.emplace_back(QString::fromStdString(it.key()),
                            it->is_null() ? std::vector<Zone>{} : zoneList<Zone>(*it, key));
    }
    return result;
}

template<typename Zone>
Json zoneListMap(const std::vector<Zone> &zones)
{
    return common::jsonArrayOf<Json>(zones, &Zone::toMap);
}

template<typename Zone>
Json zonesByKeyMap(const ZonesByKey<Zone> &zones)
{
    // Starting from an explicit object makes an empty set of keys come out as {} instead of null.
    Json map = Json::object();
    for (const auto &[key, list] : zones)
        map[key.toStdString()] = zoneListMap(list);
    return map;
}

// A linear search that returns the first match. Null means the key is absent, while a pointer to
// an empty vector means it is there without zones. The pointer refers into the given container.
template<typename Zone>
const std::vector<Zone> *zonesOf(const ZonesByKey<Zone> &zones, const QString &key)
{
    for (const auto &[candidate, list] : zones) {
        if (candidate == key)
            return &list;
    }
    return nullptr;
}

// The same keys with equal lists, in any order.
template<typename Zone>
bool sameZonesByKey(const ZonesByKey<Zone> &a, const ZonesByKey<Zone> &b)
{
    // Without the size check, a would equal any b that merely contains all its entries. With it,
    // and with keys that occur once, looking from a to b is enough.
    if (a.size() != b.size())
        return false;
    return std::all_of(a.begin(), a.end(), [&b](const auto &entry) {
        const auto *other = zonesOf(b, entry.first);
        return other && *other == entry.second;
    });
}

template<typename Zone>
std::size_t zonesHash(const std::vector<Zone> &zones)
{
    // The count is the starting seed, and each zone is combined with the hash so far, so the zones
    // are hashed as a sequence.
    std::size_t seed = zones.size();
    for (const Zone &zone : zones) {
        seed =
            internal::combineHashes(seed, zone.name, zone.lowerBound, zone.upperBound, zone.color);
    }
    return seed;
}

// Order does not count, as in equality.
template<typename Zone>
std::size_t zonesByKeyHash(const ZonesByKey<Zone> &zones)
{
    std::size_t seed = zones.size();
    // XOR gives the same result in whatever order the entries come, so keys stored as run, ride or
    // ride, run hash alike. Chaining the seed through combineHashes instead could give equal
    // settings different hashes.
    for (const auto &[key, list] : zones)
        seed ^= internal::combineHashes(key, zonesHash(list));
    return seed;
}

// Overload resolution prefers this plain function to the template below for texts, which need
// converting to UTF-8 std::string first. None is written as null, and present treats null as
// missing, so it reads back as none.
Json optionalJson(const std::optional<QString> &value)
{
    return value ? Json(value->toStdString()) : Json(nullptr);
}

template<typename T>
Json optionalJson(const std::optional<T> &value)
{
    return value ? Json(*value) : Json(nullptr);
}

struct PaceBounds
{
    double lower;
    double upper;
};

// Decimal minutes; per kilometre each zone runs from the larger to the smaller number.
constexpr PaceBounds metricPaceBounds[] = {
    {7.47, 6.07}, {6.08, 5.02}, {5.03, 4.17}, {4.18, 3.44}, {3.45, 0.1}};
// Within a zone the smaller number comes first here, the reverse of the metric table, so code
// using the bounds cannot assume one direction. Neighbouring zones share a bound: 11.25, or 11
// minutes 15 seconds, ends the first zone and closes the second.
constexpr PaceBounds imperialPaceBounds[] = {
    {11.25, 12.83}, {9.67, 11.25}, {8.83, 9.67}, {8.0, 8.83}, {6.42, 8.0}};

struct NamedPowerBounds
{
    const char *name;
    double lower;
    double upper;
};

// The last row overlaps others: 95 lies in both Z4 and SS, and a search for the first match finds
// Z4. The remaining rows step by whole numbers, so 55.5 lies between Z1 and Z2 and in neither.
constexpr NamedPowerBounds powerBounds[] = {
    {"Z1 Active Recovery", 0, 55},
    {"Z2 Endurance", 56, 75},
    {"Z3 Tempo", 76, 90},
    {"Z4 Threshold", 91, 105},
    {"Z5 VO2 Max", 106, 120},
    {"Z6 Anaerobic", 121, 150},
    {"Z7 Neuromuscular", 151, 200},
    {"SS Sweet Spot", 84, 97},
};

// The index counts from zero and the label from one: index 0 gives "Zone 1". It is an overload of
// the reader above, told apart by its arguments.
QString zoneName(std::size_t index)
{
    return QStringLiteral("Zone %1").arg(index + 1);
}

} // namespace

// Fixed numbers, not derived from an athlete's maximum; the top bound equals the 180 that fromMap
// assumes when "maxHeartRate" is missing. No colour is given, so the zone type's own default
// applies.
std::vector<HeartRateZone> defaultHeartRateZones()
{
    return {{zoneName(0), 0, 117},
            {zoneName(1), 118, 135},
            {zoneName(2), 136, 153},
            {zoneName(3), 154, 171},
            {zoneName(4), 172, 180}};
}

std::vector<PaceZone> defaultPaceZones(SpeedUnit unit)
{
    // Both tables must keep the same number of rows. Only then does the conditional yield a
    // reference to an array, which std::size below needs; with different lengths it would decay to
    // a pointer and not compile.
    const auto &bounds = unit == SpeedUnit::miles ? imperialPaceBounds : metricPaceBounds;
    std::vector<PaceZone> zones;
    for (std::size_t i = 0; i < std::size(bounds); ++i)
        zones.push_back({zoneName(i), bounds[i].lower, bounds[i].upper});
    return zones;
}

std::vector<PowerZone> defaultPowerZones()
{
    std::vector<PowerZone> zones;
    for (const NamedPowerBounds &zone : powerBounds)
        zones.push_back({QString::fromLatin1(zone.name), zone.lower, zone.upper});
    return zones;
}

QString speedUnitName(SpeedUnit unit)
{
    return nameIn(speedUnitNames, unit);
}

QString genderName(AthleteGender gender)
{
    return nameIn(genderNames, gender);
}

HeartRateZone HeartRateZone::fromMap(const Json &map)
{
    HeartRateZone zone;
    zone.name = zoneName(map, "heart-rate");
    // Pairing each key with the address of its member lets one check serve both bounds. Both are
    // required and must be whole numbers within the signed 64-bit range.
    for (const auto &[key, bound] :
         {std::pair{"lowerBound", &zone.lowerBound}, std::pair{"upperBound", &zone.upperBound}}) {
        const Json *value = present(map, key);
        if (!value || !value->is_number_integer()
            || (value->is_number_unsigned()
                && value->get<std::uint64_t>()
                       > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())))
            fail(QStringLiteral("a heart-rate zone's \"%1\" must be a whole number")
                     .arg(QLatin1String(key)));
        *bound = value->get<std::int64_t>();
    }
    zone.color = colorOf(map, heartRateZoneColor);
    return zone;
}

Json HeartRateZone::toMap() const
{
    return zoneMap(*this);
}

PaceZone PaceZone::fromMap(const Json &map)
{
    return realZoneFromMap<PaceZone>(map, "pace", paceZoneColor);
}

Json PaceZone::toMap() const
{
    return zoneMap(*this);
}

PowerZone PowerZone::fromMap(const Json &map)
{
    return realZoneFromMap<PowerZone>(map, "power", powerZoneColor);
}

Json PowerZone::toMap() const
{
    return zoneMap(*this);
}

// Builds a local object and returns it at the end, so a throw midway leaves the caller with no
// partly filled settings.
AthleteSettings AthleteSettings::fromMap(const Json &map)
{
    if (!map.is_object())
        fail(QStringLiteral("the settings must be a map"));
    // parseVersion reports failure through its result, not through this module's exception; the
    // next step turns its message into the same error type as all other failures here.
    const common::Result<usecases::VersionFields, QString> version = usecases::parseVersion(map);
    if (!version)
        fail(version.error());
    AthleteSettings settings;
    settings.fileVersion = version->fileVersion;
    settings.updatedAt = version->updatedAt;
    settings.createdAt = version->createdAt;
    settings.heartRateZones = zonesUnder<HeartRateZone>(map, "heartRateZones");
    settings.paceZones = zonesUnder<PaceZone>(map, "paceZones");
    settings.powerZones = zonesUnder<PowerZone>(map, "powerZones");
    // The fallbacks apply to missing or null values alone. A stored 0 is kept, and no range is
    // checked.
    settings.maxHeartRate = optionalInteger(map, "maxHeartRate").value_or(180);
    settings.ftp = optionalInteger(map, "ftp").value_or(250);
    settings.weightKg = optionalReal(map, "weightKg").value_or(70.0);
    settings.speedUnit = caseNamed(map, "speedUnit", speedUnitNames);
    settings.sessionSpecificHeartRateZones =
        zonesByKeyUnder<HeartRateZone>(map, "sessionSpecificHeartRateZones");
    settings.sessionSpecificPaceZones = zonesByKeyUnder<PaceZone>(map, "sessionSpecificPaceZones");
    settings.sessionSpecificPowerZones =
        zonesByKeyUnder<PowerZone>(map, "sessionSpecificPowerZones");
    // When the key is absent the member keeps the initial value its type declares.
    if (const Json *completed = present(map, "onboardingCompleted")) {
        if (!completed->is_boolean())
            failKey("onboardingCompleted", "true or false");
        settings.onboardingCompleted = completed->get<bool>();
    }
    // From here on, apart from gender, absent values stay none, so a caller can tell "not set"
    // from a real number.
    settings.acuteLoadMetric = optionalText(map, "acuteLoadMetric");
    settings.chronicLoadMetric = optionalText(map, "chronicLoadMetric");
    settings.ftpa = optionalInteger(map, "ftpa");
    settings.lthr = optionalInteger(map, "lthr");
    settings.vo2max = optionalReal(map, "vo2max");
    settings.gender = caseNamed(map, "gender", genderNames);
    settings.heightCm = optionalReal(map, "heightCm");
    settings.restingHeartRate = optionalInteger(map, "restingHeartRate");
    settings.birthYear = optionalInteger(map, "birthYear");
    return settings;
}

Json AthleteSettings::toMap() const
{
    // The JSON library turns a brace list into an object only if every element is a pair starting
    // with a text; one entry of another shape would make the whole an array. Unset optionals keep
    // their key, with null.
    Json map{{"heartRateZones", zoneListMap(heartRateZones)},
             {"paceZones", zoneListMap(paceZones)},
             {"powerZones", zoneListMap(powerZones)},
             {"maxHeartRate", maxHeartRate},
             {"ftp", ftp},
             {"weightKg", weightKg},
             {"speedUnit", speedUnitName(speedUnit).toStdString()},
             {"sessionSpecificHeartRateZones", zonesByKeyMap(sessionSpecificHeartRateZones)},
             {"sessionSpecificPaceZones", zonesByKeyMap(sessionSpecificPaceZones)},
             {"sessionSpecificPowerZones", zonesByKeyMap(sessionSpecificPowerZones)},
             {"onboardingCompleted", onboardingCompleted},
             {"acuteLoadMetric", optionalJson(acuteLoadMetric)},
             {"chronicLoadMetric", optionalJson(chronicLoadMetric)},
             {"ftpa", optionalJson(ftpa)},
             {"lthr", optionalJson(lthr)},
             {"vo2max", optionalJson(vo2max)},
             {"gender", genderName(gender).toStdString()},
             {"heightCm", optionalJson(heightCm)},
             {"restingHeartRate", optionalJson(restingHeartRate)},
             {"birthYear", optionalJson(birthYear)}};
    // Adds the version fields to the same flat map, where parseVersion looks for them on reading.
    // A version key equal to one above would overwrite it.
    map.update(usecases::versionToMap(usecases::VersionFields{fileVersion, updatedAt, createdAt}));
    return map;
}

// Works on a copy and leaves this object as it was. The fileVersion, heightCm and the
// session-specific heart-rate and pace zones carry over from this object.
AthleteSettings AthleteSettings::copyWith(const Changes &changes) const
{
    using common::replace;
    AthleteSettings copy = *this;
    replace(copy.heartRateZones, changes.heartRateZones);
    replace(copy.paceZones, changes.paceZones);
    replace(copy.powerZones, changes.powerZones);
    replace(copy.maxHeartRate, changes.maxHeartRate);
    replace(copy.ftp, changes.ftp);
    replace(copy.weightKg, changes.weightKg);
    replace(copy.speedUnit, changes.speedUnit);
    replace(copy.sessionSpecificPowerZones, changes.sessionSpecificPowerZones);
    replace(copy.onboardingCompleted, changes.onboardingCompleted);
    replace(copy.acuteLoadMetric, changes.acuteLoadMetric);
    replace(copy.chronicLoadMetric, changes.chronicLoadMetric);
    replace(copy.ftpa, changes.ftpa);
    replace(copy.lthr, changes.lthr);
    replace(copy.vo2max, changes.vo2max);
    replace(copy.gender, changes.gender);
    replace(copy.restingHeartRate, changes.restingHeartRate);
    replace(copy.birthYear, changes.birthYear);
    replace(copy.updatedAt, changes.updatedAt);
    replace(copy.createdAt, changes.createdAt);
    return copy;
}

// Covers the same twenty fields as operator==. A field hashed here but not compared there could
// give equal settings different hashes and break lookups in hashed containers.
std::size_t AthleteSettings::hash() const
{
    return internal::combineHashes(zonesHash(heartRateZones),
                                   zonesHash(paceZones),
                                   zonesHash(powerZones),
                                   maxHeartRate,
                                   ftp,
                                   weightKg,
                                   speedUnit,
                                   zonesByKeyHash(sessionSpecificHeartRateZones),
                                   zonesByKeyHash(sessionSpecificPaceZones),
                                   zonesByKeyHash(sessionSpecificPowerZones),
                                   onboardingCompleted,
                                   acuteLoadMetric,
                                   chronicLoadMetric,
                                   ftpa,
                                   lthr,
                                   vo2max,
                                   gender,
                                   heightCm,
                                   restingHeartRate,
                                   birthYear);
}

// The session zones go through sameZonesByKey because comparing the containers directly would make
// key order count. File version and timestamps are left out, so settings that differ only in
// updatedAt are equal.
bool AthleteSettings::operator==(const AthleteSettings &other) const
{
    return heartRateZones == other.heartRateZones && paceZones == other.paceZones
           && powerZones == other.powerZones && maxHeartRate == other.maxHeartRate
           && ftp == other.ftp && weightKg == other.weightKg && speedUnit == other.speedUnit
           && sameZonesByKey(sessionSpecificHeartRateZones, other.sessionSpecificHeartRateZones)
           && sameZonesByKey(sessionSpecificPaceZones, other.sessionSpecificPaceZones)
           && sameZonesByKey(sessionSpecificPowerZones, other.sessionSpecificPowerZones)
           && onboardingCompleted == other.onboardingCompleted
           && acuteLoadMetric == other.acuteLoadMetric
           && chronicLoadMetric == other.chronicLoadMetric && ftpa == other.ftpa
           && lthr == other.lthr && vo2max == other.vo2max && gender == other.gender
           && heightCm == other.heightCm && restingHeartRate == other.restingHeartRate
           && birthYear == other.birthYear;
}

} // namespace tavrolo::settings
