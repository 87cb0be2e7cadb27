#pragma once

#include "screens/planning/ui/phase_editor_controller.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QTimer;
class QVBoxLayout;

namespace tavrolo::kit {
class TavroloDenseTextField;
class TavroloIconButton;
class DropdownButtonBase;
} // namespace tavrolo::kit

namespace tavrolo::settings {
class AthleteSettingsNotifier;
}

namespace tavrolo::planning {
class PhaseEditor;
}

// The parts of the phase editor's card. Each reads the editor's controller and reports the
// user's edits to it; sync() brings a part up to the controller's state, building a part afresh
// only where the value it is keyed by changed.
namespace tavrolo::planning::internal {

/// The app-wide athlete settings, the defaults while no notifier is registered.
[[nodiscard]] settings::AthleteSettings currentAthleteSettings();
[[nodiscard]] std::shared_ptr<settings::AthleteSettingsNotifier> athleteSettingsNotifier();

/// The indent column of a nested editor with its tree lines.
class TreeLineColumn final : public QWidget
{
    Q_OBJECT

public:
    TreeLineColumn(int depth, bool isLast, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_depth;
    bool m_isLast;
};

/// The header row on the phase-type colour: toggle, name field, delete and "Sub Phase".
class PhaseHeader final : public QWidget
{
    Q_OBJECT

public:
    PhaseHeader(PhaseEditorController *controller, bool canAddSubPhase, QWidget *parent);

    void sync();

    [[nodiscard]] QWidget *nameEditor() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PhaseEditorController *m_controller;
    kit::TavroloIconButton *m_toggle = nullptr;
    kit::TavroloDenseTextField *m_name = nullptr;
    bool m_shownExpanded = true;
};

/// The part of a section that is built afresh when the value it is keyed by changes.
class KeyedSlot final : public QWidget
{
    Q_OBJECT

public:
    explicit KeyedSlot(QWidget *parent);

    /// Builds the content with `build` unless it is already built for `key`.
    void show(const QString &key, const std::function<QWidget *(QWidget *)> &build);

    [[nodiscard]] QWidget *content() const { return m_content; }

private:
    QString m_key;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_layout;
};

/// The card's frame: a divider-coloured border with curved corners.
class CardFrame final : public QWidget
{
    Q_OBJECT

public:
    explicit CardFrame(QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};

/// The details below the header: phase type, duration, target, repeat condition, sub-phases.
class PhaseDetails final : public QWidget
{
    Q_OBJECT

public:
    PhaseDetails(PhaseEditorController *controller, QWidget *parent);

    void sync();

    /// The duration, repeat value and two target fields that exist now, for the focus group.
    [[nodiscard]] std::vector<QWidget *> trackedEditors() const;

    bool expandSubPhases();

    /// Opens the sub-phase list with the nested editor of that object name built at once, so a
    /// field inside it can take the focus (first, when the list opens now); any other name only
    /// opens the list. False when the phase has no sub-phases.
    bool revealSubPhase(const QString &objectName);

    /// The heights the nested editors had in the editor this one replaces, by position (0:
    /// unknown): until built, their places in an opened list keep those heights, so what is
    /// below does not move as they come in. Ignored unless there is one for every sub-phase.
    void setSubPhaseHeightHints(std::vector<int> heights);

    /// The heights of the shown nested editors by position, 0 for the others.
    [[nodiscard]] std::vector<int> subPhaseHeights() const;

    /// The nested editors built so far; the rest of an opened list follows in later turns of
    /// the event loop.
    [[nodiscard]] std::vector<PhaseEditor *> nestedEditors() const;

    /// No more nested editors are built; for an editor that is going away.
    void stopBuilding();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void syncFieldTexts();
    void syncDuration();
    void syncTarget();
    void syncRepeat();
    void buildRepeatPanel();
    void syncSubPhases();
    QWidget *buildTargetInput(QWidget *parent);
    QWidget *buildZoneSelector(QWidget *parent, bool pace);
    QWidget *buildRange(QWidget *parent,
                        const QString &label,
                        const QString &unit,
                        const QString &minKey,
                        const QString &maxKey,
                        const QString &minLabel,
                        const QString &maxLabel);
    QWidget *buildPaceRange(QWidget *parent);
    void startNestedEditors();
    void buildNested(std::size_t position);
    void scheduleNestedTurn();
    void buildNestedTurn();

    PhaseEditorController *m_controller;
    KeyedSlot *m_phaseType;
    KeyedSlot *m_durationType;
    KeyedSlot *m_durationInput;
    KeyedSlot *m_targetType;
    KeyedSlot *m_targetInput;
    QWidget *m_repeatPanel = nullptr;
    KeyedSlot *m_repeatType = nullptr;
    QLabel *m_repeatValueLabel = nullptr;
    QLabel *m_repeatUnit = nullptr;
    kit::TavroloDenseTextField *m_repeatValue = nullptr;
    QWidget *m_subPhases;
    kit::TavroloIconButton *m_subPhaseToggle = nullptr;
    QWidget *m_nestedColumn = nullptr;
    /// By position, null until built; guarded, as a replaced editor is taken down a few
    /// sub-phase editors at a time.
    std::vector<QPointer<PhaseEditor>> m_nested;
    /// The nested editors' places in the list, by position.
    std::vector<QWidget *> m_cells;
    std::size_t m_nestedBuilt = 0;
    bool m_nestedStarted = false;
    /// The sub-phase the list builds first, and the heights empty places keep.
    std::optional<std::size_t> m_firstNested;
    std::vector<int> m_heightHints;
    QTimer *m_nestedTurn = nullptr;
    bool m_stopped = false;
    bool m_shownSubPhasesExpanded = false;
    QPointer<kit::TavroloDenseTextField> m_durationValue;
    QPointer<kit::TavroloDenseTextField> m_targetMin;
    QPointer<kit::TavroloDenseTextField> m_targetMax;
    QPointer<QLabel> m_percentLabel;
    /// Raised when the athlete settings change, so the zone lists are built again.
    int m_settingsGeneration = 0;
};

} // namespace tavrolo::planning::internal
