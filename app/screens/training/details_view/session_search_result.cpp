/*
 * Converts search hits and stored rows into the values the session search shows. fromMap() reads
 * loosely typed JSON through small readers that check the type first, so a bad member costs only
 * itself and not the hit. Hits and full sessions share one label builder, which keeps the text of
 * a picked session in the same form as its entry in the list. A stored row becomes a summary
 * session, with defaults for the values it lacks.
 */
#include "screens/training/details_view/session_search_result.h"

#include "common/json_member.h"
#include "data/database/training_sessions_table.h"
#include "features/training/model/training_session.h"

#include <chrono>
#include <cmath>

namespace tavrolo::training_details_view {
namespace {

using Json = nlohmann::ordered_json;

// A missing key and a value that is not a string both give an empty text, so callers cannot tell
// them apart.
QString textAt(const Json &map, const char *key)
{
    const auto *found = common::jsonMember(map, key);
    if (!found || !found->is_string())
        return {};
    return QString::fromStdString(found->get<std::string>());
}

std::optional<double> numberAt(const Json &map, const char *key)
{
    const auto *found = common::jsonMember(map, key);
    if (!found || !found->is_number())
        return std::nullopt;
    return found->get<double>();
}

std::optional<std::int64_t> integerAt(const Json &map, const char *key)
{
    const auto *found = common::jsonMember(map, key);
    if (!found || !found->is_number())
        return std::nullopt;
    // Whole numbers are read directly, because a detour through double loses exactness above 2^53.
    if (found->is_number_integer())
        return found->get<std::int64_t>();
    const double value = found->get<double>();
    // A real beyond the integer range reads as none rather than as an undefined conversion.
    if (!std::isfinite(value) || std::abs(value) >= 9.2e18)
        return std::nullopt;
    // The fraction is cut off, not rounded: 1800.7 becomes 1800.
    return static_cast<std::int64_t>(value);
}

// Metres become kilometres with one decimal, so 10234 shows as "10.2km". The start is shown in
// local time, whatever zone it was stored in.
QString label(const QString &type, const std::optional<common::DateTime> &start, double meters)
{
    const QString when =
        start ? start->toLocal().toQDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))
              : QStringLiteral("Unknown time");
    return type.toUpper() + QStringLiteral(" - ") + when + QStringLiteral(" (")
           + QString::number(meters / 1000.0, 'f', 1) + QStringLiteral("km)");
}

} // namespace

TrainingSessionSearchResult TrainingSessionSearchResult::fromMap(const Json &map)
{
    TrainingSessionSearchResult result;
    // Anything but an object gives a result with all defaults, so the lookups below can rely on a
    // map.
    if (!map.is_object())
        return result;
    result.id = textAt(map, "id");
    result.type = textAt(map, "type");
    result.distanceMeters = numberAt(map, "distance").value_or(0.0);
    result.durationSeconds = integerAt(map, "duration").value_or(0);
    result.avgHeartRate = integerAt(map, "avgHeartRate");
    result.integration = textAt(map, "integration");
    // A missing or unparsable start stays empty; the label then says "Unknown time" and the detail
    // line is blank.
    result.startTime = common::DateTime::tryParse(textAt(map, "startTime"));
    if (const auto tags = map.find("tags"); tags != map.end() && tags->is_array()) {
        for (const Json &tag : *tags) {
            if (tag.is_object())
                result.tags.push_back(tag);
        }
    }
    if (const auto samples = map.find("positionSamples");
        samples != map.end() && samples->is_object()) {
        // Each key is a time and each value a pair of numbers. An entry with an unreadable time,
        // another length or a non-number is skipped, and the rest keep the map's order.
        for (const auto &[key, value] : samples->items()) {
            const auto time = common::DateTime::tryParse(QString::fromStdString(key));
            if (time && value.is_array() && value.size() == 2 && value[0].is_number()
                && value[1].is_number())
                result.positionSamples.push_back(
                    {*time, {value[0].get<double>(), value[1].get<double>()}});
        }
    }
    return result;
}

QString searchResultDisplayText(const TrainingSessionSearchResult &result)
{
    return label(result.type, result.startTime, result.distanceMeters);
}

QString sessionDisplayText(const training::TrainingSession &session)
{
    return label(session.type(), session.startTime(), session.totalDistance());
}

QString searchResultDetailLine(const TrainingSessionSearchResult &result)
{
    if (!result.startTime)
        return {};
    // Seconds are rounded to the nearest minute with halves going up: 2700 gives 45, and 2730,
    // which is 45.5 minutes, gives 46.
    return QStringLiteral("Duration: ")
           + QString::number(std::llround(static_cast<double>(result.durationSeconds) / 60.0))
           + QStringLiteral("min | ") + result.integration;
}

training::TrainingSession summarySessionFromRow(const database::TrainingSessionEntity &row,
                                                const common::DateTime &now)
{
    const common::DateTime start = row.startTime.value_or(now);
    const std::int64_t seconds = row.durationSeconds.value_or(0);
    // A stored end wins even where it disagrees with the duration. Without one, a start at 07:30
    // and 3600 seconds end at 08:30; with no duration either, the end equals the start.
    const common::DateTime end = row.endTime.value_or(start.add(std::chrono::seconds(seconds)));
    training::TrainingSessionOptions options;
    // Absent figures become zero, so a reader of the session cannot tell "not recorded" from a
    // real zero.
    options.totalDistance = row.totalDistance.value_or(0.0);
    options.caloriesTotal = row.caloriesTotal.value_or(0);
    options.hrAverage = row.hrAverage.value_or(0);
    options.hrMax = row.hrMax.value_or(0);
    options.cadenceAverage = row.cadenceAverage.value_or(0.0);
    options.speedMax = row.speedMax.value_or(0.0);
    options.speedAvg = row.speedAvg.value_or(0.0);
    options.powerAverage = row.powerAverage.value_or(0.0);
    options.powerMax = row.powerMax.value_or(0.0);
    return training::TrainingSession(row.id,
                                     row.type,
                                     row.integration,
                                     start,
                                     start,
                                     end,
                                     std::chrono::seconds(seconds),
                                     std::move(options));
}

} // namespace tavrolo::training_details_view
