/*
 * Turns nights of sleep data, held as metric rows, into chart series that can be laid over one
 * another, with x counted in seconds from each night's own start. A night is identified by a name
 * and an integration, and the integration gives the key prefix under which its samples are found.
 * The earliest timestamps and the colors are worked out over the list of nights first, then passed
 * in with it to build the series. Timestamps are matched by session name and colors by position,
 * so all steps need the same nights in the same order.
 */
#include "features/sleep/sleep_multi_session_graph.h"

#include "core/metric_query/row_dates.h"
#include "features/sleep/internal/sleep_log.h"
#include "features/sleep/sleep_phases.h"

#include <algorithm>
#include <cmath>

namespace tavrolo::sleep {

namespace {

using internal::sleepLog;
using logging::LogLevel;
using metric_query::Row;
using metric_query::Value;

// Selects only the wording of the error log in sampleInstant; parsing is the same for both uses.
enum class InstantUse { Points, Alignment };

// A sample's instant: epoch milliseconds (local) or an ISO 8601 text; anything else is
// logged and dropped.
// Most keys are plain digits: read without the locale-aware conversion.
std::optional<std::int64_t> plainMillis(QStringView key)
{
    // Eighteen digits at most stay below the 64-bit limit of about 9.2e18, so the loop needs no
    // overflow check. Longer keys, signed ones and ISO texts give nothing here and are left to the
    // slower paths in sampleInstant.
    if (key.isEmpty() || key.size() > 18)
        return std::nullopt;
    std::int64_t value = 0;
    for (const QChar c : key) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// Tries the cheap digit reading first, then toLongLong, which also takes a sign ("-5000" is five
// seconds before the epoch), then the date-time text. A key made only of digits that fits 64 bits
// is therefore always read as milliseconds, never as a compact date.
std::optional<common::DateTime> sampleInstant(const QString &key, InstantUse use)
{
    if (const auto millis = plainMillis(key))
        return common::DateTime::fromMillisecondsSinceEpoch(*millis);
    bool whole = false;
    const qlonglong millis = key.toLongLong(&whole);
    if (whole)
        return common::DateTime::fromMillisecondsSinceEpoch(millis);
    if (auto parsed = common::DateTime::tryParse(key))
        return parsed;
    const QString error = QStringLiteral("not a time: ") + key.left(100);
    if (use == InstantUse::Points)
        sleepLog(LogLevel::Error,
                 QStringLiteral("Error parsing timestamp string in "
                                "_prepareStandardVariableDataForSession: ")
                     + key.left(100),
                 error);
    else
        sleepLog(LogLevel::Error,
                 QStringLiteral("Error parsing timestamp for earliest calculation: ")
                     + key.left(100),
                 error);
    return std::nullopt;
}

// Gives the number to plot, or nothing when the sample must be left out. Zero is dropped for "hr"
// and "hrv" but kept for "breathing", where only negative values are rejected; other keys pass any
// number.
std::optional<double> normalizedValue(const QString &key, const Value &value)
{
    if (key == u"hypnogram") {
        if (value.isText()) {
            const auto phase = sleepPhaseFromText(value.toText());
            return phase ? std::optional<double>(multiNightSleepLevel(*phase)) : std::nullopt;
        }
        if (!value.isNumber())
            return std::nullopt;
        // The fraction is cut before the range check: 4.7 becomes level 4 and is kept, while 0.9
        // becomes 0 and is dropped.
        const double level = std::trunc(value.toDouble());
        return level >= 1 && level <= 4 ? std::optional(level) : std::nullopt;
    }
    if (!value.isNumber())
        return std::nullopt;
    const double number = value.toDouble();
    if ((key == u"hr" || key == u"hrv") && number <= 0)
        return std::nullopt;
    if (key == u"breathing" && number < 0)
        return std::nullopt;
    return number;
}

// Lowers everything after the first letter, so "hrv" becomes "Hrv" in a series label.
QString capitalized(const QString &key)
{
    if (key.isEmpty())
        return key;
    return key.left(1).toUpper() + key.mid(1).toLower();
}

QString dateLabel(const Row &night)
{
    // The result is an optional within an optional, so both layers have to be checked before the
    // date is read. A date of 5 March 2024 gives "05.03.2024".
    const auto date = metric_query::getSuitableDateTimeFromDataPoint(night);
    if (!date || !*date)
        return QStringLiteral("Unknown Date");
    const common::DateTime &day = **date;
    return QStringLiteral("%1.%2.%3")
        .arg(day.day(), 2, 10, QLatin1Char('0'))
        .arg(day.month(), 2, 10, QLatin1Char('0'))
        .arg(day.year(), 4, 10, QLatin1Char('0'));
}

// Reads an integer as epoch milliseconds or takes a date-time as it is; a start time stored as
// text gives nothing.
std::optional<common::DateTime> startTimeOf(const Row &night, const QString &integration)
{
    const Value &start = night.value(QString(integration + QStringLiteral(".sleep.start_time")));
    if (start.isInt())
        return common::DateTime::fromMillisecondsSinceEpoch(start.toInt());
    if (start.isDateTime())
        return start.toDateTime();
    return std::nullopt;
}

} // namespace

// Opaque colors, built on the first call and kept for the life of the process, so the returned
// reference stays valid. The list must not become empty, because resolveSleepSessionColors takes
// an index modulo its size.
const std::vector<ArgbColor> &sleepSessionPalette()
{
    static const std::vector<ArgbColor> palette{{0xFF2196F3U},
                                                {0xFF4CAF50U},
                                                {0xFFFF9800U},
                                                {0xFF9C27B0U},
                                                {0xFFF44336U},
                                                {0xFF009688U},
                                                {0xFFE91E63U},
                                                {0xFF3F51B5U},
                                                {0xFF00BCD4U},
                                                {0xFF795548U}};
    return palette;
}

// Looks for a text id under "id", then under the integration's own key, and last under any key
// ending in ".sleep.id". An id that isn't text is passed over at each step.
std::optional<QString> sleepSessionId(const Row &night)
{
    if (const Value &id = night.value(u"id"); id.isText())
        return id.toText();
    if (const auto integration = sleepSessionIntegration(night)) {
        if (const Value &id = night.value(QString(*integration + QStringLiteral(".sleep.id")));
            id.isText())
            return id.toText();
    }
    for (const metric_query::RowEntry &entry : night) {
        if (entry.key.endsWith(u".sleep.id") && entry.value.isText())
            return entry.value.toText();
    }
    return std::nullopt;
}

// Never empty-handed: the night at index 3 without an id becomes "unknown_session_3". The name is
// the key of the earliest-timestamp map, so callers must pass the same position for a night each
// time or the later lookup misses.
QString sleepSessionName(const Row &night, std::size_t position)
{
    return sleepSessionId(night).value_or(QStringLiteral("unknown_session_")
                                          + QString::number(position));
}

// An explicit text value wins, then the shape of the keys decides. sleepSessionId calls this
// method, so it must not call back into it.
std::optional<QString> sleepSessionIntegration(const Row &night)
{
    if (const Value &integration = night.value(u"integration"); integration.isText())
        return integration.toText();
    for (const metric_query::RowEntry &entry : night) {
        // The name comes from the key and not from its value: "oura.sleep.integration" gives
        // "oura" whatever is stored there.
        if (entry.key.endsWith(u".sleep.integration"))
            return entry.key.section(u'.', 0, 0);
    }
    // With keys of several providers in one row, the order of this list decides which one is
    // taken.
    for (const char16_t *provider : {u"oura", u"polar", u"garmin"}) {
        const QString prefix = QString::fromUtf16(provider) + QStringLiteral(".sleep.");
        for (const metric_query::RowEntry &entry : night) {
            if (entry.key.startsWith(prefix))
                return QString::fromUtf16(provider);
        }
    }
    return std::nullopt;
}

// Returns the samples as a row whose keys are the instants and whose values are the readings. A
// missing entry or one that isn't a map gives nothing, which differs from a map that is present
// but empty.
std::optional<Row>
sleepSessionSamples(const Row &night, const QString &integration, const QString &key)
{
    const QString base = integration + QStringLiteral(".sleep.") + key;
    const Value *value = nullptr;
    if (key == u"hypnogram") {
        value = night.find(base);
        // The "_samples" key is tried only if the plain one is absent or null. A plain value of
        // another type, such as a text, ends the search without a result.
        if (!value || value->isNull())
            value = night.find(QString(base + QStringLiteral("_samples")));
    } else {
        value = night.find(QString(base + QStringLiteral("_samples")));
    }
    if (!value || !value->isMap())
        return std::nullopt;
    return value->toMap();
}

// A variable is listed once if at least one night has a non-empty sample map for it. The sample
// values aren't examined, so a listed variable can still yield no points after normalizedValue has
// filtered them.
QStringList availableSleepSessionVariables(const std::vector<Row> &nights)
{
    QStringList available;
    for (const Row &night : nights) {
        const auto integration = sleepSessionIntegration(night);
        if (!integration)
            continue;
        for (const QString &key : sleepSessionVariables) {
            const auto samples = sleepSessionSamples(night, *integration, key);
            if (samples && !samples->isEmpty() && !available.contains(key))
                available << key;
        }
    }
    available.sort();
    return available;
}

// Maps each session name to the instant that becomes x = 0 for that night. Nights without an
// integration or any usable time get no entry, and buildSleepMultiSessionSeries then draws nothing
// for them.
std::map<QString, common::DateTime> earliestSleepSessionTimestamps(const std::vector<Row> &nights)
{
    std::map<QString, common::DateTime> earliest;
    for (std::size_t i = 0; i < nights.size(); ++i) {
        const Row &night = nights[i];
        const QString name = sleepSessionName(night, i);
        const auto integration = sleepSessionIntegration(night);
        if (!integration) {
            sleepLog(LogLevel::Warning,
                     QStringLiteral("Could not determine integration for session ") + name
                         + QStringLiteral(", skipping timestamp calculation"));
            continue;
        }
        std::optional<common::DateTime> first;
        // The minimum runs over all session variables, not just the selected ones, so the curves
        // of one night share an origin and don't shift when the selection changes. Readings are
        // ignored here: a sample whose value is later dropped still counts.
        for (const QString &key : sleepSessionVariables) {
            const auto samples = sleepSessionSamples(night, *integration, key);
            if (!samples)
                continue;
            for (const metric_query::RowEntry &entry : *samples) {
                const auto instant = sampleInstant(entry.key, InstantUse::Alignment);
                if (instant && (!first || *instant < *first))
                    first = instant;
            }
        }
        // The recorded start time is only a fallback; it is not compared with the samples when at
        // least one of them has a readable instant.
        if (!first)
            first = startTimeOf(night, *integration);
        if (!first) {
            sleepLog(LogLevel::Warning,
                     QStringLiteral("Could not calculate earliest timestamp for session ") + name
                         + QStringLiteral(" (integration: ") + *integration
                         + QStringLiteral("). No sample data or start_time found."));
            continue;
        }
        // If two nights share a name, the later one's timestamp replaces the earlier one's.
        earliest.insert_or_assign(name, *first);
    }
    return earliest;
}

// Returns exactly one color per night, in the same order, as buildSleepMultiSessionSeries expects.
// Overrides are matched by real id only, so a night with a placeholder name always gets a palette
// color.
std::vector<ArgbColor>
resolveSleepSessionColors(const std::vector<Row> &nights,
                          const std::optional<QHash<QString, ArgbColor>> &overrides)
{
    const std::vector<ArgbColor> &palette = sleepSessionPalette();
    std::vector<ArgbColor> colors;
    colors.reserve(nights.size());
    for (std::size_t i = 0; i < nights.size(); ++i) {
        const auto id = sleepSessionId(nights[i]);
        if (overrides && id) {
            if (const auto found = overrides->constFind(*id); found != overrides->cend()) {
                colors.push_back(*found);
                continue;
            }
        }
        // The index is the night's position, so an override on one night doesn't shift the colors
        // of the others. With ten colors, the night at index 10 starts again with the first.
        colors.push_back(palette[i % palette.size()]);
    }
    return colors;
}

// Drops samples with an unreadable instant or a rejected value, and returns the rest in ascending
// x.
std::vector<SleepChartItem> sleepSessionChartItems(const Row &night,
                                                   const QString &integration,
                                                   const QString &key,
                                                   const common::DateTime &earliest)
{
    std::vector<SleepChartItem> items;
    const auto samples = sleepSessionSamples(night, integration, key);
    if (!samples)
        return items;
    items.reserve(static_cast<std::size_t>(samples->size()));
    for (const metric_query::RowEntry &entry : *samples) {
        const auto instant = sampleInstant(entry.key, InstantUse::Points);
        if (!instant)
            continue;
        const auto value = normalizedValue(key, entry.value);
        if (!value)
            continue;
        // Whole seconds, cut toward zero.
        const std::int64_t x = instant->difference(earliest).count() / 1'000'000;
        items.push_back({.x = x, .value = *value, .time = *instant});
    }
    const auto byX = [](const SleepChartItem &a, const SleepChartItem &b) {
        return std::get<std::int64_t>(a.x) < std::get<std::int64_t>(b.x);
    };
    // Samples mostly come in time order already.
    if (!std::is_sorted(items.begin(), items.end(), byX))
        std::stable_sort(items.begin(), items.end(), byX);
    return items;
}

std::vector<SleepMultiSessionPoint>
sleepMultiSessionPointsFromChartData(const std::vector<SleepChartItem> &items)
{
    std::vector<SleepMultiSessionPoint> points;
    points.reserve(items.size());
    for (const SleepChartItem &item : items) {
        // The unit follows the type held: integers stay as they are, seconds in the case of
        // sleepSessionChartItems, while date-times become epoch milliseconds.
        const double x =
            std::holds_alternative<std::int64_t>(item.x)
                ? static_cast<double>(std::get<std::int64_t>(item.x))
                : static_cast<double>(std::get<common::DateTime>(item.x).millisecondsSinceEpoch());
        points.push_back({.x = x, .y = item.value, .originalTimestamp = item.time});
    }
    return points;
}

// Produces one series per night and selected variable, night by night, and leaves out pairs
// without points.
std::vector<SleepMultiSessionSeries>
buildSleepMultiSessionSeries(const SleepMultiSessionSeriesInput &input)
{
    std::vector<SleepMultiSessionSeries> series;
    for (std::size_t i = 0; i < input.nights.size(); ++i) {
        if (i >= input.colors.size()) {
            sleepLog(LogLevel::Warning,
                     QStringLiteral("Session index ") + QString::number(i)
                         + QStringLiteral(" out of bounds for colors (length: ")
                         + QString::number(input.colors.size()) + QStringLiteral("). Skipping."));
            continue;
        }
        const Row &night = input.nights[i];
        const QString name = sleepSessionName(night, i);
        const auto integration = sleepSessionIntegration(night);
        const auto earliest = input.earliestTimestamps.find(name);
        // Compared with the session name, so a night without an id can be highlighted through its
        // placeholder.
        const bool hovered = input.hoveredSessionId && *input.hoveredSessionId == name;
        for (const QString &key : input.selectedVariables) {
            if (!integration) {
                sleepLog(LogLevel::Warning,
                         QStringLiteral("Skipping variable ") + key
                             + QStringLiteral(" for session ") + name
                             + QStringLiteral(" due to missing integration."));
                continue;
            }
            if (earliest == input.earliestTimestamps.end())
                continue;
            std::vector<SleepMultiSessionPoint> points = sleepMultiSessionPointsFromChartData(
                sleepSessionChartItems(night, *integration, key, earliest->second));
            if (points.empty())
                continue;
            series.push_back({.label = dateLabel(night) + u' ' + *integration
                                       + QStringLiteral(" - ") + capitalized(key),
                              .points = std::move(points),
                              .color = input.colors[i],
                              .yAxisSide = input.yAxisSides.value(key, SleepGraphYAxisSide::Left),
                              .lineWidth = hovered ? 4.5 : 2.0,
                              .opacity = hovered || !input.hoveredSessionId ? 1.0 : 0.4,
                              .isStepLine = key == u"hypnogram",
                              .isCurved = key != u"hypnogram"});
        }
    }
    return series;
}

} // namespace tavrolo::sleep
