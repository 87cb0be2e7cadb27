#pragma once

#include "screens/planning/ui/phase_editor_controller.h"

#include <QWidget>

#include <memory>
#include <vector>

namespace tavrolo::planning {

class TrackedFocusGroup;

namespace internal {
class PhaseHeader;
class PhaseDetails;
class TreeLineColumn;
} // namespace internal

/// The card in which the user edits one phase: its name, phase type, duration, target, repeat
/// condition and, nested inside, its sub-phases. It stores nothing: the rebuilt step goes to
/// the owner through onUpdate, which replaces the phase and makes a new editor from it.
class PhaseEditor final : public QWidget
{
    Q_OBJECT

public:
    /// The athlete settings come from the registered notifier (the defaults without one), the
    /// timers run on the shared clock.
    explicit PhaseEditor(PhaseEditorOptions options, QWidget *parent = nullptr);
    ~PhaseEditor() override;

    [[nodiscard]] PhaseEditorController *controller() const { return m_controller.get(); }

    /// Opens the sub-phase list; false when the phase has none. The first sub-phase editors are
    /// built at once, the others in later turns of the event loop.
    bool expandSubPhases();

    /// Opens the sub-phase list with the sub-phase editor of that object name ("subphase_…")
    /// built at once (first, when the list opens now); false when the phase has no sub-phases.
    bool revealSubPhase(const QString &objectName);

    /// The heights the sub-phase editors had in the editor this one replaces (subPhaseHeights()):
    /// an opened list keeps their places at those heights until they are built.
    void setSubPhaseHeightHints(std::vector<int> heights);

    /// The heights of the shown sub-phase editors by position, 0 for the others.
    [[nodiscard]] std::vector<int> subPhaseHeights() const;

    /// The owner drops this editor: it and its nested editors report nothing more.
    void retire();

private:
    void sync();
    void syncTrackedFields();
    void followTheme();

    std::unique_ptr<PhaseEditorController> m_controller;
    TrackedFocusGroup *m_focus = nullptr;
    internal::TreeLineColumn *m_treeLines = nullptr;
    internal::PhaseHeader *m_header = nullptr;
    internal::PhaseDetails *m_details = nullptr;
};

} // namespace tavrolo::planning
