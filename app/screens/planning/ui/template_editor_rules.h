#pragma once

#include "features/planning/template_load_estimator.h"
#include "features/planning/training_session_template.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrolo::planning_ui {

/// The phase list changes of the template editor. Phases are found by identity: equal content
/// still makes two phases.
namespace phase_list {

/// Appends "New phase N" (N the count after the append): active, 300 s, no target.
void addPhase(std::vector<planning::WorkoutStepPtr> &phases, bool finnish = false);

/// Turns `phase` into a repetition holding its sub-steps plus "Sub phase N" of 120 s; a phase
/// without a repeat condition gets three repetitions. Nothing when `phase` is not in the list.
void addSubPhase(std::vector<planning::WorkoutStepPtr> &phases,
                 const planning::WorkoutStepPtr &phase,
                 bool finnish = false);

void removePhase(std::vector<planning::WorkoutStepPtr> &phases,
                 const planning::WorkoutStepPtr &phase);

void replacePhase(std::vector<planning::WorkoutStepPtr> &phases,
                  const planning::WorkoutStepPtr &oldPhase,
                  planning::WorkoutStepPtr newPhase);

/// `newIndex` is a drop gap: the gap after the last phase is the list's size.
void reorderPhases(std::vector<planning::WorkoutStepPtr> &phases, int oldIndex, int newIndex);

} // namespace phase_list

/// "45m", "2h 5m".
[[nodiscard]] QString formatTemplateDuration(std::int64_t seconds);

/// "Cross training", "Cross country skiing", otherwise the case name with a capital.
[[nodiscard]] QString workoutTypeDisplayName(planning::WorkoutType type, bool finnish = false);

/// The template's FIT file name shown in the export card: the trimmed name without anything
/// but letters, digits, underscore, whitespace and hyphen, "template" for an empty name.
[[nodiscard]] QString templateExportFileName(const QString &name);

/// The editor's working copy.
struct TemplateDraft
{
    QString title;
    QString description;
    planning::WorkoutType workoutType = planning::WorkoutType::run;
    std::vector<planning::WorkoutStepPtr> phases;
    std::vector<QString> tagIds;
};

/// The template a save stores: the draft over the edited template's kept fields (id, created
/// date, planned extras, Garmin id, integration, versions), the planned time and TSS from the
/// estimate. A new template gets "template_" and the time in milliseconds as its id.
[[nodiscard]] planning::TrainingSessionTemplate
templateToSave(const TemplateDraft &draft,
               const std::optional<planning::TrainingSessionTemplate> &edited,
               const common::DateTime &now);

/// The estimate of the draft as shown: the edited template's planned TSS while its steps are
/// unchanged (the figure its card shows), else summed from the steps.
[[nodiscard]] planning::TemplateLoadEstimate
draftLoadEstimate(const TemplateDraft &draft,
                  const std::optional<planning::TrainingSessionTemplate> &edited);

/// The working copy as the assistant is shown it: the name as typed, the edited template's id
/// and dates (now where missing; a new template "temp_" and the time in milliseconds), no
/// planned totals. "{}" when it cannot be written.
[[nodiscard]] QString
currentTemplateJson(const TemplateDraft &draft,
                    const std::optional<planning::TrainingSessionTemplate> &edited,
                    const common::DateTime &now);

/// The text sent to the assistant for a typed message: the editing instructions, the current
/// template on line 19 and the typed text on line 23, joined by line feeds.
[[nodiscard]] QString aiTemplateEditMessageDecorator(const QString &userText,
                                                     const QString &templateJson);

/// The export card's path: the folder, "/" and templateExportFileName(name).
[[nodiscard]] QString templateExportPath(const QString &folder, const QString &name);

/// Adds a tag name waiting for a new template's save unless one equal to it ignoring case
/// waits already; false when nothing was added.
bool addPendingTagName(std::vector<QString> &pending, const QString &name);

/// The waiting names that are no custom name of a stored tag (ignoring case), in order.
[[nodiscard]] std::vector<QString> pendingTagNamesToShow(const std::vector<QString> &pending,
                                                         const std::vector<QString> &storedNames);

/// A save's tag list: the draft's ids, then the resolved ones not among them, without repeats.
[[nodiscard]] std::vector<QString> mergedTagIds(const std::vector<QString> &tagIds,
                                                const QStringList &resolved);

/// Two-digit hour and minute of the local time ("07:05").
[[nodiscard]] QString formatTimeSlot(const QDateTime &time);

/// The week view's colour of a workout type.
[[nodiscard]] QColor workoutTypeColor(planning::WorkoutType type);

/// The title a moved session is reported with: its template's, "Unknown" when it is gone.
[[nodiscard]] QString
movedTemplateTitle(const std::vector<planning::TrainingSessionTemplate> &templates,
                   const QString &templateId);

/// 'Moved "T" to 07:05'.
[[nodiscard]] QString sessionMovedMessage(const QString &title, const QDateTime &time);

} // namespace tavrolo::planning_ui
