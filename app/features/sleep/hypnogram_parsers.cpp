/*
 * Turns a provider's night, given as text, into a map from time to sleep phase. Garmin and Polar
 * texts pass through parseJsonSafely() for the size limit, decoding and object check, while the
 * Oura text is read character by character. Input that is unusable as a whole yields an empty
 * hypnogram. Within usable input, a bad time drops just its own entry, whereas a phase that does
 * not read keeps its time and becomes awake.
 */
#include "features/sleep/hypnogram_parsers.h"

#include "features/sleep/internal/sleep_json.h"
#include "features/sleep/internal/sleep_log.h"
#include "features/sleep/sleep_phases.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace tavrolo::sleep {

namespace {

using internal::sleepLog;
using logging::LogLevel;
using Json = nlohmann::ordered_json;

// At 300 seconds a character this allows 3,000,000 seconds, a little under 35 days.
constexpr qsizetype maxOuraCharacters = 10'000;
constexpr qsizetype maxJsonCharacters = 100'000;

QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}

// The bare word null counts as no input, so it does not end up logged as an error.
bool isEmptyInput(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() || text == u"null";
}

// The decoded object, or none (with the reason logged under `label`).
std::optional<Json> parseJsonSafely(const QString &text, const QString &label)
{
    if (isEmptyInput(text)) {
        sleepLog(LogLevel::Debug, label + QStringLiteral(": Empty input, returning empty map"));
        return std::nullopt;
    }
    // Checked before decoding, so an oversized text costs no parsing. The limit counts UTF-16
    // units, not bytes.
    if (text.size() > maxJsonCharacters) {
        sleepLog(LogLevel::Error,
                 label + QStringLiteral(": Input too large (") + QString::number(text.size())
                     + QStringLiteral(" chars), max is ") + QString::number(maxJsonCharacters));
        return std::nullopt;
    }
    Json decoded;
    try {
        decoded = Json::parse(text.toStdString());
    } catch (const Json::parse_error &error) {
        sleepLog(LogLevel::Error,
                 label + QStringLiteral(": Invalid JSON - ") + QString::fromUtf8(error.what()));
        return std::nullopt;
    }
    // An array must not pass: items() would hand out its positions "0", "1" and so on as keys, and
    // the Garmin parser would take them for offsets in seconds.
    if (!decoded.is_object()) {
        sleepLog(LogLevel::Error,
                 label + QStringLiteral(": Expected a string-keyed map, got ")
                     + QString::fromLatin1(decoded.type_name()));
        return std::nullopt;
    }
    return decoded;
}

// None for empty text, a fraction or a number beyond 64 bits; callers check ranges themselves.
std::optional<std::int64_t> wholeNumber(const QString &text)
{
    bool ok = false;
    const qlonglong number = text.toLongLong(&ok);
    return ok ? std::optional<std::int64_t>(number) : std::nullopt;
}

SleepPhase garminPhase(const QString &level)
{
    if (const auto phase = sleepPhaseFromGarminLevel(level))
        return *phase;
    sleepLog(LogLevel::Warning,
             QStringLiteral("Unknown Garmin sleep level: ") + quoted(level)
                 + QStringLiteral(", defaulting to awake"));
    return SleepPhase::Awake;
}

// Accepts the code as a JSON integer or as text, so 3 and "3" both give 3. A fraction, null or
// nested value gives none, and the caller falls back to awake.
std::optional<std::int64_t> polarCode(const Json &value)
{
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    if (value.is_string())
        return wholeNumber(QString::fromStdString(value.get<std::string>()));
    return std::nullopt;
}

// Whether some key is a clock time before noon: such a night crosses midnight.
bool hasMorningEntries(const Json &object)
{
    for (const auto &[key, value] : object.items()) {
        const QString text = QString::fromStdString(key);
        const qsizetype colon = text.indexOf(u':');
        // Skips keys with no colon or nothing before it. Only the hour matters here;
        // polarClockTime() judges and logs the full key later.
        if (colon < 1)
            continue;
        if (const auto hour = wholeNumber(text.left(colon)); hour && *hour < 12)
            return true;
    }
    return false;
}

// The hour needs no leading zero: "7:05" gives 7 and 5. The range check comes before the casts, so
// narrowing to int cannot lose anything.
std::optional<std::pair<int, int>> polarClockTime(const QString &key)
{
    const QStringList parts = key.split(u':');
    if (parts.size() != 2) {
        sleepLog(LogLevel::Warning,
                 QStringLiteral("Invalid Polar time format: ") + quoted(key)
                     + QStringLiteral(", skipping"));
        return std::nullopt;
    }
    const auto hour = wholeNumber(parts[0]);
    const auto minute = wholeNumber(parts[1]);
    if (!hour || !minute || *hour < 0 || *hour > 23 || *minute < 0 || *minute > 59) {
        sleepLog(LogLevel::Warning,
                 QStringLiteral("Invalid Polar time: ") + quoted(key)
                     + QStringLiteral(", skipping"));
        return std::nullopt;
    }
    return std::pair{static_cast<int>(*hour), static_cast<int>(*minute)};
}

} // namespace

Hypnogram parseOuraHypnogram(const QString &text, const common::DateTime &start)
{
    if (isEmptyInput(text))
        return {};
    if (text.size() > maxOuraCharacters) {
        sleepLog(LogLevel::Error,
                 QStringLiteral("Oura hypnogram too long: ") + QString::number(text.size())
                     + QStringLiteral(" chars, max is ") + QString::number(maxOuraCharacters));
        return {};
    }
    SampleMapBuilder<SleepPhase> hypnogram;
    hypnogram.reserve(static_cast<std::size_t>(text.size()));
    const QString oura = QStringLiteral("oura");
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        SleepPhase phase = SleepPhase::Awake;
        // Only these five characters may reach the subtraction, which therefore yields 0 to 4.
        if (c >= u'0' && c <= u'4') {
            phase = sleepPhaseFromStoredCode(oura, c - u'0');
        } else {
            sleepLog(LogLevel::Warning,
                     QStringLiteral("Invalid Oura phase at position ") + QString::number(i)
                         + QStringLiteral(": ") + quoted(QString(text[i]))
                         + QStringLiteral(" (code ") + QString::number(c)
                         + QStringLiteral("), defaulting to awake"));
        }
        // The position alone sets the time: character 12 lies 3,600 seconds, one hour, after the
        // start. An invalid character still fills its slot, so those after it do not shift.
        hypnogram.set(start.add(std::chrono::seconds(300 * i)), phase);
    }
    return std::move(hypnogram).build();
}

Hypnogram parseGarminHypnogram(const QString &text, const common::DateTime &start)
{
    const auto object = parseJsonSafely(text, QStringLiteral("Garmin hypnogram"));
    if (!object)
        return {};
    SampleMapBuilder<SleepPhase> hypnogram;
    const std::int64_t startMs = start.millisecondsSinceEpoch();
    for (const auto &[key, value] : object->items()) {
        const QString offsetText = QString::fromStdString(key);
        const auto offset = wholeNumber(offsetText);
        // Both ends are allowed, 86,400 being exactly one day. The bound also keeps the
        // multiplication by 1000 below from overflowing.
        if (!offset || *offset < 0 || *offset > 86'400) {
            sleepLog(LogLevel::Warning,
                     QStringLiteral("Invalid Garmin timestamp offset: ") + quoted(offsetText)
                         + QStringLiteral(" (must be 0-86400 seconds), skipping"));
            continue;
        }
        // Offsets are added on the epoch scale, as elapsed time: key "3600" lands 3,600,000 ms
        // after the start, whatever the local clock does in between.
        hypnogram.set(common::DateTime::fromMillisecondsSinceEpoch(startMs + *offset * 1000),
                      garminPhase(internal::jsonTextForm(value)));
    }
    return std::move(hypnogram).build();
}

// Polar keys carry a clock time without a date, so the date has to be worked out from the
// reference day and from the other keys.
Hypnogram parsePolarHypnogram(const QString &text, const common::DateTime &referenceTime)
{
    const auto object = parseJsonSafely(text, QStringLiteral("Polar hypnogram"));
    if (!object)
        return {};
    // Needs a pass over all keys before the loop, since an evening entry may come ahead of the
    // morning entry that decides its date.
    const bool morning = hasMorningEntries(*object);
    const QDate referenceDay = referenceTime.date();
    const QDate previousDay = referenceTime.subtract(std::chrono::hours(24)).date();
    SampleMapBuilder<SleepPhase> hypnogram;
    const QString polar = QStringLiteral("polar");
    for (const auto &[key, value] : object->items()) {
        const auto clock = polarClockTime(QString::fromStdString(key));
        if (!clock)
            continue;
        const auto [hour, minute] = *clock;
        // With a reference day of 10 March and keys "23:10" and "06:30", the first falls on 9
        // March and the second on 10 March. With "23:10" alone there is no morning entry, and it
        // stays on 10 March.
        const QDate day = morning && hour >= 12 ? previousDay : referenceDay;
        SleepPhase phase = SleepPhase::Awake;
        if (const auto code = polarCode(value)) {
            phase = sleepPhaseFromStoredCode(polar, *code);
        } else {
            sleepLog(LogLevel::Warning,
                     QStringLiteral("Invalid Polar phase value: ")
                         + quoted(internal::jsonTextForm(value))
                         + QStringLiteral(", defaulting to awake"));
        }
        // Built as a local wall-clock time, unlike the Garmin entries, because the key is itself a
        // clock reading.
        hypnogram.set(common::DateTime::local(day.year(), day.month(), day.day(), hour, minute),
                      phase);
    }
    return std::move(hypnogram).build();
}

} // namespace tavrolo::sleep
