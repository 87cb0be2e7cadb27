/*
 * Pairs metric names with columns of the sessions table through one fixed table and answers
 * lookups in both directions by scanning it. Whether a column exists, and its stored type, comes
 * from a second source: the column list the database table declares. The two are not checked
 * against each other, so a changed column has to be kept in step in both places. Two small string
 * helpers cut dotted variable names down to the form the table uses.
 */
#include "features/training/data/session_column_mapping.h"

#include "data/database/training_sessions_table.h"

#include <QStringList>

#include <array>
#include <vector>

namespace tavrolo::training {

namespace {

using T = ColumnValueType;

// Row order matters for columnToVariable, where a later row naming the same column beats an
// earlier one. The array size has to follow the rows: too many do not compile, too few leave
// trailing rows with null names.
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

ColumnValueType valueTypeOf(database::ValueKind kind)
{
    switch (kind) {
    case database::ValueKind::Integer:
    case database::ValueKind::StoredEnum:
        return T::Integer;
    case database::ValueKind::Real:
        return T::Real;
    case database::ValueKind::Boolean:
        return T::Boolean;
    case database::ValueKind::DateTime:
        return T::DateTime;
    // Text leaves the switch instead of using a default label, so a compiler can still warn about
    // an unhandled new kind, and an unexpected value ends up as text too.
    case database::ValueKind::Text:
        break;
    }
    return T::Text;
}

// The columns of "training_sessions" with their stored types, from the table's declaration.
std::optional<ColumnValueType> sessionColumnType(QAnyStringView column)
{
    // Built once, on the first call; C++ makes that initialisation thread-safe, and afterwards the
    // list is only read.
    static const std::vector<database::ColumnInfo> columns =
        database::TrainingSessionsTable::columns();
    for (const database::ColumnInfo &info : columns) {
        // The comparison is exact and case-sensitive, so "HR_MAX" does not find "hr_max".
        if (QAnyStringView::equal(column, info.sqlName)) {
            return valueTypeOf(info.kind);
        }
    }
    return std::nullopt;
}

} // namespace

std::span<const VariableColumn> variableToColumnMap()
{
    return variables;
}

// The pointer leads into the constant table, so it stays valid for the whole run and must not be
// freed.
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
    // There is no early exit, so later rows overwrite earlier ones: "polar_cardio_load" matches
    // the row "cardio_load" first and "polar_cardio_load" later, and the latter is returned. In
    // the same way "running_index" is reported as "polar_running_index".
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
    return sessionColumnType(column).has_value();
}

ColumnValueType getColumnType(QAnyStringView column)
{
    // An unknown name and a real text column give the same answer; isTrainingSessionColumn tells
    // them apart.
    return sessionColumnType(column).value_or(ColumnValueType::Text);
}

QString metricNameOf(const QString &variable)
{
    const QStringList parts = variable.split(u'.');
    // split gives at least one part even for an empty string, so fewer than two parts means there
    // was no dot.
    if (parts.size() < 2) {
        return variable;
    }
    // Only the first part is dropped: "a.b.c" becomes "b.c", where lastPartOf gives "c".
    return parts.mid(1).join(u'.');
}

QString lastPartOf(const QString &variable)
{
    const qsizetype dot = variable.lastIndexOf(u'.');
    return dot < 0 ? variable : variable.mid(dot + 1);
}

} // namespace tavrolo::training
