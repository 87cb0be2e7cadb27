/*
 * Hands a sensing record's values to a caller's sink and renders a short text of it. Both walk the
 * fields in a fixed order, but they differ in reach: writeFields passes on all eighteen, while
 * toString shows just the six that comparedFields ties. Neither changes the record.
 */
#include "features/sensing/sensing_model.h"

#include "features/activity/health_row_fields.h"
#include "features/activity/health_row_values.h"

#include <QStringList>

namespace tavrolo::sensing {

namespace {
using activity::healthValueText;
using activity::optionalValue;
using metric_query::Value;
} // namespace

// Each call passes two keys and then the value; the second key is the one of the domain form. The
// number of calls matches fieldCount, so a field added here needs that constant raised with it.
void SensingModel::writeFields(const activity::HealthFieldSink &put) const
{
    // Both moments go out as milliseconds since the epoch and are always present, unlike the
    // optional fields after them.
    put("date", "date", Value(date.millisecondsSinceEpoch()));
    put("timestamp", "timestamp", Value(timestamp.millisecondsSinceEpoch()));
    put("cardiovascular_age", "cardiovascular_age", optionalValue(cardiovascularAge));
    put("vo2_max", "vo2_max", optionalValue(vo2Max));
    put("spo2_percentage", "spo2_percentage", optionalValue(spo2Percentage));
    put("breathing_disturbance_index",
        "breathing_disturbance_index",
        optionalValue(breathingDisturbanceIndex));
    put("temperature_celsius", "temperature_celsius", optionalValue(temperatureCelsius));
    put("recording_time_delta_milliseconds",
        "recording_time_delta_milliseconds",
        optionalValue(recordingTimeDeltaMilliseconds));
    put("sleep_time_skin_temperature_celsius",
        "sleep_time_skin_temperature_celsius",
        optionalValue(sleepTimeSkinTemperatureCelsius));
    put("deviation_from_baseline_celsius",
        "deviation_from_baseline_celsius",
        optionalValue(deviationFromBaselineCelsius));
    put("test_status", "test_status", optionalValue(testStatus));
    put("blood_oxygen_percent", "blood_oxygen_percent", optionalValue(bloodOxygenPercent));
    put("spo2_class", "spo2_class", optionalValue(spo2Class));
    put("spo2_value_deviation_from_baseline",
        "spo2_value_deviation_from_baseline",
        optionalValue(spo2ValueDeviationFromBaseline));
    put("spo2_quality_average_percent",
        "spo2_quality_average_percent",
        optionalValue(spo2QualityAveragePercent));
    // This field and the next are the two whose keys differ between the forms; a reader of the
    // domain form finds nothing under "average_heart_rate_bpm".
    put("average_heart_rate_bpm", "measurement_hr_average", optionalValue(averageHeartRateBpm));
    put("heart_rate_variability_ms", "hrv", optionalValue(heartRateVariabilityMs));
    put("spo2_hrv_deviation_from_baseline",
        "spo2_hrv_deviation_from_baseline",
        optionalValue(spo2HrvDeviationFromBaseline));
}

QString SensingModel::toString() const
{
    // Two records that differ only in a field such as temperatureCelsius print the same text, just
    // as they compare equal.
    const QStringList parts{
        QStringLiteral("date: ") + date.toString(),
        QStringLiteral("timestamp: ") + timestamp.toString(),
        QStringLiteral("cardiovascularAge: ") + healthValueText(cardiovascularAge),
        QStringLiteral("vo2Max: ") + healthValueText(vo2Max),
        QStringLiteral("spo2Percentage: ") + healthValueText(spo2Percentage),
        QStringLiteral("breathingDisturbanceIndex: ") + healthValueText(breathingDisturbanceIndex),
    };
    return QStringLiteral("SensingModel(") + parts.join(QStringLiteral(", ")) + u')';
}

} // namespace tavrolo::sensing
