#pragma once

#include "features/planning/workout_step.h"
#include "features/settings/athlete_settings.h"
#include "runtime/debouncer.h"

#include <QObject>
#include <QString>
#include <QTime>

#include <functional>
#include <memory>
#include <optional>

namespace tavrolo::planning {

/// What the owner gives a phase editor; fixed for the life of one editor.
struct PhaseEditorOptions
{
    WorkoutStepPtr phase;
    int depth = 0;
    std::function<void(WorkoutStepPtr)> onUpdate{};
    std::function<void()> onDelete{};
    std::function<void()> onAddSubPhase{};
    bool isLast = false;
};

/// The editing state of one phase editor, filled from the phase when the editor opens.
struct PhaseEditorState
{
    QString nameText;
    QString durationText;
    QString repeatValueText;
    QString targetMinText;
    QString targetMaxText;

    IntensityClass intensityClass = IntensityClass::active;
    DurationType durationType = DurationType::time;
    LengthUnit lengthUnit = LengthUnit::second;
    IntensityUnit targetType = IntensityUnit::none;
    std::optional<int> heartRateZone{};
    std::optional<int> paceZone{};
    RepeatConditionType repeatConditionType = RepeatConditionType::stepCount;

    QTime durationTime{0, 5, 0};
    QTime paceMinTime{0, 0, 0};
    QTime paceMaxTime{0, 1, 0};

    /// A stored target the inputs cannot edit (percent of threshold, RPE): carried into every
    /// rebuild until another kind is chosen.
    std::optional<IntensityTarget> keptTarget{};

    bool expanded = true;
    bool subPhasesExpanded = false;
    bool editing = false;
};

/// The phase editor without its widgets: the state, the rebuild of the step from it and the
/// hand-over to the owner, at once for choices and held back for typing and picking. Every
/// 300 ms input debounce, the name timer and the 500 ms hand-over run on the given clock.
///
/// The owner may destroy the controller from inside onUpdate or onDelete: each callback is the
/// last thing a call does.
class PhaseEditorController final : public QObject
{
    Q_OBJECT

public:
    using SettingsReader = std::function<settings::AthleteSettings()>;

    static constexpr runtime::Milliseconds inputDebounce{300};
    static constexpr runtime::Milliseconds handOverDelay{500};

    PhaseEditorController(PhaseEditorOptions options,
                          SettingsReader settings,
                          std::shared_ptr<runtime::Clock> clock = runtime::Clock::shared(),
                          QObject *parent = nullptr);
    ~PhaseEditorController() override;

    [[nodiscard]] const PhaseEditorState &state() const { return m_state; }

    [[nodiscard]] const PhaseEditorOptions &options() const { return m_options; }

    [[nodiscard]] const WorkoutStepPtr &phase() const { return m_options.phase; }

    [[nodiscard]] bool hasSubSteps() const;

    [[nodiscard]] bool hasPendingStep() const { return m_pending != nullptr; }

    // The user's edits, each as a control reports it (typed text and picked times before
    // their debounce).
    void typeName(const QString &text);
    void choosePhaseType(IntensityClass intensityClass);
    void chooseDurationType(DurationType type);
    void pickDurationTime(const QTime &time);
    void typeDistance(const QString &text);
    void chooseLengthUnit(LengthUnit unit);
    void chooseTargetType(IntensityUnit type);
    void chooseHeartRateZone(int position);
    void choosePaceZone(int position);
    void typeTargetMin(const QString &text);
    void typeTargetMax(const QString &text);
    void pickPaceMin(const QTime &time);
    void pickPaceMax(const QTime &time);
    void chooseRepeatConditionType(RepeatConditionType type);
    void typeRepeatValue(const QString &text);

    /// A nested editor handed over its rebuilt sub-step.
    void updateSubPhase(int position, WorkoutStepPtr step);
    void deleteSubPhase(int position);

    /// Whether one of the five tracked fields has focus; leaving the last one hands a pending
    /// step over at once.
    void setEditing(bool anyTrackedFieldFocused);

    void toggleExpanded();
    void toggleSubPhasesExpanded();
    void setSubPhasesExpanded(bool expanded);
    void requestDelete();
    void requestAddSubPhase();

    /// The editor leaves the screen: timers stop, a pending step is dropped and no callback
    /// fires any more.
    void retire();

signals:
    void changed();

private:
    void openFrom(const WorkoutStep &phase);
    [[nodiscard]] WorkoutStepPtr rebuild() const;
    [[nodiscard]] const WorkoutStep &latest() const;
    void updateImmediately();
    void updateHeld();
    void hold(WorkoutStepPtr step);
    void scheduleParentUpdate();
    void sendUpdateToParent();
    void deliver(WorkoutStepPtr step);

    PhaseEditorOptions m_options;
    SettingsReader m_settings;
    std::shared_ptr<runtime::Clock> m_clock;
    PhaseEditorState m_state;
    WorkoutStepPtr m_pending;
    bool m_retired = false;

    runtime::Debouncer m_nameTimer;
    runtime::Debouncer m_handOverTimer;
    runtime::Debouncer m_durationTimeInput;
    runtime::Debouncer m_distanceInput;
    runtime::Debouncer m_targetMinInput;
    runtime::Debouncer m_targetMaxInput;
    runtime::Debouncer m_paceMinInput;
    runtime::Debouncer m_paceMaxInput;
    runtime::Debouncer m_repeatValueInput;
};

} // namespace tavrolo::planning
