#include "screens/planning/ui/phase_editor_slot.h"

#include "screens/planning/ui/phase_editor.h"
#include "screens/planning/ui/phase_editor_focus.h"

#include <QTimer>
#include <QVBoxLayout>

#include <vector>

namespace tavrolo::planning {

namespace {

/// How many replaced editors, sub-phase editors included, are deleted in one turn.
constexpr int retiredEditorsPerTurn = 8;

/// The sub-phase editors directly inside the editor (not those nested in them).
std::vector<QPointer<PhaseEditor>> subPhaseEditorsOf(PhaseEditor *editor)
{
    std::vector<QPointer<PhaseEditor>> parts;
    for (PhaseEditor *child : editor->findChildren<PhaseEditor *>()) {
        QWidget *up = child->parentWidget();
        while (up != editor && !qobject_cast<PhaseEditor *>(up))
            up = up->parentWidget();
        if (up == editor)
            parts.emplace_back(child);
    }
    return parts;
}

} // namespace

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
    const std::vector<int> heights = m_editor ? m_editor->subPhaseHeights() : std::vector<int>{};
    if (m_editor) {
        // The old editor may be running the event that handed this step over: it is retired
        // now and deleted once that event ends, a few sub-phase editors a turn of the event
        // loop, as taking down a large tree at once would hold up the new editor's first turn.
        m_editor->retire();
        m_editor->setObjectName(QString());
        m_editor->hide();
        layout()->removeWidget(m_editor);
        m_retired.push_back({.editor = m_editor});
        disposeRetiredLater();
    }
    build();
    m_editor->setSubPhaseHeightHints(heights);
    if (!focus.isEmpty()) {
        // A collapsed sub-phase list on the way opens, as the user had it open, with the
        // sub-phase that had the focus built first and at once, in the place it had.
        restoreFocusPath(this, focus, [this](QWidget *widget, const QString &name) {
            for (; widget && widget != this; widget = widget->parentWidget())
                if (auto *editor = qobject_cast<PhaseEditor *>(widget))
                    return editor->revealSubPhase(name);
            return false;
        });
    }
}

void PhaseEditorSlot::disposeRetiredLater()
{
    if (!m_disposal) {
        m_disposal = new QTimer(this);
        m_disposal->setSingleShot(true);
        m_disposal->setInterval(0);
        connect(m_disposal, &QTimer::timeout, this, &PhaseEditorSlot::disposeSome);
    }
    m_disposal->start();
}

void PhaseEditorSlot::disposeSome()
{
    int left = retiredEditorsPerTurn;
    while (!m_retired.empty() && left > 0) {
        Retired &retired = m_retired.front();
        if (!retired.editor) {
            m_retired.erase(m_retired.begin());
            continue;
        }
        if (!retired.partsListed) {
            retired.parts = subPhaseEditorsOf(retired.editor);
            retired.partsListed = true;
        }
        // Its sub-phase editors first, each with the editors nested in it.
        while (!retired.parts.empty() && left > 0) {
            if (PhaseEditor *part = retired.parts.back()) {
                part->deleteLater();
                --left;
            }
            retired.parts.pop_back();
        }
        if (!retired.parts.empty() || left == 0)
            break;
        retired.editor->deleteLater();
        m_retired.erase(m_retired.begin());
        --left;
    }
    if (!m_retired.empty())
        m_disposal->start();
}

void PhaseEditorSlot::build()
{
    m_editor = new PhaseEditor(m_options, this);
    m_editor->setObjectName(QStringLiteral("phaseEditor_%1").arg(m_position));
    layout()->addWidget(m_editor);
    m_editor->show();
}

} // namespace tavrolo::planning
