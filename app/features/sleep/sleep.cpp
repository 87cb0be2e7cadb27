/*
 * Converts a night to JSON maps and back, and gives its debug text and hash. A table of codecs
 * ties each field to its key in two map forms and to a function that writes it and one that reads
 * it; both writers and the reader of the prefixed form go through that table. What a codec does
 * follows from the type of its member, by the overloads of toJsonValue and read. A value of the
 * wrong kind throws SleepFormatError naming the key, while absent values mostly become empty or
 * zero.
 */
#include "features/sleep/sleep.h"

#include "common/parsing.h"
#include "features/sleep/internal/sleep_json.h"
#include "features/sleep/sleep_format_error.h"
#include "features/sleep/sleep_phases.h"
#include "features/sleep/sleep_provider.h"

#include <QHash>
#include <QStringList>

#include <array>
#include <cmath>
#include <functional>
#include <string_view>

namespace tavrolo::sleep {

namespace {

using internal::findValue;

// Built from pointer and length, because a string_view need not end in a null character.
QString keyName(std::string_view key)
{
    return QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size()));
}

// Marked as not returning, so readers can end on a call to it without giving a value.
[[noreturn]] void failKind(std::string_view key, const char *expected, const Json &value)
{
    throw SleepFormatError(QStringLiteral("Expected ") + QLatin1String(expected)
                           + QStringLiteral(" for ") + keyName(key) + QStringLiteral(", got ")
                           + QString::fromLatin1(value.type_name()));
}

// ---- writing ----

Json toJsonValue(const QString &text)
{
    return text.toStdString();
}

Json toJsonValue(std::int64_t number)
{
    return number;
}

Json toJsonValue(int number)
{
    return number;
}

Json toJsonValue(double number)
{
    return number;
}

// Times of the night itself are written as epoch milliseconds, so digits below a millisecond are
// dropped. Sample times differ: they become ISO texts, as keys of their map.
Json toJsonValue(const common::DateTime &time)
{
    return time.millisecondsSinceEpoch();
}

// An empty field is written as JSON null, so its key is still in the map. findValue treats null
// and an absent key alike, so both are read back as empty.
template<typename T>
Json toJsonValue(const std::optional<T> &value)
{
    return value ? toJsonValue(*value) : Json();
}

Json toJsonValue(const IntSamples &samples)
{
    return internal::sampleMapJson(samples, [](int value) { return Json(value); });
}

Json toJsonValue(const RealSamples &samples)
{
    return internal::sampleMapJson(samples, [](double value) { return Json(value); });
}

// Phases are stored by sleepPhaseIndex, which readHypnogram turns back with sleepPhaseFromIndex;
// it is a different mapping call from the polarSleepPhaseCode used for the sample store.
Json toJsonValue(const Hypnogram &samples)
{
    return internal::sampleMapJson(samples,
                                   [](SleepPhase phase) { return Json(sleepPhaseIndex(phase)); });
}

// ---- reading ----

std::optional<std::int64_t> readInteger(const Json *value, std::string_view key)
{
    if (!value)
        return std::nullopt;
    // is_number_integer() is true for unsigned numbers as well, so they have to be picked out
    // first.
    if (value->is_number_unsigned())
        return static_cast<std::int64_t>(value->get<std::uint64_t>());
    if (value->is_number_integer())
        return value->get<std::int64_t>();
    if (value->is_number_float()) {
        const double number = value->get<double>();
        // The limit lies just under 2^63, about 9.223e18. Converting a double outside the range of
        // the integer type, or one that isn't finite, is undefined in C++, so such values throw
        // instead.
        if (!std::isfinite(number) || std::abs(number) >= 9.2e18)
            failKind(key, "a finite number", *value);
        // Cuts towards zero, without rounding: 7.9 becomes 7 and -7.9 becomes -7.
        return static_cast<std::int64_t>(std::trunc(number));
    }
    failKind(key, "a number", *value);
}

std::optional<double> readReal(const Json *value, std::string_view key)
{
    if (!value)
        return std::nullopt;
    // Whole numbers are fine here: 14 is read as 14.0.
    if (!value->is_number())
        failKind(key, "a number", *value);
    return value->get<double>();
}

std::optional<QString> readText(const Json *value, std::string_view key)
{
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        failKind(key, "a text", *value);
    return QString::fromStdString(value->get<std::string>());
}

// Takes any kind of value and so never fails on the kind: the number 42 gives "42". It serves the
// keys where providers may store a number or a text.
std::optional<QString> readTextForm(const Json *value)
{
    if (!value)
        return std::nullopt;
    return internal::jsonTextForm(*value);
}

common::DateTime readDate(const Json *value, std::string_view key)
{
    // An absent date is handed on as JSON null, so the parser decides about it as about any other
    // value. Its error is thrown with the key in front.
    auto date = common::attemptToParseDateValue(value ? *value : Json());
    if (!date)
        throw SleepFormatError(keyName(key) + QStringLiteral(": ") + date.error());
    return *date;
}

// A sample map's entries whose keys read as date-times; `valueOf` reads each value.
template<typename T, typename ValueOf>
SampleMap<T> readSamples(const Json *value, ValueOf valueOf)
{
    // Samples that are missing or not an object count as none, without an error; only a bad sample
    // inside an object throws.
    if (!value || !value->is_object())
        return {};
    SampleMapBuilder<T> builder;
    builder.reserve(value->size());
    common::LocalCalendar calendar;
    for (const auto &[key, sample] : value->items()) {
        const auto time = internal::parseIsoSampleKey(calendar, QString::fromStdString(key));
        // An entry whose key is no date-time is dropped before its value is looked at, so a wrong
        // value under such a key doesn't fail the night.
        if (!time)
            continue;
        builder.set(*time, valueOf(sample));
    }
    return std::move(builder).build();
}

IntSamples readIntSamples(const Json *value, std::string_view key)
{
    return readSamples<int>(value, [key](const Json &sample) {
        // Stricter than readInteger: a sample of 62.0 throws, where a single field would be cut to
        // 62.
        if (!sample.is_number_integer())
            failKind(key, "whole-number samples", sample);
        return sample.get<int>();
    });
}

RealSamples readRealSamples(const Json *value, std::string_view key)
{
    return readSamples<double>(value, [key](const Json &sample) {
        if (!sample.is_number())
            failKind(key, "number samples", sample);
        return sample.get<double>();
    });
}

Hypnogram readHypnogram(const Json *value, std::string_view key)
{
    // A number that is no known phase and a value that is no whole number fail in the same way.
    // One bad sample fails the whole row, as a phase left out would lengthen the one before it.
    return readSamples<SleepPhase>(value, [key](const Json &sample) {
        const std::optional<SleepPhase> phase =
            sample.is_number_integer() ? sleepPhaseFromIndex(sample.get<std::int64_t>())
                                       : std::nullopt;
        if (!phase)
            throw SleepFormatError(QStringLiteral("Invalid sleep phase index in ") + keyName(key)
                                   + QStringLiteral(": ") + QString::fromStdString(sample.dump()));
        return *phase;
    });
}

// The overloads of read differ in what an absent value means. A plain text becomes empty here, and
// plain numbers become 0 below, so for these members absent and empty or zero can't be told apart
// afterwards.
void read(const Json *value, std::string_view key, QString &out)
{
    out = readText(value, key).value_or(QString());
}

void read(const Json *value, std::string_view key, std::optional<QString> &out)
{
    out = readText(value, key);
}

void read(const Json *value, std::string_view key, std::int64_t &out)
{
    out = readInteger(value, key).value_or(0);
}

void read(const Json *value, std::string_view key, int &out)
{
    out = static_cast<int>(readInteger(value, key).value_or(0));
}

// An optional member keeps the difference between no value and a stored 0.
void read(const Json *value, std::string_view key, std::optional<std::int64_t> &out)
{
    out = readInteger(value, key);
}

void read(const Json *value, std::string_view key, std::optional<double> &out)
{
    out = readReal(value, key);
}

// There is no default for a date: what readDate can't read throws.
void read(const Json *value, std::string_view key, common::DateTime &out)
{
    out = readDate(value, key);
}

void read(const Json *value, std::string_view key, IntSamples &out)
{
    out = readIntSamples(value, key);
}

void read(const Json *value, std::string_view key, RealSamples &out)
{
    out = readRealSamples(value, key);
}

void read(const Json *value, std::string_view key, Hypnogram &out)
{
    out = readHypnogram(value, key);
}

// ---- the fields of both map forms ----

struct FieldCodec
{
    // Without the prefix, which domainKey adds.
    const char *domainKey; // after "sleep."
    const char *plainKey;
    // Plain function pointers, so a codec can only use lambdas without captures.
    Json (*write)(const SleepFields &);
    void (*read)(const Json *value, std::string_view key, SleepFields &);
};

// The member is a template argument and not a captured value, which lets both lambdas convert to
// function pointers. A member of a new type needs an overload of toJsonValue and one of read, both
// taking that exact type or one it converts to.
template<auto Member>
constexpr FieldCodec field(const char *domainKey, const char *plainKey)
{
    return {domainKey,
            plainKey,
            [](const SleepFields &f) { return toJsonValue(f.*Member); },
            [](const Json *value, std::string_view key, SleepFields &f) {
                read(value, key, f.*Member);
            }};
}

// For a field with the same key in both forms.
template<auto Member>
constexpr FieldCodec field(const char *key)
{
    return field<Member>(key, key);
}

QString providerKeyOf(const SleepFields &f)
{
    // An override wins whenever it is set, even if its text is empty; only without one is the key
    // built from the integration.
    return f.providerKeyOverride.value_or(buildSleepProviderKey(f.integration));
}

QString providerLabelOf(const SleepFields &f)
{
    return f.providerLabelOverride.value_or(buildSleepProviderLabel(f.integration));
}

void readDevice(const Json *value, std::string_view, SleepFields &f)
{
    // The id is kept as text in any case. The number 42 gives the text "42" and a device with id
    // 42; the text "abc" gives only the text and no device.
    f.deviceId = readTextForm(value);
    f.device.reset();
    // Only a whole number names a stored device; the text ids some providers keep do not.
    if (value && value->is_number_integer())
        f.device = training::Device(training::DeviceFields{.id = value->get<std::int64_t>()});
}

using F = SleepFields;

// In the order of the domain-prefixed form.
const std::array<FieldCodec, 56> codecs{{
    {"data",
     "data",
     [](const F &f) { return f.data.toJson(); },
     [](const Json *value, std::string_view, F &f) {
         // Absent data is read as JSON null.
         f.data = SleepData(value ? *value : Json());
     }},
    {"device_id",
     "device_id",
     [](const F &f) { return f.device && f.device->id() ? Json(*f.device->id()) : Json(); },
     &readDevice},
    field<&F::integration>("integration"),
    {"provider_key",
     "provider_key",
     [](const F &f) { return toJsonValue(providerKeyOf(f)); },
     [](const Json *value, std::string_view, F &f) {
         // The write side gives the key in effect, built or set. A night read from a written map
         // therefore carries it as an override and no longer follows its integration.
         f.providerKeyOverride = readTextForm(value);
     }},
    {"provider_label",
     "provider_label",
     [](const F &f) { return toJsonValue(providerLabelOf(f)); },
     [](const Json *value, std::string_view, F &f) {
         f.providerLabelOverride = readTextForm(value);
     }},
    field<&F::id>("id"),
    field<&F::type>("type"),
    field<&F::date>("date"),
    field<&F::startTime>("start_time"),
    field<&F::endTime>("end_time"),
    field<&F::duration>("duration"),
    field<&F::hrAvg>("hr_average"),
    field<&F::hrMax>("hr_max"),
    field<&F::hrMin>("hr_min"),
    field<&F::hrvAvg>("hrv_average"),
    field<&F::hrvMax>("hrv_max"),
    field<&F::hrvMin>("hrv_min"),
    field<&F::remSleepDuration>("rem_sleep_duration"),
    field<&F::deepSleepDuration>("deep_sleep_duration"),
    field<&F::lightSleepDuration>("light_sleep_duration"),
    field<&F::unrecognizedSleepDuration>("unrecognized_sleep_duration"),
    field<&F::awakeDuration>("awake_duration"),
    field<&F::breathingMax>("breathing_max"),
    field<&F::breathingMin>("breathing_min"),
    field<&F::breathingAvg>("breathing_average"),
    field<&F::sleepScore>("sleep_score"),
    field<&F::readinessScore>("readiness_score"),
    field<&F::hrSamples>("hr_samples"),
    field<&F::hrvSamples>("hrv_samples"),
    field<&F::breathingSamples>("breathing_samples"),
    field<&F::hypnogram>("hypnogram"),
    field<&F::spo2Samples>("spo2_samples"),
    field<&F::stressSamples>("stress_samples"),
    field<&F::stressAvg>("stress_average", "stress_avg"),
    field<&F::stressMin>("stress_min"),
    field<&F::stressMax>("stress_max"),
    field<&F::unmeasurableSleepDuration>("unmeasurable_sleep_duration"),
    field<&F::totalNapDuration>("total_nap_duration"),
    field<&F::startTimeOffsetInSeconds>("start_time_offset_in_seconds"),
    field<&F::totalTimeInBed>("total_time_in_bed"),
    field<&F::sleepScoreDuration>("garmin_sleep_score_duration", "sleep_score_duration"),
    field<&F::sleepScoreStress>("garmin_sleep_score_stress", "sleep_score_stress"),
    field<&F::sleepScoreAwakeCount>("garmin_sleep_score_awake_count", "sleep_score_awake_count"),
    field<&F::sleepScoreRemPercentage>("garmin_sleep_score_rem_percentage",
                                       "sleep_score_rem_percentage"),
    field<&F::sleepScoreRestlessness>("garmin_sleep_score_restlessness",
                                      "sleep_score_restlessness"),
    field<&F::sleepScoreLightPercentage>("garmin_sleep_score_light_percentage",
                                         "sleep_score_light_percentage"),
    field<&F::sleepScoreDeepPercentage>("garmin_sleep_score_deep_percentage",
                                        "sleep_score_deep_percentage"),
    field<&F::latency>("latency"),
    field<&F::weekday>("weekday"),
    field<&F::weekdayNumber>("weekday_number"),
    field<&F::startTimeFromMidnightMinutes>("start_time_from_midnight_minutes"),
    field<&F::startTimeFromMidnightSeconds>("start_time_from_midnight_seconds"),
    field<&F::endTimeFromMidnightMinutes>("end_time_from_midnight_minutes"),
    field<&F::endTimeFromMidnightSeconds>("end_time_from_midnight_seconds"),
    field<&F::startTimeFromMidnightHours>("start_time_from_midnight_hours"),
    field<&F::endTimeFromMidnightHours>("end_time_from_midnight_hours"),
}};

// A string_view, so that comparing it with a `const char *` in toMap compares the characters and
// not the addresses.
constexpr std::string_view integrationDataKey = "integration_data";

// The plain form's order; "integration_data" is the one key without a codec.
constexpr std::array<const char *, 57> plainOrder{
    "data",
    "integration",
    "id",
    "type",
    "date",
    "start_time",
    "end_time",
    "duration",
    "hr_average",
    "hr_max",
    "hr_min",
    "hrv_average",
    "hrv_max",
    "hrv_min",
    "integration_data",
    "unrecognized_sleep_duration",
    "rem_sleep_duration",
    "deep_sleep_duration",
    "light_sleep_duration",
    "awake_duration",
    "breathing_max",
    "breathing_min",
    "breathing_average",
    "sleep_score",
    "readiness_score",
    "hr_samples",
    "hrv_samples",
    "breathing_samples",
    "hypnogram",
    "spo2_samples",
    "stress_samples",
    "stress_avg",
    "stress_min",
    "stress_max",
    "unmeasurable_sleep_duration",
    "total_nap_duration",
    "start_time_offset_in_seconds",
    "total_time_in_bed",
    "sleep_score_duration",
    "sleep_score_stress",
    "sleep_score_awake_count",
    "sleep_score_rem_percentage",
    "sleep_score_restlessness",
    "sleep_score_light_percentage",
    "sleep_score_deep_percentage",
    "latency",
    "device_id",
    "provider_key",
    "provider_label",
    "weekday",
    "weekday_number",
    "start_time_from_midnight_minutes",
    "start_time_from_midnight_seconds",
    "end_time_from_midnight_minutes",
    "end_time_from_midnight_seconds",
    "start_time_from_midnight_hours",
    "end_time_from_midnight_hours",
};

// Every plain key except "integration_data" must have a codec, or toMap throws on each night. The
// reverse isn't checked: a codec whose key is not in plainOrder is left out of the plain form
// without an error. When a field is added or removed, both lists and their sizes change together,
// since a size too large would leave null keys at the end.
const FieldCodec &codecOfPlainKey(std::string_view key)
{
    for (const FieldCodec &codec : codecs) {
        if (std::string_view(codec.plainKey) == key)
            return codec;
    }
    throw std::logic_error("sleep map key without a field");
}

// "hr_max" becomes "sleep.hr_max".
std::string domainKey(const char *key)
{
    std::string prefixed = "sleep.";
    prefixed += key;
    return prefixed;
}

// Gives each member type its own hash function; the optional overload below unwraps a value and
// comes back here.
template<typename T>
std::size_t hashOf(const T &value)
{
    if constexpr (std::is_same_v<T, QString>)
        return ::qHash(value);
    else if constexpr (std::is_same_v<T, common::DateTime>)
        return common::qHash(value);
    else
        return std::hash<T>{}(value);
}

template<typename T>
std::size_t hashOf(const std::optional<T> &value)
{
    // A fixed number stands for no value, so that an empty field still has a part in the hash.
    return value ? hashOf(*value) : 0x5bd1e995U;
}

QString optionalText(const std::optional<std::int64_t> &value)
{
    return value ? QString::number(*value) : QStringLiteral("null");
}

QString optionalText(const std::optional<double> &value)
{
    // QString::number writes six significant digits by default, so 14.1234567 shows as 14.1235;
    // this text is no exact copy of the value.
    return value ? QString::number(*value) : QStringLiteral("null");
}

template<typename Samples>
QString samplesText(const Samples &samples)
{
    // Writes out every sample, so the text of a night with dense series is long.
    return QString::fromStdString(toJsonValue(samples).dump());
}

} // namespace

QString Sleep::providerKey() const
{
    return providerKeyOf(m_fields);
}

QString Sleep::providerLabel() const
{
    return providerLabelOf(m_fields);
}

Json Sleep::toMap() const
{
    Json map = Json::object();
    // The object of an ordered_json is a vector of pairs. Adding at its end keeps the order of
    // plainOrder and saves a search per key, but would also let a key in twice, so the keys in the
    // list must differ.
    auto &entries = map.get_ref<Json::object_t &>();
    entries.reserve(plainOrder.size());
    for (const char *key : plainOrder) {
        if (key == integrationDataKey) {
            // The provider's own data stays one nested value in this form, or null when there is
            // none; the prefixed form spreads it instead.
            entries.emplace_back(key, m_fields.integrationData.value_or(Json()));
            continue;
        }
        entries.emplace_back(key, codecOfPlainKey(key).write(m_fields));
    }
    return map;
}

QString Sleep::toJson() const
{
    return QString::fromStdString(toMap().dump());
}

Json Sleep::toMapDomainPrefixed() const
{
    Json map = Json::object();
    auto &entries = map.get_ref<Json::object_t &>();
    // Two more than the codecs, for "domainType" and "sleep.calendar_date". Spread integration
    // data can still make the vector grow.
    entries.reserve(codecs.size() + 2);
    entries.emplace_back("domainType", "sleep");
    for (const FieldCodec &codec : codecs)
        entries.emplace_back(domainKey(codec.domainKey), codec.write(m_fields));
    if (m_fields.integrationData && m_fields.integrationData->is_object()) {
        // Set with operator[] because these keys may repeat one from the table. The provider's
        // value then replaces the field's at its place: integration data with "hr_max" changes
        // "sleep.hr_max", and an unknown key is added at the end.
        for (const auto &[key, value] : m_fields.integrationData->items())
            map["sleep." + key] = value;
    }
    // Set after the integration data, so an entry "calendar_date" in that data can't replace the
    // night's own day.
    map["sleep.calendar_date"] = sleepCalendarDateString(m_fields.date).toStdString();
    return map;
}

// Goes by the codecs and not by the row's keys, so keys without a codec are ignored. That includes
// "sleep.calendar_date" and the provider entries that toMapDomainPrefixed spread into the map:
// they are not gathered into integrationData again.
Sleep Sleep::fromDomainPrefixedMap(const Json &row)
{
    if (!row.is_object())
        throw SleepFormatError(QStringLiteral("A sleep row must be a map, got ")
                               + QString::fromLatin1(row.type_name()));
    SleepFields fields;
    for (const FieldCodec &codec : codecs) {
        const std::string key = domainKey(codec.domainKey);
        // The full key goes along for error messages, which then name "sleep.hr_max". The reader
        // gets only a view of it, valid during this call.
        codec.read(findValue(row, key), key, fields);
    }
    return Sleep(std::move(fields));
}

// A choice of the fields, not all of them: stress, SpO2, nap and device values are among those
// left out. Two nights with the same text may thus still differ.
QString Sleep::toString() const
{
    const SleepFields &f = m_fields;
    const QStringList parts{
        QStringLiteral("data: ") + QString::fromStdString(f.data.toJson().dump()),
        QStringLiteral("integration: ") + f.integration,
        QStringLiteral("id: ") + f.id,
        QStringLiteral("type: ") + f.type,
        QStringLiteral("date: ") + f.date.toString(),
        QStringLiteral("startTime: ") + f.startTime.toString(),
        QStringLiteral("endTime: ") + f.endTime.toString(),
        QStringLiteral("duration: ") + QString::number(f.duration),
        QStringLiteral("hrAvg: ") + QString::number(f.hrAvg),
        QStringLiteral("hrMax: ") + optionalText(f.hrMax),
        QStringLiteral("hrMin: ") + optionalText(f.hrMin),
        QStringLiteral("hrvAvg: ") + QString::number(f.hrvAvg),
        QStringLiteral("hrvMax: ") + QString::number(f.hrvMax),
        QStringLiteral("hrvMin: ") + optionalText(f.hrvMin),
        QStringLiteral("remSleepDuration: ") + optionalText(f.remSleepDuration),
        QStringLiteral("deepSleepDuration: ") + optionalText(f.deepSleepDuration),
        QStringLiteral("lightSleepDuration: ") + optionalText(f.lightSleepDuration),
        QStringLiteral("awakeDuration: ") + optionalText(f.awakeDuration),
        QStringLiteral("breathingMax: ") + optionalText(f.breathingMax),
        QStringLiteral("breathingMin: ") + optionalText(f.breathingMin),
        QStringLiteral("breathingAvg: ") + optionalText(f.breathingAvg),
        QStringLiteral("sleepScore: ") + optionalText(f.sleepScore),
        QStringLiteral("readinessScore: ") + optionalText(f.readinessScore),
        QStringLiteral("hrSamples: ") + samplesText(f.hrSamples),
        QStringLiteral("hrvSamples: ") + samplesText(f.hrvSamples),
        QStringLiteral("breathingSamples: ") + samplesText(f.breathingSamples),
        QStringLiteral("hypnogram: ") + samplesText(f.hypnogram),
    };
    return QStringLiteral("Sleep(") + parts.join(QStringLiteral(", ")) + u')';
}

// Neither the sample series nor the integration data take part, so nights that differ only there
// share a hash and have to be told apart by comparison. A field added here must also count for
// equality, or equal nights could get different hashes.
std::size_t qHash(const Sleep &sleep, std::size_t seed)
{
    const SleepFields &f = sleep.fields();
    std::size_t hash = seed;
    // Parts are joined by XOR, so the order of the calls below has no effect on the result.
    const auto mix = [&hash](std::size_t part) { hash ^= part; };
    mix(std::hash<Json>{}(f.data.toJson()));
    mix(hashOf(f.integration));
    mix(hashOf(f.id));
    mix(hashOf(f.type));
    mix(hashOf(f.date));
    mix(hashOf(f.startTime));
    mix(hashOf(f.endTime));
    // The members in one braced list must have the same type, which is why the fields come in
    // several loops.
    for (const std::int64_t value : {f.startTimeFromMidnightMinutes,
                                     f.startTimeFromMidnightSeconds,
                                     f.endTimeFromMidnightMinutes,
                                     f.endTimeFromMidnightSeconds,
                                     f.startTimeFromMidnightHours,
                                     f.endTimeFromMidnightHours,
                                     f.duration,
                                     f.hrAvg,
                                     f.hrvAvg,
                                     f.hrvMax})
        mix(hashOf(value));
    // Pointers, so that the optionals are not copied into the list; this matters more for the
    // texts further down.
    for (const auto *value : {&f.hrMax,
                              &f.hrMin,
                              &f.hrvMin,
                              &f.remSleepDuration,
                              &f.deepSleepDuration,
                              &f.lightSleepDuration,
                              &f.awakeDuration,
                              &f.unrecognizedSleepDuration,
                              &f.sleepScore,
                              &f.readinessScore,
                              &f.latency,
                              &f.stressAvg,
                              &f.stressMin,
                              &f.stressMax,
                              &f.unmeasurableSleepDuration,
                              &f.totalNapDuration,
                              &f.startTimeOffsetInSeconds,
                              &f.totalTimeInBed})
        mix(hashOf(*value));
    for (const auto *value : {&f.breathingMax, &f.breathingMin, &f.breathingAvg})
        mix(hashOf(*value));
    for (const auto *value : {&f.deviceId,
                              &f.sleepScoreDuration,
                              &f.sleepScoreStress,
                              &f.sleepScoreAwakeCount,
                              &f.sleepScoreRemPercentage,
                              &f.sleepScoreRestlessness,
                              &f.sleepScoreLightPercentage,
                              &f.sleepScoreDeepPercentage,
                              &f.providerKeyOverride,
                              &f.providerLabelOverride})
        mix(hashOf(*value));
    mix(hashOf(f.weekday));
    mix(hashOf(f.weekdayNumber));
    // No device adds 0, which leaves the hash as it is.
    mix(f.device ? training::qHash(*f.device) : 0U);
    return hash;
}

} // namespace tavrolo::sleep
