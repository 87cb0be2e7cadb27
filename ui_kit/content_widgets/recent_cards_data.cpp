/*
 * Turns the records of the recent cards into JSON and display texts, and assembles the sleep
 * card's inputs. Each toMap builds an object with a fixed set of keys, and the matching toJson is
 * that object written out as text. The formatting functions depend on their arguments alone; only
 * ResizableIndicatorRule keeps state between calls.
 */
#include "ui_kit/content_widgets/recent_cards_data.h"

#include "ui_kit/content_widgets/internal/json_or_null.h"

#include <QHash>

namespace tavrolo::content_widgets {

using internal::orNull;

namespace {

// dump() without an indent gives a single line. It throws on strings that are not UTF-8, which is
// why Qt strings go into the maps through toStdString().
QString jsonText(const nlohmann::ordered_json &map)
{
    return QString::fromStdString(map.dump());
}

template<typename E>
std::string caseName(E value)
{
    return std::string(widget_spec::enumName(value));
}

constexpr kit::Icon sleepGlyph{0xE11E};

} // namespace

nlohmann::ordered_json TrainingCardData::toMap() const
{
    // ordered_json keeps insertion order, so moving an assignment below changes the written text.
    nlohmann::ordered_json map = nlohmann::ordered_json::object();
    map["id"] = id.toStdString();
    map["startTime"] = startTime.millisecondsSinceEpoch();
    map["sportType"] = sportType.toStdString();
    map["duration"] = duration.count();
    map["distance"] = orNull(distance);
    map["hrAverage"] = orNull(hrAverage);
    map["hrMax"] = orNull(hrMax);
    map["calories"] = orNull(calories);
    map["elevationGain"] = orNull(elevationGain);
    map["avgSpeed"] = orNull(avgSpeed);
    map["avgPace"] = orNull(avgPace);
    map["title"] = orNull(title);
    // The record holds no tags; the key is written anyway so that the object's shape stays the
    // same.
    map["tags"] = nullptr;
    map["integration"] = orNull(integration);
    return map;
}

QString TrainingCardData::toJson() const
{
    return jsonText(toMap());
}

nlohmann::ordered_json SleepCardData::toMap() const
{
    nlohmann::ordered_json map = nlohmann::ordered_json::object();
    map["id"] = id.toStdString();
    map["date"] = date.millisecondsSinceEpoch();
    map["duration"] = duration.count();
    map["sleepScore"] = orNull(sleepScore);
    map["hrAverage"] = orNull(hrAverage);
    map["hrvAverage"] = orNull(hrvAverage);
    map["breathingAverage"] = orNull(breathingAverage);
    // A plain string here, not an optional as in TrainingCardData: an empty one is written as ""
    // and not as null.
    map["integration"] = integration.toStdString();
    map["sleepStages"] = nullptr;
    map["efficiency"] = orNull(efficiency);
    return map;
}

QString SleepCardData::toJson() const
{
    return jsonText(toMap());
}

nlohmann::ordered_json QueryValueMetric::toMap() const
{
    // Every inner pair starts with a string, which makes the JSON library build an object from
    // this list and not an array.
    return {{"metric", metric.toStdString()},
            {"type", caseName(type)},
            {"timeType", caseName(timeType)}};
}

QString QueryValueMetric::toJson() const
{
    return jsonText(toMap());
}

QString QueryValueMetric::toString() const
{
    // The three-argument arg() fills all places in one pass, so a metric that itself contains "%2"
    // stays intact.
    return QStringLiteral("QueryValueMetric(metric: %1, type: %2, timeType: %3)")
        .arg(metric,
             QString::fromStdString(caseName(type)),
             QString::fromStdString(caseName(timeType)));
}

// Covers the same three fields that operator== compares; equal metrics must give equal hashes to
// work as QHash keys.
std::size_t qHash(const QueryValueMetric &metric, std::size_t seed)
{
    return qHashMulti(
        seed, metric.metric, static_cast<int>(metric.type), static_cast<int>(metric.timeType));
}

QString formatSleepCardDuration(std::chrono::milliseconds duration)
{
    // The cast cuts towards zero: 7 h 32 min 50 s gives 452 minutes, split into 7 and 32, and 59
    // seconds give "0m".
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(duration).count();
    const auto hours = minutes / 60;
    const auto rest = minutes % 60;
    // Checked before the rest, so that a zero duration reads "0m" and not "0h".
    if (hours == 0)
        return QString::number(rest) + u'm';
    if (rest == 0)
        return QString::number(hours) + u'h';
    return QStringLiteral("%1h %2m").arg(hours).arg(rest);
}

QString capitalizeFirst(const QString &text)
{
    if (text.isEmpty())
        return text;
    return text.left(1).toUpper() + text.mid(1).toLower();
}

std::optional<QString> sourceDisplayName(const std::optional<QString> &name)
{
    if (!name || name->isEmpty())
        return std::nullopt;
    // Leaves the rest alone, unlike capitalizeFirst, so inner capitals survive: "myApp" becomes
    // "MyApp", not "Myapp".
    return name->left(1).toUpper() + name->mid(1);
}

RecentSummaryCardInputs sleepSummaryCardInputs(const SleepCardData &night, const QString &dateText)
{
    RecentSummaryCardInputs inputs{.icon = sleepGlyph,
                                   .title = QStringLiteral("Sleep"),
                                   .subtitle = dateText,
                                   .primaryValue = formatSleepCardDuration(night.duration),
                                   .primaryLabel = QStringLiteral("Time asleep"),
                                   .source = sourceDisplayName(night.integration)};
    // An absent value adds no cell, while a 0 does. The lambda writes to inputs by reference, and
    // the order of the calls is the order of the stats.
    const auto addWhole = [&inputs](const char *label, const std::optional<int> &value) {
        if (value)
            inputs.stats.push_back({QString::fromLatin1(label), QString::number(*value)});
    };
    addWhole("Score", night.sleepScore);
    addWhole("HR", night.hrAverage);
    addWhole("HRV", night.hrvAverage);
    if (night.breathingAverage) {
        // Fixed at one decimal: 14.26 shows as "14.3" and 14 as "14.0".
        inputs.stats.push_back(
            {QStringLiteral("Breaths/min"), QString::number(*night.breathingAverage, 'f', 1)});
    }
    return inputs;
}

// The first radius becomes the reference, and any exact difference from it sets a flag that is not
// cleared again. Radii of 50, 50, 60, 50 give true, true, false, false: returning to the first
// size does not bring the animation back.
bool ResizableIndicatorRule::animateAt(double radius)
{
    if (!m_initialRadius)
        m_initialRadius = radius;
    if (radius != *m_initialRadius)
        m_resized = true;
    return !m_resized;
}

} // namespace tavrolo::content_widgets
