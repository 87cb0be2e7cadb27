/*
 * Turns a day's activity record into its outward forms and defines when two such days are equal.
 * One table pairs each integer counter's key with a pointer to its field, and serialisation, text
 * output, equality and hashing all loop over it, so a counter is handled alike in each. The
 * helpers convert time-keyed maps and row vectors into the nested values that the field sink
 * accepts. Equality and hash must read the same set of fields, since hashed containers need equal
 * days to hash alike.
 */
#include "features/activity/daily_activity.h"

#include "features/activity/health_row_fields.h"
#include "features/activity/health_row_json.h"

#include <QStringList>

#include <array>
#include <functional>

namespace tavrolo::activity {

namespace {
using metric_query::Row;
using metric_query::Value;
using metric_query::ValueList;

// Works for both integer and floating-point series, because only the pair structure of the map is
// used. Map iteration is ordered, so entries are appended from the earliest time to the latest.
template<typename Series>
Row seriesRow(const Series &series)
{
    Row row;
    row.reserve(static_cast<int>(series.size()));
    for (const auto &[time, value] : series)
        row.append(time.toIso8601String(), Value(value));
    return row;
}

// Each series becomes its own nested row, so separate series stay apart even if their times
// overlap. An empty vector gives an empty list.
template<typename Series>
ValueList seriesList(const std::vector<Series> &list)
{
    ValueList values;
    values.reserve(list.size());
    for (const Series &series : list)
        values.emplace_back(seriesRow(series));
    return values;
}

ValueList rowList(const std::vector<Row> &rows)
{
    return ValueList(rows.begin(), rows.end());
}

// The integer counters from `steps` to `sedentaryTime`, in field order, with their keys.
struct Counter
{
    const char *plainKey;
    std::int64_t DailyActivity::*field;
};

// Order matters here: toString pairs these entries by index with its own array of names. A new
// entry needs a name at the same position there, both array sizes raised, and `fieldCount` in the
// header raised with them.
constexpr std::array<Counter, 18> counters{{
    {"steps", &DailyActivity::steps},
    {"steps_target", &DailyActivity::stepsTarget},
    {"calories_active", &DailyActivity::caloriesActive},
    {"calories_total", &DailyActivity::caloriesTotal},
    {"calories_target", &DailyActivity::caloriesTarget},
    {"sedentary_met_minutes", &DailyActivity::sedentaryMetMinutes},
    {"resting_time", &DailyActivity::restingTime},
    {"non_wear_time", &DailyActivity::nonWearTime},
    {"medium_activity_time", &DailyActivity::mediumActivityTime},
    {"medium_activity_met_minutes", &DailyActivity::mediumActivityMetMinutes},
    {"high_activity_met_minutes", &DailyActivity::highActivityMetMinutes},
    {"high_activity_time", &DailyActivity::highActivityTime},
    {"low_activity_time", &DailyActivity::lowActivityTime},
    {"low_activity_met_minutes", &DailyActivity::lowActivityMetMinutes},
    {"inactivity_alerts", &DailyActivity::inactivityAlerts},
    {"equivalent_walking_distance_meters", &DailyActivity::equivalentWalkingDistanceMeters},
    {"target_meters", &DailyActivity::targetMeters},
    {"sedentary_time", &DailyActivity::sedentaryTime},
}};

QString optionalText(const std::optional<std::int64_t> &value)
{
    return value ? QString::number(*value) : QStringLiteral("null");
}
} // namespace

// Emits 2 leading fields, 18 counters and 11 more, which makes the 31 declared as `fieldCount`.
// The two keys differ only for the heart rate figures: the average is "hr_average" in the plain
// form but "activity.daily_hr_average" in the prefixed one.
void DailyActivity::writeFields(const HealthFieldSink &put) const
{
    put("date", "date", Value(date.millisecondsSinceEpoch()));
    put("integration", "integration", Value(integration));
    for (const Counter &counter : counters)
        put(counter.plainKey, counter.plainKey, Value(this->*counter.field));
    put("average_met_minutes", "average_met_minutes", Value(averageMetMinutes));
    put("score", "score", Value(score));
    put("activity_classes", "activity_classes", Value(seriesRow(activityClasses)));
    put("step_samples", "step_samples", Value(seriesList(stepSamples)));
    put("met_samples", "met_samples", Value(seriesList(metSamples)));
    put("hr_samples", "hr_samples", Value(rowList(hrSamples)));
    put("hr_average", "daily_hr_average", optionalValue(averageHeartRate));
    put("hr_max", "daily_hr_max", optionalValue(maxHeartRate));
    put("hr_min", "daily_hr_min", optionalValue(minHeartRate));
    put("active_time_minutes", "active_time_minutes", Value(activeTimeMinutes));
    // No field backs this key; it is written with an empty value so that the key is still present
    // in the row.
    put("device_id", "device_id", Value());
}

// Lists the compared fields plus the three heart rate figures; sample series and active minutes
// are not printed. A missing heart rate prints as "null", which keeps it distinct from 0.
QString DailyActivity::toString() const
{
    QStringList parts{QStringLiteral("date: ") + date.toString(),
                      QStringLiteral("integration: ") + integration};
    // Entry i names the field of `counters[i]`, so swapping two names here would label values
    // wrongly without a compile error.
    static constexpr std::array<const char *, 18> names{"steps",
                                                        "stepsTarget",
                                                        "caloriesActive",
                                                        "caloriesTotal",
                                                        "caloriesTarget",
                                                        "sedentaryMetMinutes",
                                                        "restingTime",
                                                        "nonWearTime",
                                                        "mediumActivityTime",
                                                        "mediumActivityMetMinutes",
                                                        "highActivityMetMinutes",
                                                        "highActivityTime",
                                                        "lowActivityTime",
                                                        "lowActivityMetMinutes",
                                                        "inactivityAlerts",
                                                        "equivalentWalkingDistanceMeters",
                                                        "targetMeters",
                                                        "sedentaryTime"};
    for (std::size_t i = 0; i < counters.size(); ++i)
        parts << QString::fromLatin1(names[i]) + QStringLiteral(": ")
                     + QString::number(this->*counters[i].field);
    parts << QStringLiteral("averageMetMinutes: ") + metric_query::realTextForm(averageMetMinutes)
          << QStringLiteral("score: ") + QString::number(score)
          << QStringLiteral("activityClasses: ") + healthRowJson(seriesRow(activityClasses))
          << QStringLiteral("averageHeartRate: ") + optionalText(averageHeartRate)
          << QStringLiteral("maxHeartRate: ") + optionalText(maxHeartRate)
          << QStringLiteral("minHeartRate: ") + optionalText(minHeartRate);
    return QStringLiteral("DailyActivity(") + parts.join(QStringLiteral(", ")) + u')';
}

// The cheap date and provider checks come first, and the class map, which can hold many entries,
// is compared last. `averageMetMinutes` is compared exactly, without a tolerance.
bool DailyActivity::operator==(const DailyActivity &other) const
{
    if (date != other.date || integration != other.integration)
        return false;
    for (const Counter &counter : counters) {
        if (this->*counter.field != other.*counter.field)
            return false;
    }
    return averageMetMinutes == other.averageMetMinutes && score == other.score
           && activityClasses == other.activityClasses;
}

// Every part is folded in with XOR, so the order of the steps does not affect the result. Days
// with different contents may share a hash, and equality then tells them apart. A field added to
// operator== may be added here too, but one that equality ignores must stay out.
std::size_t qHash(const DailyActivity &activity, std::size_t seed)
{
    std::size_t hash = seed ^ common::qHash(activity.date) ^ ::qHash(activity.integration);
    for (const Counter &counter : counters)
        hash ^= std::hash<std::int64_t>{}(activity.*counter.field);
    hash ^= std::hash<double>{}(activity.averageMetMinutes);
    hash ^= std::hash<std::int64_t>{}(activity.score);
    for (const auto &[time, value] : activity.activityClasses)
        hash ^= common::qHash(time) ^ std::hash<std::int64_t>{}(value);
    return hash;
}

} // namespace tavrolo::activity
