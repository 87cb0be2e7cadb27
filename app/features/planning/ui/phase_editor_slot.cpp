#include "features/planning/ui/phase_editor_slot.h"

#include "features/planning/ui/phase_editor.h"
#include "features/planning/ui/phase_editor_focus.h"

#include <QVBoxLayout>

namespace tavrolo::planning {

PhaseEditorSlot::PhaseEditorSlot(int position, PhaseEditorOptions options, QWidget *parent)
    : QWidget(parent)
    , m_position(position)
    , m_options(std::move(options))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    build();
}

void PhaseEditorSlot::setPhase(WorkoutStepPtr phase, bool isLast)
{
    if (phase == m_options.phase && isLast == m_options.isLast)
        return;
    m_options.phase = std::move(phase);
    m_options.isLast = isLast;
    const FocusPath focus = captureFocusPath(this);
    if (m_editor) {
        // The old editor may be running the event that handed this step over: it is retired
        // now and deleted once that event ends.
        m_editor->retire();
        m_editor->setObjectName(QString());
        m_editor->hide();
        layout()->removeWidget(m_editor);
        m_editor->deleteLater();
    }
    build();
    if (!focus.isEmpty()) {
        // A collapsed sub-phase list on the way opens, as the user had it open.
        restoreFocusPath(this, focus, [this](QWidget *widget) {
            for (; widget && widget != this; widget = widget->parentWidget())
                if (auto *editor = qobject_cast<PhaseEditor *>(widget))
                    return editor->expandSubPhases();
            return false;
        });
    }
}

void PhaseEditorSlot::build()
{
    m_editor = new PhaseEditor(m_options, this);
    m_editor->setObjectName(QStringLiteral("phaseEditor_%1").arg(m_position));
    layout()->addWidget(m_editor);
    m_editor->show();
}

} // namespace tavrolo::planning
