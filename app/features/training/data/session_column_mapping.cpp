#include "features/training/data/session_column_mapping.h"

#include <QStringList>

#include <array>

namespace tavrolo::training {

namespace {

using T = ColumnValueType;

constexpr std::array<VariableColumn, 62> variables{{
    {"id", "id", T::Text},
    {"start_time", "start_time", T::DateTime},
    {"end_time", "end_time", T::DateTime},
    {"type", "type", T::Text},
    {"integration", "integration", T::Text},
    {"device_id", "device_id", T::Integer},
    {"distance", "total_distance", T::Real},
    {"duration", "duration_seconds", T::Integer},
    {"calories", "calories_total", T::Integer},
    {"pace_average", "pace_average", T::Real},
    {"pace_max", "pace_max", T::Real, true},
    {"speed_average", "speed_avg", T::Real},
    {"speed_max", "speed_max", T::Real},
    {"cadence_average", "cadence_average", T::Real},
    {"cadence_max", "cadence_max", T::Real},
    {"ascent_total", "ascent_total", T::Real},
    {"descent_total", "descent_total", T::Real},
    {"altitude_max", "altitude_max", T::Real},
    {"altitude_min", "altitude_min", T::Real},
    {"altitude_average", "altitude_average", T::Real},
    {"power_average", "power_average", T::Real},
    {"power_max", "power_max", T::Real},
    {"steps_total", "steps_total", T::Integer},
    {"hr_average", "hr_average", T::Integer},
    {"hr_max", "hr_max", T::Integer},
    {"altitude_samples", "altitude_samples", T::Text},
    {"position_samples", "position_samples", T::Text},
    {"distance_samples", "distance_samples", T::Text},
    {"speed_samples", "speed_samples", T::Text},
    {"cadence_samples", "cadence_samples", T::Text},
    {"power_samples", "power_samples", T::Text},
    {"hr_samples", "hr_samples", T::Text},
    {"rr_samples", "rr_samples", T::Text},
    {"primary_benefit", "primary_benefit", T::Text},
    {"exercise_load", "exercise_load", T::Real},
    {"anaerobic_training_effect", "anaerobic_training_effect", T::Real},
    {"aerobic_training_effect", "aerobic_training_effect", T::Real},
    {"cardio_load", "polar_cardio_load", T::Real},
    {"cardio_load_interpretation", "polar_cardio_load_interpretation", T::Text},
    {"muscle_load", "polar_muscle_load", T::Real},
    {"muscle_load_interpretation", "polar_muscle_load_interpretation", T::Text},
    {"perceived_load", "polar_perceived_load", T::Real},
    {"perceived_load_interpretation", "polar_perceived_load_interpretation", T::Text},
    {"rpe", "user_rpe", T::Text},
    {"polar_cardio_load", "polar_cardio_load", T::Real},
    {"polar_cardio_load_interpretation", "polar_cardio_load_interpretation", T::Text},
    {"polar_muscle_load", "polar_muscle_load", T::Real},
    {"polar_muscle_load_interpretation", "polar_muscle_load_interpretation", T::Text},
    {"polar_perceived_load", "polar_perceived_load", T::Real},
    {"polar_perceived_load_interpretation", "polar_perceived_load_interpretation", T::Text},
    {"polar_rpe", "polar_rpe", T::Integer},
    {"protein_percentage", "protein_percentage", T::Real},
    {"fat_percentage", "fat_percentage", T::Real},
    {"carbs_percentage", "carbs_percentage", T::Real},
    {"running_index", "running_index", T::Real},
    {"polar_running_index", "running_index", T::Real},
    {"tavrolo_hr_pace_factor", "hr_pace_factor", T::Real},
    {"tavrolo_hr_power_factor", "hr_power_factor", T::Real},
    {"tavrolo_decoupling", "decoupling", T::Real},
    {"tavrolo_running_economy", "running_economy", T::Real},
    {"tavrolo_split_type", "split_type", T::Text, true},
    {"tavrolo_split_difference_percent", "split_difference_percent", T::Real, true},
}};

struct ColumnType
{
    const char *column;
    ColumnValueType type;
};

// The columns of "training_sessions" with their stored types.
constexpr std::array<ColumnType, 61> sessionColumns{{
    {"id", T::Text},
    {"type", T::Text},
    {"integration", T::Text},
    {"day", T::Text},
    {"start_time", T::DateTime},
    {"start_time_utc_offset", T::Integer},
    {"end_time", T::DateTime},
    {"name", T::Text},
    {"notes", T::Text},
    {"trigger_method", T::Text},
    {"duration_seconds", T::Integer},
    {"calories_total", T::Integer},
    {"total_distance", T::Real},
    {"pace_average", T::Real},
    {"altitude_average", T::Real},
    {"altitude_max", T::Real},
    {"altitude_min", T::Real},
    {"ascent_total", T::Real},
    {"descent_total", T::Real},
    {"cadence_average", T::Real},
    {"cadence_max", T::Real},
    {"speed_max", T::Real},
    {"speed_avg", T::Real},
    {"power_average", T::Real},
    {"power_max", T::Real},
    {"steps_total", T::Integer},
    {"strides_total", T::Integer},
    {"stride_length_average", T::Real},
    {"hr_average", T::Integer},
    {"hr_max", T::Integer},
    {"device_id", T::Integer},
    {"polar_cardio_load", T::Real},
    {"polar_muscle_load", T::Real},
    {"polar_perceived_load", T::Real},
    {"polar_rpe", T::Integer},
    {"polar_cardio_load_interpretation", T::Text},
    {"polar_muscle_load_interpretation", T::Text},
    {"polar_perceived_load_interpretation", T::Text},
    {"user_rpe", T::Text},
    {"exercise_load", T::Real},
    {"primary_benefit", T::Text},
    {"anaerobic_training_effect", T::Real},
    {"aerobic_training_effect", T::Real},
    {"vo2_max", T::Real},
    {"protein_percentage", T::Real},
    {"fat_percentage", T::Real},
    {"carbs_percentage", T::Real},
    {"running_index", T::Integer},
    {"hr_pace_factor", T::Real},
    {"hr_power_factor", T::Real},
    {"decoupling", T::Real},
    {"running_economy", T::Real},
    {"hr_zone1", T::Integer},
    {"hr_zone2", T::Integer},
    {"hr_zone3", T::Integer},
    {"hr_zone4", T::Integer},
    {"hr_zone5", T::Integer},
    {"hr_zone6", T::Integer},
    {"hr_zone7", T::Integer},
    {"hr_zone8", T::Integer},
    {"zone_revision_id", T::Text},
}};

const ColumnType *sessionColumn(QAnyStringView column)
{
    for (const ColumnType &entry : sessionColumns) {
        if (QAnyStringView::equal(column, QLatin1String(entry.column))) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace

std::span<const VariableColumn> variableToColumnMap()
{
    return variables;
}

const VariableColumn *variableColumn(QAnyStringView metric)
{
    for (const VariableColumn &row : variables) {
        if (QAnyStringView::equal(metric, QLatin1String(row.metric))) {
            return &row;
        }
    }
    return nullptr;
}

QString columnToVariable(QAnyStringView column)
{
    const VariableColumn *last = nullptr;
    for (const VariableColumn &row : variables) {
        if (QAnyStringView::equal(column, QLatin1String(row.column))) {
            last = &row;
        }
    }
    return last ? QString::fromLatin1(last->metric) : column.toString();
}

bool isTrainingSessionColumn(QAnyStringView column)
{
    return sessionColumn(column) != nullptr;
}

ColumnValueType getColumnType(QAnyStringView column)
{
    const ColumnType *entry = sessionColumn(column);
    return entry ? entry->type : ColumnValueType::Text;
}

QString metricNameOf(const QString &variable)
{
    const QStringList parts = variable.split(u'.');
    if (parts.size() < 2) {
        return variable;
    }
    return parts.mid(1).join(u'.');
}

QString lastPartOf(const QString &variable)
{
    const qsizetype dot = variable.lastIndexOf(u'.');
    return dot < 0 ? variable : variable.mid(dot + 1);
}

} // namespace tavrolo::training
