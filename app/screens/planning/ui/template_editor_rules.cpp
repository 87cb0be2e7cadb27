/*
 * Holds the widget-free rules of the template editor: editing the phase list, turning a draft into
 * a template, and producing the texts, names and colours shown around it. The phase_list functions
 * change the caller's vector in place and find a phase by pointer. draftTemplate() is the common
 * base for the live load estimate and for the template that is saved, so both start from the same
 * fields. The remaining functions keep no state of their own and work on what they are given, with
 * the current time passed in where a stored date or id depends on it.
 */
#include "screens/planning/ui/template_editor_rules.h"

#include "features/planning/workout_step.h"
#include "features/planning/workout_type.h"
#include "logging/log_manager.h"

#include <QRegularExpression>

#include <algorithm>

namespace tavrolo::planning_ui {

using planning::WorkoutStep;
using planning::WorkoutStepPtr;

namespace phase_list {

namespace {

// Compares shared pointers, not contents: two phases with equal values stay distinct, and a copy
// of a phase is not found. Only the top level is searched, not the steps inside a repetition.
auto findPhase(std::vector<WorkoutStepPtr> &phases, const WorkoutStepPtr &phase)
{
    return std::find(phases.begin(), phases.end(), phase);
}

} // namespace

// The number in the name is the list size plus one, so a list of two gets "New phase 3". After a
// removal a number can occur twice; the name is a label, not a key.
void addPhase(std::vector<WorkoutStepPtr> &phases, bool finnish)
{
    auto step = std::make_shared<WorkoutStep>();
    step->name = (finnish ? QStringLiteral("Uusi vaihe ") : QStringLiteral("New phase "))
                 + QString::number(phases.size() + 1);
    step->intensityClass = planning::IntensityClass::active;
    // A new phase starts at 300 seconds, which is 5 minutes.
    step->length = {.unit = planning::LengthUnit::second, .value = 300};
    step->type = planning::StepType::step;
    phases.push_back(std::move(step));
}

// Turns the phase into a repetition holding its earlier sub phases plus a new one. A plain phase
// gets "Sub phase 1"; one that already has two gets "Sub phase 3". The list entry is replaced by a
// new object, so a separately held pointer to the old phase no longer finds anything here.
void addSubPhase(std::vector<WorkoutStepPtr> &phases, const WorkoutStepPtr &phase, bool finnish)
{
    const auto at = findPhase(phases, phase);
    if (at == phases.end())
        return;
    // Copies the list of pointers: the old phase keeps its own list, while the sub steps
    // themselves are shared with the new one.
    std::vector<WorkoutStepPtr> subSteps = phase->steps.value_or(std::vector<WorkoutStepPtr>{});
    auto sub = std::make_shared<WorkoutStep>();
    sub->name = (finnish ? QStringLiteral("Alivaihe ") : QStringLiteral("Sub phase "))
                + QString::number(subSteps.size() + 1);
    sub->intensityClass = planning::IntensityClass::active;
    sub->length = {.unit = planning::LengthUnit::second, .value = 120};
    sub->type = planning::StepType::step;
    subSteps.push_back(std::move(sub));

    // A fresh step is built instead of changing the old one, so other holders of the old pointer
    // do not see it become a repetition.
    auto repetition = std::make_shared<WorkoutStep>();
    repetition->type = planning::StepType::repetition;
    repetition->intensityClass = phase->intensityClass;
    repetition->name = phase->name;
    repetition->length = phase->length;
    repetition->intensityTarget = phase->intensityTarget;
    repetition->cadenceTarget = phase->cadenceTarget;
    repetition->steps = std::move(subSteps);
    repetition->repeatCondition = phase->repeatCondition;
    // An existing condition is kept, so adding another sub phase does not reset the chosen repeat
    // count. Three repetitions apply only when there was none.
    if (!repetition->repeatCondition) {
        planning::RepeatCondition three = planning::RepeatCondition::stepCount(3);
        three.unit = QStringLiteral("repetitions");
        repetition->repeatCondition = three;
    }
    *at = std::move(repetition);
}

// A phase that is not in the list leaves it unchanged.
void removePhase(std::vector<WorkoutStepPtr> &phases, const WorkoutStepPtr &phase)
{
    if (const auto at = findPhase(phases, phase); at != phases.end())
        phases.erase(at);
}

// The new phase takes over the old one's position; an unknown old phase changes nothing.
void replacePhase(std::vector<WorkoutStepPtr> &phases,
                  const WorkoutStepPtr &oldPhase,
                  WorkoutStepPtr newPhase)
{
    if (const auto at = findPhase(phases, oldPhase); at != phases.end())
        *at = std::move(newPhase);
}

// newIndex is a gap counted while the moved phase is still in the list. Moving A from 0 to 3 in A,
// B, C, D lowers the target to 2 and gives B, C, A, D.
void reorderPhases(std::vector<WorkoutStepPtr> &phases, int oldIndex, int newIndex)
{
    const int count = static_cast<int>(phases.size());
    if (oldIndex < 0 || oldIndex >= count)
        return;
    if (oldIndex < newIndex)
        --newIndex;
    // After the erase the list holds count - 1 phases, so count - 1 is its end and the last valid
    // place to insert.
    newIndex = std::clamp(newIndex, 0, count - 1);
    WorkoutStepPtr moved = phases[static_cast<std::size_t>(oldIndex)];
    phases.erase(phases.begin() + oldIndex);
    phases.insert(phases.begin() + newIndex, std::move(moved));
}

} // namespace phase_list

// Rounds down to whole minutes and leaves out zero hours: 5430 seconds give "1h 30m", 2730 give
// "45m" and 59 give "0m".
QString formatTemplateDuration(std::int64_t seconds)
{
    const std::int64_t hours = seconds / 3600;
    const std::int64_t minutes = seconds / 60 - 60 * hours;
    if (hours == 0)
        return QString::number(minutes) + u'm';
    return QStringLiteral("%1h %2m").arg(hours).arg(minutes);
}

// The two cases spell out names in both languages; other types use the capitalised type name
// whichever language is asked for.
QString workoutTypeDisplayName(planning::WorkoutType type, bool finnish)
{
    switch (type) {
    case planning::WorkoutType::xTrain:
        return finnish ? QStringLiteral("Monipuolinen harjoittelu")
                       : QStringLiteral("Cross training");
    case planning::WorkoutType::xcSki:
        return finnish ? QStringLiteral("Maastohiihto") : QStringLiteral("Cross country skiing");
    default:
        break;
    }
    QString name = planning::workoutTypeName(type);
    // Indexing the first character needs a non-empty string.
    if (!name.isEmpty())
        name[0] = name[0].toUpper();
    return name;
}

// A blank name falls back to a fixed file name. Otherwise characters outside the set are dropped,
// not replaced: "Long run: 10 km" becomes "Long run 10 km.fit".
QString templateExportFileName(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("template.fit");
    // ASCII word characters only, as the exported names are.
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9_\\s-]"));
    QString cleaned = trimmed;
    cleaned.remove(unsafe);
    return cleaned + QStringLiteral(".fit");
}

namespace {

// Fields the editor does not offer are carried over from the edited template, so saving does not
// lose them. The id of a new template and modifiedDate are left to the callers, which treat them
// differently.
planning::TrainingSessionTemplate
draftTemplate(const TemplateDraft &draft,
              const std::optional<planning::TrainingSessionTemplate> &edited,
              const common::DateTime &now)
{
    planning::TrainingSessionTemplate shown;
    if (edited) {
        shown.id = edited->id;
        shown.distancePlanned = edited->distancePlanned;
        shown.ifPlanned = edited->ifPlanned;
        shown.caloriesPlanned = edited->caloriesPlanned;
        shown.energyPlanned = edited->energyPlanned;
        shown.elevationGainPlanned = edited->elevationGainPlanned;
        shown.createdDate = edited->createdDate;
        shown.garminWorkoutId = edited->garminWorkoutId;
        shown.integration = edited->integration;
        shown.fileVersion = edited->fileVersion;
        shown.updatedAt = edited->updatedAt;
        shown.createdAt = edited->createdAt;
    } else {
        shown.createdDate = now;
    }
    // The steps as stored: the template's own planned load still holds, the one its card shows;
    // changed steps are estimated anew.
    if (edited
        && planning::workoutStepsToList(draft.phases)
               == planning::workoutStepsToList(edited->structure))
        shown.tssPlanned = edited->tssPlanned;
    shown.title = draft.title.trimmed();
    // A description of only spaces leaves the field unset instead of storing an empty text.
    const QString description = draft.description.trimmed();
    if (!description.isEmpty())
        shown.description = description;
    shown.workoutType = draft.workoutType;
    shown.structure = draft.phases;
    shown.structureDisplayUnit = QStringLiteral("meter");
    shown.tagIds = draft.tagIds;
    return shown;
}

} // namespace

// Estimates the draft for display. It keeps the old modification date, since looking at a draft is
// not a change.
planning::TemplateLoadEstimate
draftLoadEstimate(const TemplateDraft &draft,
                  const std::optional<planning::TrainingSessionTemplate> &edited)
{
    planning::TrainingSessionTemplate shown = draftTemplate(draft, edited, common::DateTime::now());
    if (edited)
        shown.modifiedDate = edited->modifiedDate;
    return planning::TemplateLoadEstimator::estimate(shown);
}

// Only a new template gets an id, made from the current time in milliseconds; an edited one keeps
// its id and is stamped as modified now.
planning::TrainingSessionTemplate
templateToSave(const TemplateDraft &draft,
               const std::optional<planning::TrainingSessionTemplate> &edited,
               const common::DateTime &now)
{
    planning::TrainingSessionTemplate stored = draftTemplate(draft, edited, now);
    if (edited)
        stored.modifiedDate = now;
    else
        stored.id = QStringLiteral("template_") + QString::number(now.millisecondsSinceEpoch());
    // Estimate before the two assignments below, while the template still carries the planned load
    // that draftTemplate() kept for unchanged steps.
    const planning::TemplateLoadEstimate estimate =
        planning::TemplateLoadEstimator::estimate(stored);
    // Planned time is stored in hours: 5400 seconds become 1.5.
    stored.totalTimePlanned = static_cast<double>(estimate.durationSeconds) / 3600.0;
    stored.tssPlanned = estimate.tss;
    return stored;
}

// Describes the draft as it stands in the editor: title and description are not trimmed, and no
// duration or load is estimated. An unsaved template gets an id starting with "temp_" instead of
// "template_".
QString currentTemplateJson(const TemplateDraft &draft,
                            const std::optional<planning::TrainingSessionTemplate> &edited,
                            const common::DateTime &now)
{
    try {
        planning::TrainingSessionTemplate current;
        current.id = edited
                         ? edited->id
                         : QStringLiteral("temp_") + QString::number(now.millisecondsSinceEpoch());
        current.title = draft.title;
        if (!draft.description.isEmpty())
            current.description = draft.description;
        current.workoutType = draft.workoutType;
        current.structure = draft.phases;
        current.tagIds = draft.tagIds;
        current.createdDate = edited ? edited->createdDate : now;
        // An edited template that was never modified also gets the current time.
        current.modifiedDate = edited && edited->modifiedDate ? edited->modifiedDate : now;
        return current.toJson();
    } catch (const std::exception &error) {
        logging::getLogger().error(QStringLiteral("Error serializing template to JSON"),
                                   QString::fromUtf8(error.what()));
        // A failure is logged and answered with an empty object, so the caller still receives
        // valid JSON.
        return QStringLiteral("{}");
    }
}

// Puts the instructions and the template state ahead of the user's text, each in its own tags so
// they can be told apart. The empty strings become blank lines when joined.
QString aiTemplateEditMessageDecorator(const QString &userText, const QString &templateJson)
{
    const QStringList lines{
        QStringLiteral("<extra_instructions>"),
        QStringLiteral("You are helping edit a training template. The current template state is "
                       "provided below."),
        QString(),
        QStringLiteral(
            "Based on the user's request, call the 'create_training_template' tool with:"),
        QStringLiteral("1. **editor_mode: true** (REQUIRED - this updates the editor instead of "
                       "creating a new template)"),
        QString(),
        QStringLiteral("IMPORTANT: Always include the complete template structure. If the user "
                       "asks to modify one phase,"),
        QStringLiteral("include ALL phases in the structure array."),
        QString(),
        QStringLiteral(
            "After calling the tool, respond with a brief, friendly confirmation. Examples:"),
        QStringLiteral("- \"✓ Added warm-up phase (600 seconds)\""),
        QStringLiteral("- \"✓ Updated main workout to 2000 meters\""),
        QStringLiteral("- \"✓ Changed workout type to running\""),
        QStringLiteral("- \"✓ Removed cool-down phase\""),
        QStringLiteral("- \"✓ Updated title to 'Long Easy Run'\""),
        QString(),
        QStringLiteral("Current template state:"),
        QStringLiteral("<current_template>"),
        templateJson,
        QStringLiteral("</current_template>"),
        QString(),
        QStringLiteral("<user_input>"),
        userText,
        QStringLiteral("</user_input>"),
        QStringLiteral("</extra_instructions>"),
    };
    return lines.join(u'\n');
}

QString templateExportPath(const QString &folder, const QString &name)
{
    return folder + u'/' + templateExportFileName(name);
}

// Returns true only when the list grew. The trimmed name keeps its typed case but is compared
// without it: after "Tempo", " tempo " is refused.
bool addPendingTagName(std::vector<QString> &pending, const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return false;
    const bool known = std::any_of(pending.begin(), pending.end(), [&trimmed](const QString &had) {
        return had.compare(trimmed, Qt::CaseInsensitive) == 0;
    });
    if (known)
        return false;
    pending.push_back(trimmed);
    return true;
}

// Hides pending names that already exist as stored tags, ignoring case, so a tag is not shown
// twice. The pending list itself is unchanged and its order is kept.
std::vector<QString> pendingTagNamesToShow(const std::vector<QString> &pending,
                                           const std::vector<QString> &storedNames)
{
    std::vector<QString> shown;
    for (const QString &name : pending) {
        const bool stored =
            std::any_of(storedNames.begin(), storedNames.end(), [&name](const QString &other) {
                return other.compare(name, Qt::CaseInsensitive) == 0;
            });
        if (!stored)
            shown.push_back(name);
    }
    return shown;
}

// Joins both lists with the existing ids first and drops repeats: a, b with b, c gives a, b, c.
// Ids are compared exactly, unlike tag names.
std::vector<QString> mergedTagIds(const std::vector<QString> &tagIds, const QStringList &resolved)
{
    std::vector<QString> merged;
    const auto add = [&merged](const QString &id) {
        if (std::find(merged.begin(), merged.end(), id) == merged.end())
            merged.push_back(id);
    };
    for (const QString &id : tagIds)
        add(id);
    for (const QString &id : resolved)
        add(id);
    return merged;
}

// Converts to local time first, then pads both parts to two digits, so five past nine reads
// "09:05".
QString formatTimeSlot(const QDateTime &time)
{
    const QTime local = time.toLocalTime().time();
    return QStringLiteral("%1:%2")
        .arg(local.hour(), 2, 10, QLatin1Char('0'))
        .arg(local.minute(), 2, 10, QLatin1Char('0'));
}

// Values are in 0xAARRGGBB order, and the leading FF makes each colour opaque. Types without a
// case of their own share the grey.
QColor workoutTypeColor(planning::WorkoutType type)
{
    switch (type) {
    case planning::WorkoutType::swim:
        return QColor::fromRgba(0xFF00ACC1);
    case planning::WorkoutType::bike:
        return QColor::fromRgba(0xFF1E88E5);
    case planning::WorkoutType::run:
        return QColor::fromRgba(0xFFE53935);
    case planning::WorkoutType::strength:
        return QColor::fromRgba(0xFFFB8C00);
    case planning::WorkoutType::walk:
        return QColor::fromRgba(0xFF43A047);
    default:
        return QColor::fromRgba(0xFF757575);
    }
}

// The first template with the id wins; an id that matches none still gives a title to show.
QString movedTemplateTitle(const std::vector<planning::TrainingSessionTemplate> &templates,
                           const QString &templateId)
{
    for (const auto &candidate : templates) {
        if (candidate.id == templateId)
            return candidate.title;
    }
    return QStringLiteral("Unknown");
}

QString sessionMovedMessage(const QString &title, const QDateTime &time)
{
    // Both values go into one arg() call, so a title that itself contains "%2" is not filled in
    // with the time.
    return QStringLiteral("Moved \"%1\" to %2").arg(title, formatTimeSlot(time));
}

} // namespace tavrolo::planning_ui
