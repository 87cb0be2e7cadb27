#include "features/sensing/sensing_model.h"

#include "features/activity/health_row_fields.h"
#include "features/activity/health_row_json.h"
#include "features/activity/health_row_values.h"

#include <QStringList>

#include <tuple>

namespace tavrolo::sensing {

namespace {
using activity::healthValueText;
using activity::optionalValue;
using metric_query::Row;
using metric_query::Value;

template<typename Emit>
void writeFields(const SensingModel &m, Emit put)
{
    put("date", "date", Value(m.date.millisecondsSinceEpoch()));
    put("timestamp", "timestamp", Value(m.timestamp.millisecondsSinceEpoch()));
    put("cardiovascular_age", "cardiovascular_age", optionalValue(m.cardiovascularAge));
    put("vo2_max", "vo2_max", optionalValue(m.vo2Max));
    put("spo2_percentage", "spo2_percentage", optionalValue(m.spo2Percentage));
    put("breathing_disturbance_index",
        "breathing_disturbance_index",
        optionalValue(m.breathingDisturbanceIndex));
    put("temperature_celsius", "temperature_celsius", optionalValue(m.temperatureCelsius));
    put("recording_time_delta_milliseconds",
        "recording_time_delta_milliseconds",
        optionalValue(m.recordingTimeDeltaMilliseconds));
    put("sleep_time_skin_temperature_celsius",
        "sleep_time_skin_temperature_celsius",
        optionalValue(m.sleepTimeSkinTemperatureCelsius));
    put("deviation_from_baseline_celsius",
        "deviation_from_baseline_celsius",
        optionalValue(m.deviationFromBaselineCelsius));
    put("test_status", "test_status", optionalValue(m.testStatus));
    put("blood_oxygen_percent", "blood_oxygen_percent", optionalValue(m.bloodOxygenPercent));
    put("spo2_class", "spo2_class", optionalValue(m.spo2Class));
    put("spo2_value_deviation_from_baseline",
        "spo2_value_deviation_from_baseline",
        optionalValue(m.spo2ValueDeviationFromBaseline));
    put("spo2_quality_average_percent",
        "spo2_quality_average_percent",
        optionalValue(m.spo2QualityAveragePercent));
    put("average_heart_rate_bpm", "measurement_hr_average", optionalValue(m.averageHeartRateBpm));
    put("heart_rate_variability_ms", "hrv", optionalValue(m.heartRateVariabilityMs));
    put("spo2_hrv_deviation_from_baseline",
        "spo2_hrv_deviation_from_baseline",
        optionalValue(m.spo2HrvDeviationFromBaseline));
}

auto comparedFields(const SensingModel &m)
{
    return std::tie(m.date,
                    m.timestamp,
                    m.cardiovascularAge,
                    m.vo2Max,
                    m.spo2Percentage,
                    m.breathingDisturbanceIndex);
}

} // namespace

Row SensingModel::toMap() const
{
    return activity::plainHealthRow(18, [this](auto put) { writeFields(*this, put); });
}

Row SensingModel::toMapDomainPrefixed() const
{
    return activity::domainPrefixedHealthRow(
        "sensing", 18, [this](auto put) { writeFields(*this, put); });
}

QString SensingModel::toJson() const
{
    return activity::healthRowJson(toMap());
}

QString SensingModel::toString() const
{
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

bool SensingModel::operator==(const SensingModel &other) const
{
    return comparedFields(*this) == comparedFields(other);
}

std::size_t qHash(const SensingModel &model, std::size_t seed)
{
    return activity::healthFieldsHash(comparedFields(model), seed);
}

} // namespace tavrolo::sensing
