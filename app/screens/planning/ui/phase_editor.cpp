/*
 * Assembles the phase card from a header and a details part, both driven by one
 * PhaseEditorController. User input goes to the controller, whose changed() signal leads back to
 * sync(), which refreshes both parts and the set of fields watched for focus. That focus tells the
 * controller when the user is editing, and it holds its updates meanwhile. Retiring cuts these
 * paths for this editor and its nested ones.
 */
#include "screens/planning/ui/phase_editor.h"

#include "screens/planning/ui/internal/phase_editor_sections.h"
#include "screens/planning/ui/phase_editor_focus.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tavrolo::planning {

PhaseEditor::PhaseEditor(PhaseEditorOptions options, QWidget *parent)
    : QWidget(parent)
{
    // These values are read first because the options are moved into the controller just below.
    const int depth = options.depth;
    const bool isLast = options.isLast;
    const bool canAddSubPhase = static_cast<bool>(options.onAddSubPhase);
    m_controller = std::make_unique<PhaseEditorController>(
        std::move(options), [] { return internal::currentAthleteSettings(); });

    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 8);
    outer->setSpacing(0);
    if (depth > 0) {
        m_treeLines = new internal::TreeLineColumn(depth, isLast, this);
        outer->addWidget(m_treeLines);
    }
    auto *card = new internal::CardFrame(this);
    card->setObjectName(QStringLiteral("phaseCard"));
    auto *cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(0, 0, 0, 0);
    cardColumn->setSpacing(0);
    m_header = new internal::PhaseHeader(m_controller.get(), canAddSubPhase, card);
    m_details = new internal::PhaseDetails(m_controller.get(), card);
    cardColumn->addWidget(m_header);
    cardColumn->addWidget(m_details);
    outer->addWidget(card, 1);

    PhaseEditorController *controller = m_controller.get();
    m_focus = new TrackedFocusGroup([controller](bool focused) { controller->setEditing(focused); },
                                    this);
    connect(controller, &PhaseEditorController::changed, this, &PhaseEditor::sync);
    if (const auto theme = kit::ThemeService::registered())
        connect(theme.get(), &kit::ThemeService::themeChanged, this, &PhaseEditor::followTheme);
    // Nothing has emitted changed() to this editor yet, so the first fill is done by hand.
    sync();
}

PhaseEditor::~PhaseEditor()
{
    // Taking the widgets down moves the focus; nothing may reach the owner from here on.
    retire();
}

bool PhaseEditor::expandSubPhases()
{
    return m_details->expandSubPhases();
}

bool PhaseEditor::revealSubPhase(const QString &objectName)
{
    return m_details->revealSubPhase(objectName);
}

void PhaseEditor::setSubPhaseHeightHints(std::vector<int> heights)
{
    m_details->setSubPhaseHeightHints(std::move(heights));
}

std::vector<int> PhaseEditor::subPhaseHeights() const
{
    return m_details->subPhaseHeights();
}

void PhaseEditor::retire()
{
    // The focus group stops first: a loss of focus would call setEditing(false), which hands a
    // pending step to the owner at once.
    m_focus->stop();
    m_controller->retire();
    m_details->stopBuilding();
    // Nested editors have controllers of their own, so each is retired too, down through all
    // levels.
    for (PhaseEditor *nested : m_details->nestedEditors())
        nested->retire();
}

void PhaseEditor::followTheme()
{
    // The labels were given the text colour of the theme they were made in.
    const QColor text = kit::ThemeService::current().app.text.bodyMedium.color;
    for (QLabel *label : findChildren<QLabel *>()) {
        // This message keeps the colour it was given.
        if (label->objectName() == QLatin1String("noZonesMessage"))
            continue;
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, text);
        label->setPalette(palette);
    }
    update();
}

void PhaseEditor::sync()
{
    m_header->sync();
    m_details->setVisible(m_controller->state().expanded);
    m_details->sync();
    syncTrackedFields();
}

// Runs after the details have synced, so that the group watches the editors that exist now.
void PhaseEditor::syncTrackedFields()
{
    std::vector<QWidget *> members{m_header->nameEditor()};
    for (QWidget *editor : m_details->trackedEditors())
        members.push_back(editor);
    m_focus->setMembers(std::move(members));
}

} // namespace tavrolo::planning
