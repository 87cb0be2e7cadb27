/*
 * Rebuilds a night from a flat row of prefixed keys. The source is worked out from the row first,
 * since it decides both the key prefix and the hypnogram parser. A reader bound to that prefix
 * then looks up each field, treating a null like an absent key and converting the value to the
 * field's type. A value of an unaccepted kind throws SleepFormatError and abandons the whole
 * night, so no partly filled one is returned.
 */
#include "features/sleep/sleep_from_map.h"

#include "common/local_calendar.h"
#include "core/metric_query/value_json.h"
#include "features/sleep/hypnogram_parsers.h"
#include "features/sleep/internal/sleep_json.h"
#include "features/sleep/sleep_format_error.h"

#include <cmath>

namespace tavrolo::sleep {

namespace {

using metric_query::Row;
using metric_query::Value;

const char *kindName(const Value &value)
{
    // There is no default case, so a compiler can warn when a kind is added to Value::Kind but not
    // here. The return after the switch covers values outside the listed kinds.
    switch (value.kind()) {
    case Value::Kind::Null:
        return "null";
    case Value::Kind::Bool:
        return "boolean";
    case Value::Kind::Int:
        return "integer";
    case Value::Kind::Double:
        return "real";
    case Value::Kind::Text:
        return "text";
    case Value::Kind::DateTime:
        return "date-time";
    case Value::Kind::List:
        return "list";
    case Value::Kind::Map:
        return "map";
    }
    return "value";
}

// Builds messages such as "Expected a number for oura.sleep.duration, got text". Because it never
// returns, callers can use the value as the checked kind straight after the call.
[[noreturn]] void failRowKind(const QString &key, const char *expected, const Value &value)
{
    throw SleepFormatError(QStringLiteral("Expected ") + QLatin1String(expected)
                           + QStringLiteral(" for ") + key + QStringLiteral(", got ")
                           + QLatin1String(kindName(value)));
}

// Tries three places in turn: the first key containing ".sleep.integration", then the provider
// prefixes of the keys, then the plain "integration" key. A row with none of these gives
// "unknown".
QString detectIntegration(const Row &row)
{
    for (const metric_query::RowEntry &entry : row) {
        if (!entry.key.contains(u".sleep.integration"))
            continue;
        if (entry.value.isText() && !entry.value.toText().isEmpty())
            return entry.value.toText();
        // Only the first matching key counts; if its value is empty or not text, the search moves
        // on to the prefixes.
        break;
    }
    // The provider loop is the outer one, so a row with both "garmin." and "oura." keys gives
    // "oura" whatever their order. chopped(1) drops the trailing dot.
    for (const char16_t *provider : {u"oura.", u"polar.", u"garmin."}) {
        for (const metric_query::RowEntry &entry : row) {
            if (entry.key.startsWith(QStringView(provider)))
                return QString::fromUtf16(provider).chopped(1);
        }
    }
    const Value &integration = row.value(u"integration");
    if (integration.isNull())
        return QStringLiteral("unknown");
    if (!integration.isText())
        failRowKind(QStringLiteral("integration"), "a text", integration);
    return integration.toText();
}

/// Reads the row's keys under one prefix.
class PrefixedReader
{
public:
    PrefixedReader(const Row &row, QString prefix)
        : m_row(row)
        , m_prefix(std::move(prefix))
    {}

    [[nodiscard]] QString key(const char *name) const { return m_prefix + QLatin1String(name); }

    // Folds an absent key and a null value into nullptr, which is why the readers below need only
    // one check for "not given". The pointer refers into the row.
    [[nodiscard]] const Value *find(const char *name) const
    {
        const Value *value = m_row.find(key(name));
        return value && !value->isNull() ? value : nullptr;
    }

    // Accepts whole and real numbers; a real is cut toward zero, so 7.9 gives 7 and -7.9 gives -7.
    [[nodiscard]] std::optional<std::int64_t> optionalInt(const char *name) const
    {
        const Value *value = find(name);
        if (!value)
            return std::nullopt;
        if (value->isInt())
            return value->toInt();
        if (!value->isDouble())
            failRowKind(key(name), "a number", *value);
        const double number = value->toDouble();
        // Converting a real outside the 64-bit range is undefined behaviour. The limit 9.2e18 lies
        // just under 2^63, about 9.223e18, so what passes can be cast. NaN and infinities fail
        // here too.
        if (!std::isfinite(number) || std::abs(number) >= 9.2e18)
            failRowKind(key(name), "a finite number", *value);
        return static_cast<std::int64_t>(std::trunc(number));
    }

    // For fields that are not optional: not given becomes 0, while a wrong kind still throws.
    [[nodiscard]] std::int64_t integer(const char *name) const
    {
        return optionalInt(name).value_or(0);
    }

    [[nodiscard]] std::optional<double> optionalReal(const char *name) const
    {
        const Value *value = find(name);
        if (!value)
            return std::nullopt;
        if (!value->isNumber())
            failRowKind(key(name), "a number", *value);
        return value->toDouble();
    }

    [[nodiscard]] std::optional<QString> optionalText(const char *name) const
    {
        const Value *value = find(name);
        if (!value)
            return std::nullopt;
        if (!value->isText())
            failRowKind(key(name), "a text", *value);
        return value->toText();
    }

    [[nodiscard]] QString text(const char *name) const
    {
        return optionalText(name).value_or(QString());
    }

    // Unlike optionalText, takes a value of any kind and converts it to text instead of throwing.
    [[nodiscard]] std::optional<QString> textForm(const char *name) const
    {
        const Value *value = find(name);
        return value ? std::optional(metric_query::textForm(*value)) : std::nullopt;
    }

    // The date rule of the stored values: epoch milliseconds (a whole number or its text), an
    // ISO 8601 text or a date-time; anything else is now.
    [[nodiscard]] common::DateTime date(const char *name) const
    {
        const Value *value = find(name);
        if (value && value->isDateTime())
            return value->toDateTime();
        if (value && value->isInt())
            return common::DateTime::fromMillisecondsSinceEpoch(value->toInt());
        if (value && value->isText()) {
            const QString &text = value->toText();
            bool whole = false;
            // Whole-number text is tried before ISO 8601, so "1700000000000" gives the same time
            // as the integer 1700000000000.
            const qlonglong millis = text.toLongLong(&whole);
            if (whole)
                return common::DateTime::fromMillisecondsSinceEpoch(millis);
            if (const auto parsed = common::DateTime::tryParse(text))
                return *parsed;
            // Only text that fails both readings throws; the message quotes at most 100 characters
            // of it.
            throw SleepFormatError(QStringLiteral("Invalid date format for ") + key(name)
                                   + QStringLiteral(": ") + text.left(100));
        }
        return common::DateTime::now();
    }

    // Reads a map from ISO 8601 time to sample. An absent map gives an empty one, but a single
    // unreadable time or sample of the wrong kind rejects the night.
    template<typename T>
    [[nodiscard]] SampleMap<T> samples(const char *name) const
    {
        const Value *value = find(name);
        if (!value)
            return {};
        if (!value->isMap())
            failRowKind(key(name), "a map of samples", *value);
        SampleMapBuilder<T> builder;
        builder.reserve(static_cast<std::size_t>(value->toMap().size()));
        for (const metric_query::RowEntry &entry : value->toMap()) {
            const auto time = internal::parseIsoSampleKey(m_calendar, entry.key);
            if (!time)
                throw SleepFormatError(QStringLiteral("Sample time is not a date-time in ")
                                       + key(name) + QStringLiteral(": ") + entry.key.left(100));
            // Samples are not converted between kinds as single numbers are: a breathing sample
            // stored as the integer 14 throws, while 14.0 is accepted.
            if constexpr (std::is_same_v<T, double>) {
                if (!entry.value.isDouble())
                    failRowKind(key(name), "real samples", entry.value);
                builder.set(*time, entry.value.toDouble());
            } else {
                if (!entry.value.isInt())
                    failRowKind(key(name), "whole-number samples", entry.value);
                builder.set(*time, static_cast<T>(entry.value.toInt()));
            }
        }
        return std::move(builder).build();
    }

private:
    // Held by reference, so the row must outlive the reader.
    const Row &m_row;
    QString m_prefix;
    // Mutable because the const samples() passes it to the key parser; one calendar serves all
    // sample maps of the row.
    mutable common::LocalCalendar m_calendar;
};

// Phase text has a different format per provider, so the integration picks the parser. Other
// sources, and phases that are absent or not text, give an empty hypnogram without an error.
Hypnogram hypnogramOf(const QString &integration, const Value *phases, common::DateTime start)
{
    if (!phases || !phases->isText())
        return {};
    if (integration == u"oura")
        return parseOuraHypnogram(phases->toText(), start);
    if (integration == u"polar")
        return parsePolarHypnogram(phases->toText(), start);
    if (integration == u"garmin")
        return parseGarminHypnogram(phases->toText(), start);
    return {};
}

// One key starting with the provider's name and a dot is enough: "polar.sleep.date" makes the
// prefix "polar.sleep.", so the reader asks for "polar.sleep.duration" and so on. With none, keys
// are read as "sleep.duration".
QString prefixOf(const Row &row, const QString &integration)
{
    const QString providerDot = integration + u'.';
    for (const metric_query::RowEntry &entry : row) {
        if (entry.key.startsWith(providerDot))
            return integration + QStringLiteral(".sleep.");
    }
    return QStringLiteral("sleep.");
}

} // namespace

Sleep sleepFromMap(const Row &row)
{
    const QString integration = detectIntegration(row);
    const PrefixedReader r(row, prefixOf(row, integration));
    SleepFields f;
    f.integration = integration;
    f.startTime = r.date("start_time");
    f.endTime = r.date("end_time");
    f.date = r.date("date");
    // Needs startTime already set, as the parsers receive it along with the phase text.
    f.hypnogram = hypnogramOf(integration, r.find("sleep_phase"), f.startTime);
    // Without a record, data keeps its default, JSON null.
    if (const Value *data = r.find("data"))
        f.data = SleepData(metric_query::jsonFromValue(*data));
    f.id = r.text("id");
    f.type = r.text("type");
    f.duration = r.integer("duration");
    f.hrAvg = r.integer("hr_average");
    f.hrMax = r.integer("hr_max");
    f.hrvAvg = r.integer("hrv_average");
    f.hrvMax = r.integer("hrv_max");
    f.hrMin = r.optionalInt("hr_min");
    f.hrvMin = r.optionalInt("hrv_min");
    // Overwrites the struct's default of 0, so a row without this key leaves the field empty.
    f.unrecognizedSleepDuration = r.optionalInt("unrecognized_sleep_duration");
    f.remSleepDuration = r.optionalInt("rem_sleep_duration");
    f.deepSleepDuration = r.optionalInt("deep_sleep_duration");
    f.lightSleepDuration = r.optionalInt("light_sleep_duration");
    f.awakeDuration = r.optionalInt("awake_duration");
    f.breathingMax = r.optionalReal("breathing_max");
    f.breathingMin = r.optionalReal("breathing_min");
    f.breathingAvg = r.optionalReal("breathing_average");
    f.sleepScore = r.optionalInt("sleep_score");
    f.readinessScore = r.optionalInt("readiness_score");
    f.latency = r.optionalInt("latency");
    f.stressAvg = r.optionalInt("stress_average");
    f.stressMin = r.optionalInt("stress_min");
    f.stressMax = r.optionalInt("stress_max");
    f.unmeasurableSleepDuration = r.optionalInt("unmeasurable_sleep_duration");
    f.totalNapDuration = r.optionalInt("total_nap_duration");
    f.startTimeOffsetInSeconds = r.optionalInt("start_time_offset_in_seconds");
    f.totalTimeInBed = r.optionalInt("total_time_in_bed");
    f.providerKeyOverride = r.textForm("provider_key");
    f.providerLabelOverride = r.textForm("provider_label");
    f.deviceId = r.text("device_id");
    f.hrSamples = r.samples<int>("hr_samples");
    f.hrvSamples = r.samples<int>("hrv_samples");
    f.spo2Samples = r.samples<int>("spo2_samples");
    f.stressSamples = r.samples<int>("stress_samples");
    f.breathingSamples = r.samples<double>("breathing_samples");
    f.sleepScoreDuration = r.optionalText("garmin_sleep_score_duration");
    f.sleepScoreStress = r.optionalText("garmin_sleep_score_stress");
    f.sleepScoreAwakeCount = r.optionalText("garmin_sleep_score_awake_count");
    f.sleepScoreRemPercentage = r.optionalText("garmin_sleep_score_rem_percentage");
    f.sleepScoreRestlessness = r.optionalText("garmin_sleep_score_restlessness");
    f.sleepScoreLightPercentage = r.optionalText("garmin_sleep_score_light_percentage");
    f.sleepScoreDeepPercentage = r.optionalText("garmin_sleep_score_deep_percentage");
    f.weekday = r.text("weekday");
    f.weekdayNumber = static_cast<int>(r.integer("weekday_number"));
    // These offsets, like the weekday, are taken as stored and not recomputed from the times read
    // above.
    f.startTimeFromMidnightMinutes = r.integer("start_time_from_midnight_minutes");
    f.startTimeFromMidnightSeconds = r.integer("start_time_from_midnight_seconds");
    f.endTimeFromMidnightMinutes = r.integer("end_time_from_midnight_minutes");
    f.endTimeFromMidnightSeconds = r.integer("end_time_from_midnight_seconds");
    f.startTimeFromMidnightHours = r.integer("start_time_from_midnight_hours");
    f.endTimeFromMidnightHours = r.integer("end_time_from_midnight_hours");
    return Sleep(std::move(f));
}

} // namespace tavrolo::sleep
