/*
 * Writes a stress record out in two ways: as named fields handed to a sink, and as one line of
 * text. Optional members go through helpers that accept a missing value, while the two plain
 * numbers are written even when they hold their default of 0.
 */
#include "features/stress/stress_model.h"

#include "core/metric_query/metric_value.h"
#include "features/activity/health_row_fields.h"
#include "features/activity/health_row_values.h"

#include <QStringList>

namespace tavrolo::stress {

namespace {
using activity::healthValueText;
using activity::optionalValue;
using metric_query::Value;
} // namespace

void StressModel::writeFields(const activity::HealthFieldSink &put) const
{
    // Each call gives the plain key, the key of the domain form, and the value. The two keys
    // differ only for the cardio load, its ratio and its status. There are 18 calls, equal to
    // fieldCount in the header, so change both together.
    put("id", "id", optionalValue(id));
    // The date goes out as a number of milliseconds since the epoch, unlike the text form in
    // toString().
    put("date", "date", Value(date.millisecondsSinceEpoch()));
    put("stress_high", "stress_high", Value(stressHigh));
    put("recovery_high", "recovery_high", Value(recoveryHigh));
    put("day_summary", "day_summary", optionalValue(daySummary));
    put("integration", "integration", Value(integration));
    put("cardio_load", "training_load_cardio", optionalValue(cardioLoad));
    put("strain", "strain", optionalValue(strain));
    put("tolerance", "tolerance", optionalValue(tolerance));
    put("cardio_load_ratio", "training_load_ratio", optionalValue(cardioLoadRatio));
    put("very_low_level", "very_low_level", optionalValue(veryLowLevel));
    put("low_level", "low_level", optionalValue(lowLevel));
    put("medium_level", "medium_level", optionalValue(mediumLevel));
    put("high_level", "high_level", optionalValue(highLevel));
    put("very_high_level", "very_high_level", optionalValue(veryHighLevel));
    put("cardio_load_status", "training_load_status", optionalValue(cardioLoadStatus));
    put("resilience_level", "resilience_level", optionalValue(resilienceLevel));
    // No member stands behind this key; it is written with an empty value for each record.
    put("device_id", "device_id", Value());
}

QString StressModel::toString() const
{
    // The integration, cardioLoadStatus and resilienceLevel are not part of the text, so two
    // records that differ only in those print the same.
    const QStringList parts{
        QStringLiteral("id: ") + healthValueText(id),
        QStringLiteral("date: ") + date.toString(),
        QStringLiteral("stressHigh: ") + metric_query::realTextForm(stressHigh),
        QStringLiteral("recoveryHigh: ") + metric_query::realTextForm(recoveryHigh),
        QStringLiteral("daySummary: ") + healthValueText(daySummary),
        QStringLiteral("cardioLoad: ") + healthValueText(cardioLoad),
        QStringLiteral("strain: ") + healthValueText(strain),
        QStringLiteral("tolerance: ") + healthValueText(tolerance),
        QStringLiteral("cardioLoadRatio: ") + healthValueText(cardioLoadRatio),
        QStringLiteral("veryLowLevel: ") + healthValueText(veryLowLevel),
        QStringLiteral("lowLevel: ") + healthValueText(lowLevel),
        QStringLiteral("mediumLevel: ") + healthValueText(mediumLevel),
        QStringLiteral("highLevel: ") + healthValueText(highLevel),
        QStringLiteral("veryHighLevel: ") + healthValueText(veryHighLevel),
    };
    return QStringLiteral("StressModel(") + parts.join(QStringLiteral(", ")) + u')';
}

} // namespace tavrolo::stress
