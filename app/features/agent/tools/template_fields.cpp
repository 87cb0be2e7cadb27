/*
 * Matches the text given for a workout type or a display unit against fixed tables and words the
 * refusals from tables too, so the values a message offers are values the check accepts.
 * workoutTypeFromLooseName tries the aliases first and then falls back to the stricter
 * workoutTypeNamed. plannedNumberFields links each JSON key to its members, so code can loop over
 * the planned numbers instead of naming each one.
 */
#include "features/agent/tools/template_fields.h"

#include "features/planning/planning_enums.h"

#include <QRegularExpression>
#include <QStringList>

namespace tavrolo::agent_tools {

namespace {

using planning::WorkoutType;

struct WorkoutTypeAlias
{
    // Compared with text that is already lower-cased and stripped, so an entry with a capital, a
    // blank, "_" or "-" could never match.
    const char *normalised;
    WorkoutType type;
};

// The names people and models use for a sport, written without blanks, "_" or "-".
const WorkoutTypeAlias workoutTypeAliases[] = {
    {"cycling", WorkoutType::bike},
    {"cycle", WorkoutType::bike},
    {"biking", WorkoutType::bike},
    {"bicycle", WorkoutType::bike},
    {"outdoorcycling", WorkoutType::bike},
    {"roadcycling", WorkoutType::bike},
    {"ride", WorkoutType::bike},
    {"riding", WorkoutType::bike},
    {"running", WorkoutType::run},
    {"jogging", WorkoutType::run},
    {"swimming", WorkoutType::swim},
    {"mountainbike", WorkoutType::mtb},
    {"mountainbiking", WorkoutType::mtb},
    {"mtb", WorkoutType::mtb},
    {"crosstraining", WorkoutType::xTrain},
    {"crossfit", WorkoutType::xTrain},
    {"xtrain", WorkoutType::xTrain},
    {"skiing", WorkoutType::xcSki},
    {"crosscountryskiing", WorkoutType::xcSki},
    {"walking", WorkoutType::walk},
};

// Read by both the check and the refusal text, so a unit added here is accepted and offered at
// once.
const char *const displayUnits[] = {"meter", "mile", "kilometer", "yard"};

QString typeNamesText()
{
    QStringList names;
    for (const WorkoutType type : planning::allWorkoutTypes)
        names << planning::workoutTypeName(type);
    return names.join(QStringLiteral(", "));
}

} // namespace

// Each row ties one key to the same value in a template and in a set of changes, through member
// pointers. The size 6 is part of the type here and in the header: a seventh row needs both
// changed, and a row taken out without lowering it would leave an entry of null pointers.
const std::array<PlannedNumberField, 6> plannedNumberFields{{
    {"distancePlanned",
     &planning::TrainingSessionTemplate::distancePlanned,
     &planning::TrainingSessionTemplateChanges::distancePlanned},
    {"tssPlanned",
     &planning::TrainingSessionTemplate::tssPlanned,
     &planning::TrainingSessionTemplateChanges::tssPlanned},
    {"ifPlanned",
     &planning::TrainingSessionTemplate::ifPlanned,
     &planning::TrainingSessionTemplateChanges::ifPlanned},
    {"caloriesPlanned",
     &planning::TrainingSessionTemplate::caloriesPlanned,
     &planning::TrainingSessionTemplateChanges::caloriesPlanned},
    {"energyPlanned",
     &planning::TrainingSessionTemplate::energyPlanned,
     &planning::TrainingSessionTemplateChanges::energyPlanned},
    {"elevationGainPlanned",
     &planning::TrainingSessionTemplate::elevationGainPlanned,
     &planning::TrainingSessionTemplateChanges::elevationGainPlanned},
}};

std::optional<WorkoutType> workoutTypeFromLooseName(const QString &text)
{
    // Static, so the pattern is built on the first call and shared by later ones.
    static const QRegularExpression separators(QStringLiteral("[\\s_-]+"));
    const QString trimmed = text.trimmed().toLower();
    // " Mountain-Biking " is first trimmed and lowered to "mountain-biking", then stripped to
    // "mountainbiking", which the table maps to mtb.
    const QString normalised = QString(trimmed).remove(separators);
    for (const WorkoutTypeAlias &alias : workoutTypeAliases) {
        if (normalised == QLatin1String(alias.normalised))
            return alias.type;
    }
    // Whatever the aliases miss is tried as a type name, so the table need not repeat the plain
    // names. The trimmed text is passed, not the stripped one.
    return workoutTypeNamed(trimmed);
}

std::optional<WorkoutType> workoutTypeNamed(const QString &text)
{
    const QString lowered = text.toLower();
    for (const WorkoutType type : planning::allWorkoutTypes) {
        // Both sides are lowered, so capitals in a type's own name don't prevent a match.
        if (planning::workoutTypeName(type).toLower() == lowered)
            return type;
    }
    return std::nullopt;
}

QString invalidWorkoutTypeText(const QString &value)
{
    return QStringLiteral("Invalid workoutType: ") + value + QStringLiteral(". Valid types: ")
           + typeNamesText();
}

// The comparison is exact, so "Meter" and "meters" are both refused.
bool isStructureDisplayUnit(const QString &unit)
{
    for (const char *known : displayUnits) {
        if (unit == QLatin1String(known))
            return true;
    }
    return false;
}

QString invalidDisplayUnitText(const QString &value)
{
    QStringList units;
    for (const char *known : displayUnits)
        units << QString::fromLatin1(known);
    return QStringLiteral("Invalid structureDisplayUnit: ") + value
           + QStringLiteral(". Valid units: ") + units.join(QStringLiteral(", "));
}

} // namespace tavrolo::agent_tools
