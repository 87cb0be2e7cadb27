/*
 * Converts a day's wellness values between the service's JSON, a typed record and the maps that
 * database rows are built from. One table of keys and member pointers drives reading, writing and
 * hashing, so the three cover the same fields. Reading rounds or drops a value and reports each
 * drop. The extractors then pick their own group of fields and use row keys such as "resting_hr"
 * for the service's "restingHR"; the row builders of the sync look up exactly these keys.
 */
#include "features/integrations/intervals/intervals_wellness.h"

#include "common/json_member.h"

#include <QHash>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <variant>

namespace tavrolo::intervals {

namespace {

using W = IntervalsWellness;
using WellnessMember = std::variant<std::optional<std::int64_t> W::*, std::optional<double> W::*>;

// Ties a JSON key to its field. The member pointer's type decides whether the value is read as a
// whole number or as a real, so changing a field's type also changes how it is parsed.
struct WellnessRule
{
    const char *key;
    WellnessMember member;
};

// Every field after the id, in declaration order: the key is read and written alike.
// clang-format off
const std::array<WellnessRule, 15> kWellnessFields{{
    {"sleep_secs", &W::sleepSecs},
    {"sleep_score", &W::sleepScore},
    {"sleep_quality", &W::sleepQuality},
    {"avg_sleeping_hr", &W::avgSleepingHr},
    {"readiness", &W::readiness},
    {"fatigue", &W::fatigue},
    {"stress", &W::stress},
    {"soreness", &W::soreness},
    {"mood", &W::mood},
    {"hrv", &W::hrv},
    {"restingHR", &W::restingHr},
    {"vo2max", &W::vo2max},
    {"hrvSDNN", &W::hrvSdnn},
    {"spO2", &W::spo2},
    {"steps", &W::steps},
}};

// clang-format on

void warnWellness(QStringList *warnings,
                  const QString &id,
                  const char *key,
                  const IntervalsObject &value)
{
    // All three texts go into one arg() call, so a percent sign in the id or the dumped value is
    // not taken for a marker.
    if (warnings)
        *warnings << QStringLiteral("Ignoring wellness value \"%1\" of %2: %3 is not a number")
                         .arg(QString::fromLatin1(key),
                              id.isEmpty() ? QStringLiteral("a record without a day") : id,
                              QString::fromStdString(value.dump()));
}

// A whole number, or a real rounded to the nearest one; none for anything else.
std::optional<std::int64_t> wellnessWhole(const IntervalsObject &value)
{
    // Has to come before the integer test, which is true for unsigned numbers as well; there a
    // value above the signed maximum would wrap to a negative one.
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>()
            > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        return static_cast<std::int64_t>(value.get<std::uint64_t>());
    }
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    if (value.is_number_float()) {
        const double real = value.get<double>();
        // Past ±2^62 there is no whole number worth keeping.
        if (!std::isfinite(real) || std::fabs(real) > 4.6e18)
            return std::nullopt;
        return std::llround(real);
    }
    return std::nullopt;
}

// Whole JSON numbers count as well: a readiness of 70 becomes 70.0. Text such as "70" does not.
std::optional<double> wellnessReal(const IntervalsObject &value)
{
    if (!value.is_number())
        return std::nullopt;
    return value.get<double>();
}

// This overload and the next let the visitor in toJson and the extractors write either field type
// with the same call. An absent value becomes an explicit null, so its key stays in the map.
IntervalsObject wellnessJson(const std::optional<std::int64_t> &value)
{
    return value ? IntervalsObject(*value) : IntervalsObject(nullptr);
}

IntervalsObject wellnessJson(const std::optional<double> &value)
{
    return value ? IntervalsObject(*value) : IntervalsObject(nullptr);
}

// Meant for display: QString::number keeps six significant digits of a double, so 1234567.0 reads
// as "1.23457e+06".
template<typename T>
QString wellnessText(const std::optional<T> &value)
{
    return value ? QString::number(*value) : QStringLiteral("null");
}

// An absent value gives 0, which leaves an exclusive or unchanged.
template<typename T>
std::size_t wellnessHash(const std::optional<T> &value)
{
    return value ? std::hash<T>{}(*value) : 0U;
}

// Starts a row map with the day as its "id", which the row builders require.
IntervalsObject wellnessRowMap(const QString &id)
{
    IntervalsObject map = IntervalsObject::object();
    map["id"] = id.toStdString();
    return map;
}

} // namespace

IntervalsWellness IntervalsWellness::fromJson(const IntervalsObject &map, QStringList *warnings)
{
    IntervalsWellness record;
    if (!map.is_object()) {
        if (warnings)
            *warnings << QStringLiteral("Ignoring a wellness record that is not an object");
        // With every field absent, none of the extractors makes a map from this record, so it
        // leads to no rows.
        return record;
    }
    // Read ahead of the table so that the warnings for the other fields can name the day. An id of
    // the wrong kind leaves the text empty.
    if (const auto *id = common::presentJsonMember(map, "id")) {
        if (id->is_string()) {
            record.id = QString::fromStdString(id->get<std::string>());
        } else if (warnings) {
            *warnings << QStringLiteral("Ignoring wellness \"id\" %1: it is not a text")
                             .arg(QString::fromStdString(id->dump()));
        }
    }
    // A missing or null key is skipped without a warning, as the service may simply have no value
    // for that day.
    for (const WellnessRule &rule : kWellnessFields) {
        const auto *found = common::presentJsonMember(map, rule.key);
        if (!found)
            continue;
        std::visit(
            [&](auto member) {
                using M = decltype(member);
                if constexpr (std::is_same_v<M, std::optional<std::int64_t> W::*>)
                    record.*member = wellnessWhole(*found);
                else
                    record.*member = wellnessReal(*found);
                // The value was present, so an empty field at this point means that it could not
                // be read.
                if (!(record.*member))
                    warnWellness(warnings, record.id, rule.key, *found);
            },
            rule.member);
    }
    return record;
}

// Writes the keys that fromJson reads, so an object made here reads back into an equal record as
// long as its reals are finite and its whole numbers are present or null.
IntervalsObject IntervalsWellness::toJson() const
{
    IntervalsObject map = IntervalsObject::object();
    map["id"] = id.toStdString();
    for (const WellnessRule &rule : kWellnessFields)
        std::visit([&](auto member) { map[rule.key] = wellnessJson(this->*member); }, rule.member);
    return map;
}

// Joined with + instead of arg(), so a percent sign in the id stays as it is.
QString IntervalsWellness::toString() const
{
    return QStringLiteral("IntervalsWellness(id: ") + id + QStringLiteral(", sleepSecs: ")
           + wellnessText(sleepSecs) + QStringLiteral(", sleepScore: ") + wellnessText(sleepScore)
           + QStringLiteral(", readiness: ") + wellnessText(readiness)
           + QStringLiteral(", stress: ") + wellnessText(stress) + QStringLiteral(", vo2max: ")
           + wellnessText(vo2max) + QStringLiteral(", steps: ") + wellnessText(steps) + u')';
}

// Covers the id and every table field, the same ones that the defaulted comparison looks at, so
// equal records have equal hashes. A field added to the struct but not to the table would still be
// compared but not hashed.
std::size_t IntervalsWellness::hash() const
{
    std::size_t combined = qHash(id);
    for (const WellnessRule &rule : kWellnessFields)
        std::visit([&](auto member) { combined ^= wellnessHash(this->*member); }, rule.member);
    return combined;
}

QString WellnessSyncResult::toString() const
{
    return QStringLiteral("WellnessSyncResult(processed: %1, stress: %2, sensing: %3, sleep: %4, "
                          "activityMetrics: %5, errors: %6)")
        .arg(processed)
        .arg(stress)
        .arg(sensing)
        .arg(sleep)
        .arg(activityMetrics)
        .arg(errors);
}

namespace IntervalsWellnessMapper {

// One present field is enough for a map; the others of the group are then written as null. Stress
// 3 alone gives 3 with null fatigue, soreness and mood.
std::optional<IntervalsObject> extractStressData(const IntervalsWellness &record)
{
    if (!record.stress && !record.fatigue && !record.soreness && !record.mood)
        return std::nullopt;
    IntervalsObject map = wellnessRowMap(record.id);
    map["stress"] = wellnessJson(record.stress);
    map["fatigue"] = wellnessJson(record.fatigue);
    map["soreness"] = wellnessJson(record.soreness);
    // The stress row reads its mood as text and refuses a number, so a mood of 3 has to leave here
    // as "3".
    map["mood"] =
        record.mood ? IntervalsObject(std::to_string(*record.mood)) : IntervalsObject(nullptr);
    return map;
}

// The resting heart rate stays a whole number here; the sensing row reads it as a real.
std::optional<IntervalsObject> extractSensingData(const IntervalsWellness &record)
{
    if (!record.hrv && !record.restingHr && !record.vo2max && !record.hrvSdnn && !record.spo2)
        return std::nullopt;
    IntervalsObject map = wellnessRowMap(record.id);
    map["hrv"] = wellnessJson(record.hrv);
    map["resting_hr"] = wellnessJson(record.restingHr);
    map["vo2max"] = wellnessJson(record.vo2max);
    map["hrv_sdnn"] = wellnessJson(record.hrvSdnn);
    map["spo2"] = wellnessJson(record.spo2);
    return map;
}

// The sleep quality is carried along but does not count in the test: quality 3 with a readiness of
// 70 gives a map holding both.
std::optional<IntervalsObject> extractSleepData(const IntervalsWellness &record)
{
    if (!record.sleepSecs && !record.sleepScore && !record.avgSleepingHr && !record.readiness)
        return std::nullopt;
    IntervalsObject map = wellnessRowMap(record.id);
    map["sleep_secs"] = wellnessJson(record.sleepSecs);
    map["sleep_score"] = wellnessJson(record.sleepScore);
    map["sleep_quality"] = wellnessJson(record.sleepQuality);
    map["avg_sleeping_hr"] = wellnessJson(record.avgSleepingHr);
    map["readiness"] = wellnessJson(record.readiness);
    return map;
}

// With a single field in the group there is no null to write: the map exists only when the steps
// do.
std::optional<IntervalsObject> extractActivityMetricsData(const IntervalsWellness &record)
{
    if (!record.steps)
        return std::nullopt;
    IntervalsObject map = wellnessRowMap(record.id);
    map["steps"] = *record.steps;
    return map;
}

} // namespace IntervalsWellnessMapper

} // namespace tavrolo::intervals
