#pragma once

#include "screens/planning/ui/phase_editor_controller.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QTimer;

namespace tavrolo::planning {

class PhaseEditor;

/// Where an owner shows the editor of one top-level phase. A new step object makes a new
/// editor (the editor is keyed by the step's identity); the field that had the focus gets it
/// back with its caret, found by its object name path, so typing goes on uninterrupted.
class PhaseEditorSlot final : public QWidget
{
    Q_OBJECT

public:
    /// `position` names the editor "phaseEditor_<position>".
    PhaseEditorSlot(int position, PhaseEditorOptions options, QWidget *parent = nullptr);

    /// Shows the step; a new editor only when it is another step object than the shown one.
    void setPhase(WorkoutStepPtr phase, bool isLast);

    [[nodiscard]] PhaseEditor *editor() const { return m_editor; }

private:
    void build();
    void disposeRetiredLater();
    void disposeSome();

    int m_position;
    PhaseEditorOptions m_options;
    QPointer<PhaseEditor> m_editor;

    /// A replaced editor waiting to be deleted, with its sub-phase editors still to go.
    struct Retired
    {
        QPointer<PhaseEditor> editor;
        std::vector<QPointer<PhaseEditor>> parts{};
        bool partsListed = false;
    };

    std::vector<Retired> m_retired;
    QTimer *m_disposal = nullptr;
};

} // namespace tavrolo::planning
