/*
 * Edits one session template as a working copy, with its properties on the left, its phases on the
 * right and, where a chat is available, an assistant pane. The workout type, phases and tags live
 * in m_draft, while the name and description live in their fields until draft() joins the two.
 * Adding, deleting or moving a phase changes m_draft first and then asks for a deferred rebuild of
 * the phase list; an edit inside a phase keeps its editor and refreshes the figures alone. A
 * template published by the update controller replaces the working copy's contents through the
 * same fields and the same rebuild. The constructor builds the widgets first, connects the name
 * field next and fills the lists last, because the fill functions use widgets from both panes.
 */
#include "screens/planning/ui/complex_template_editor.h"

#include "data/database/tavrolo_database.h"
#include "features/agent_chat/embedded_agent_chat.h"
#include "features/planning/data/template_tag_functions.h"
#include "features/planning/planned_training_session.h"
#include "features/planning/planning_text_limits.h"
#include "features/planning/state/planning_state.h"
#include "features/planning/template_editor_updates.h"
#include "features/planning/workout_type.h"
#include "features/tags/data/template_tags.h"
#include "l10n/l10n.h"
#include "logging/log_manager.h"
#include "platform/url_launcher.h"
#include "runtime/clock.h"
#include "runtime/debouncer.h"
#include "runtime/tasks.h"
#include "screens/common_components/display_blocks/tag_input_field.h"
#include "screens/planning/ui/internal/planning_dialog_parts.h"
#include "screens/planning/ui/phase_editor.h"
#include "screens/planning/ui/template_preview_graph.h"
#include "ui_kit/kit/blocks/display_blocks.h"
#include "ui_kit/kit/choice/tavrolo_dropdown_button.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/loading/tavrolo_spinner.h"
#include "ui_kit/kit/notice/snackbar_rules.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"
#include "ui_kit/kit/reorderable_column.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"
#include "ui_kit/kit/wrap_row.h"

#include <QDir>
#include <QEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextLayout>
#include <QVBoxLayout>

namespace tavrolo::planning_ui {

namespace {

using planning::internal::iconLabel;
using planning::internal::textLabel;

// The scroll area becomes the owner of the content and resizes it with the viewport. Code that
// wants the content back must use takeWidget, or it is deleted together with the area.
QScrollArea *scrolling(QWidget *content, QWidget *parent)
{
    auto *area = new QScrollArea(parent);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(content);
    return area;
}

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFixedWidth(1);
    return line;
}

} // namespace

// The debouncer's clock is read from m_options, since the parameter has been moved from by then.
// That needs m_options to be declared before m_titleDebounce in the class, as members are
// initialised in declaration order.
ComplexTemplateEditor::ComplexTemplateEditor(planning::PlanningState &planning,
                                             Options options,
                                             QWidget *parent)
    : QWidget(parent)
    , m_planning(planning)
    , m_options(std::move(options))
    , m_titleDebounce(std::make_unique<runtime::Debouncer>(
          runtime::Milliseconds(titleCheckDelayMs),
          m_options.clock ? m_options.clock : runtime::Clock::shared()))
{
    setObjectName(QStringLiteral("complexTemplateEditor"));
    // Must run before the build functions, which read the title, description and workout type from
    // m_draft for their first values. A missing description becomes an empty text.
    if (m_options.edited) {
        m_draft.title = m_options.edited->title;
        m_draft.description = m_options.edited->description.value_or(QString());
        m_draft.workoutType = m_options.edited->workoutType;
        m_draft.phases = m_options.edited->structure;
        m_draft.tagIds = m_options.edited->tagIds;
    }

    auto *box = new QFrame(this);
    box->setObjectName(QStringLiteral("templateEditorBox"));
    box->setFrameShape(QFrame::StyledPanel);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 12, 12, 12);
    outer->addWidget(box);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    // The structure sits in the right pane, or below the properties while the assistant takes
    // the right pane.
    m_panes = new QHBoxLayout;
    m_panes->setSpacing(0);
    auto *left = new QWidget(box);
    left->setObjectName(QStringLiteral("templateEditorLeftColumn"));
    m_leftColumn = new QVBoxLayout(left);
    m_leftColumn->setContentsMargins(0, 0, 0, 0);
    m_leftColumn->setSpacing(0);
    m_leftColumn->addWidget(buildProperties());
    // Has two uses: it is the space above the structure when that sits below the properties, and
    // it marks the place in the left column where setAssistantExpanded inserts it.
    m_structureGap = new QWidget(left);
    m_structureGap->setFixedHeight(24);
    m_structureGap->hide();
    m_leftColumn->addWidget(m_structureGap);
    m_leftColumn->addStretch(1);
    // The positions in m_panes matter: the left column is 0, the divider 1, the structure's scroll
    // area 2 and the assistant pane 3. setAssistantExpanded sets stretches by these numbers, so a
    // widget added in between would shift them.
    m_panes->addWidget(scrolling(left, box), 30);
    m_panes->addWidget(divider(box));
    m_structure = buildStructure();
    m_structureScroll = scrolling(m_structure, box);
    m_panes->addWidget(m_structureScroll, 70);
    m_assistantPane = new QWidget(box);
    m_assistantPane->setObjectName(QStringLiteral("templateAssistantPanel"));
    auto *assistantLayout = new QVBoxLayout(m_assistantPane);
    assistantLayout->setContentsMargins(0, 0, 0, 0);
    m_assistantPane->hide();
    // Starts hidden and without stretch, so the other two panes share the width 30 to 70 until the
    // assistant opens.
    m_panes->addWidget(m_assistantPane, 0);
    column->addLayout(m_panes, 1);

    // The controller is optional; without one, no published template reaches the editor. With this
    // as the context object, the connection ends when the editor is destroyed.
    if (m_options.updates)
        connect(m_options.updates.get(),
                &planning::TemplateEditorUpdateController::templatePublished,
                this,
                [this](const planning::TrainingSessionTemplate &update) { takeOver(update); });
    connect(
        &m_planning, &planning::PlanningState::changed, this, [this] { refreshExportSection(); });

    // Filled before listening, so opening checks nothing.
    connect(m_nameField, &QLineEdit::textChanged, this, [this] { scheduleTitleCheck(); });
    // Moving the cursor also starts a check, so a required but empty name can be reported before
    // anything is typed.
    connect(m_nameField, &QLineEdit::cursorPositionChanged, this, [this] { scheduleTitleCheck(); });
    // Focus changes have no signal on QLineEdit, so eventFilter watches for them.
    m_nameField->installEventFilter(this);
    connect(m_nameField, &QLineEdit::textChanged, this, [this] { refreshExportSection(); });
    // Called directly and not through scheduleRebuild, so the phases are in place when the
    // constructor returns. It needs the name and description fields too, as the load estimate is
    // made from draft().
    rebuildPhases();
    refreshSaveControl();
    refreshExportSection();
    rebuildTagChips();
    if (!isNew())
        runtime::fireAndForget(loadStoredTags(), QStringLiteral("template tags"));
}

// Defaulted here, where Debouncer is a complete type, as destroying its unique_ptr requires.
ComplexTemplateEditor::~ComplexTemplateEditor() = default;

QWidget *ComplexTemplateEditor::buildHeader()
{
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("templateEditorHeader"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(12, 8, 12, 8);
    row->addWidget(planning::internal::iconButton(
        kit::icons::chevronLeft,
        planning::internal::pick(u"Back to planning", u"Takaisin suunnitteluun"),
        QStringLiteral("templateEditorBack"),
        [this] {
            // The callback is optional; without it the back button does nothing.
            if (m_options.onClose)
                m_options.onClose();
        },
        header));
    const QString title = isNew() ? planning::internal::pick(u"Create template", u"Luo malli")
                                  : planning::internal::pick(u"Edit template", u"Muokkaa mallia");
    auto *titleLabel = textLabel(title, 18, true, header);
    titleLabel->setObjectName(QStringLiteral("templateEditorTitle"));
    row->addWidget(titleLabel);
    row->addStretch(1);
    // The toggle and the collapse button exist under this condition alone. setAssistantExpanded
    // tests the same condition before it touches them.
    if (hasAssistant()) {
        auto *toggle =
            new kit::TavroloOutlinedIconButton(kit::icons::sparkles,
                                               {.onPressed = [this] { setAssistantExpanded(true); },
                                                .label = QStringLiteral("Tavrolo AI")},
                                               header);
        toggle->setObjectName(QStringLiteral("templateAssistantToggle"));
        m_assistantToggle = toggle;
        row->addWidget(toggle);
        auto *collapse = planning::internal::iconButton(
            kit::icons::chevronRight,
            planning::internal::pick(u"Collapse to side", u"Tiivistä sivulle"),
            QStringLiteral("templateAssistantCollapse"),
            [this] { setAssistantExpanded(false); },
            header);
        // The assistant starts closed, so the toggle is the visible one of the pair;
        // setAssistantExpanded swaps them.
        collapse->hide();
        m_assistantCollapse = collapse;
        row->addWidget(collapse);
        row->addSpacing(8);
    }
    // A new template's button reads "Save", while an edited one repeats the heading, "Edit
    // template".
    const QString saveLabel = isNew() ? planning::internal::pick(u"Save", u"Tallenna") : title;
    m_saveButton = new kit::TavroloButton(
        saveLabel,
        {.onPressed =
             [this] { runtime::fireAndForget(triggerSave(), QStringLiteral("template save")); }},
        header);
    m_saveButton->setObjectName(QStringLiteral("templateSaveButton"));
    row->addWidget(m_saveButton);
    m_saveSpinner = new kit::TavroloSpinner(kit::TavroloSpinnerSize::Small, {}, {}, header);
    m_saveSpinner->setObjectName(QStringLiteral("templateSaveSpinner"));
    row->addWidget(m_saveSpinner);
    return header;
}

QWidget *ComplexTemplateEditor::buildProperties()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("templatePropertiesPanel"));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    column->addWidget(textLabel(
        planning::internal::pick(u"Template properties", u"Mallin ominaisuudet"), 16, true, panel));
    column->addWidget(
        textLabel(planning::internal::pick(u"Template name", u"Mallin nimi"), 13, false, panel));
    // From here on the field holds the current name. m_draft.title keeps its starting value, so
    // read the name through draft().
    m_nameField = new QLineEdit(m_draft.title, panel);
    m_nameField->setObjectName(QStringLiteral("templateNameField"));
    // The limit also cuts text set from code, so a longer title arriving through takeOver is
    // shortened as well.
    m_nameField->setMaxLength(static_cast<int>(planning::maxTemplateTitleLength));
    column->addWidget(m_nameField);
    m_nameError = textLabel(QString(), 12, false, panel);
    m_nameError->setObjectName(QStringLiteral("templateNameError"));
    m_nameError->setStyleSheet(QStringLiteral("color: #D32F2F;"));
    m_nameError->hide();
    column->addWidget(m_nameError);
    column->addWidget(
        textLabel(planning::internal::pick(u"Description (optional)", u"Kuvaus (valinnainen)"),
                  13,
                  false,
                  panel));
    m_descriptionField = new QPlainTextEdit(m_draft.description, panel);
    m_descriptionField->setObjectName(QStringLiteral("templateDescriptionField"));
    // Room for three lines of text plus 16 pixels: a line spacing of 17 gives 67.
    m_descriptionField->setFixedHeight(m_descriptionField->fontMetrics().lineSpacing() * 3 + 16);
    // A plain text box has no length limit of its own: what passes it is cut.
    connect(m_descriptionField, &QPlainTextEdit::textChanged, this, [field = m_descriptionField] {
        // Setting the shortened text emits textChanged again. The nested call finds the text at
        // the limit and returns, which ends the recursion.
        const QString text = field->toPlainText();
        if (text.size() <= planning::maxTemplateDescriptionLength)
            return;
        field->setPlainText(text.left(planning::maxTemplateDescriptionLength));
        // setPlainText puts the cursor at the start, so without this the next typed character
        // would land before the text.
        field->moveCursor(QTextCursor::End);
    });
    column->addWidget(m_descriptionField);
    column->addWidget(
        textLabel(planning::internal::pick(u"Workout type", u"Treenityyppi"), 13, false, panel));
    // Read once and captured by the label callback, so the type names keep the language that was
    // active when the panel was built.
    const bool finnish = l10n::L10n::isFinnish();
    m_typeField = new kit::TavroloDropdownButton<planning::WorkoutType>(
        kit::TavroloDropdownOptions<planning::WorkoutType>{
            .value = m_draft.workoutType,
            .onChanged =
                [this](const planning::WorkoutType &type) {
                    // The draft is updated before the rebuild is requested, so the load estimate
                    // made during the rebuild uses the new type. The callback reaches m_typeField
                    // through this, which is set by the time a user can choose.
                    m_draft.workoutType = type;
                    m_typeField->setValue(type);
                    scheduleRebuild();
                },
            .items = {planning::allWorkoutTypes.begin(), planning::allWorkoutTypes.end()},
            .itemLabel =
                [finnish](const planning::WorkoutType &type) {
                    return workoutTypeDisplayName(type, finnish);
                },
            .look = {.placeholder = planning::internal::pick(u"Select workout type",
                                                             u"Valitse treenityyppi")}},
        panel);
    m_typeField->setObjectName(QStringLiteral("templateWorkoutTypeField"));
    column->addWidget(m_typeField);
    column->addSpacing(8);
    column->addWidget(buildTagsSection(panel));
    column->addSpacing(8);
    column->addWidget(buildExportSection(panel));
    return panel;
}

QWidget *ComplexTemplateEditor::buildStructure()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("templateStructurePanel"));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto *heading = new QHBoxLayout;
    heading->addWidget(
        textLabel(
            planning::internal::pick(u"Session structure", u"Sessiorakenne"), 16, true, panel),
        1);
    auto *add = new kit::TavroloOutlinedButton(
        planning::internal::pick(u"Add phase", u"Lisää vaihe"), [this] { addPhase(); }, panel);
    add->setObjectName(QStringLiteral("addPhaseButton"));
    heading->addWidget(add);
    column->addLayout(heading);

    m_emptyState = new QWidget(panel);
    m_emptyState->setObjectName(QStringLiteral("templateEmptyPhases"));
    auto *empty = new QVBoxLayout(m_emptyState);
    empty->setContentsMargins(0, 32, 0, 32);
    for (QLabel *label :
         {textLabel(planning::internal::pick(u"No phases yet", u"Ei vaiheita vielä"),
                    16,
                    true,
                    m_emptyState),
          textLabel(planning::internal::pick(u"Add phases to structure your workout",
                                             u"Lisää vaiheita rakentaaksesi treenisi"),
                    13,
                    false,
                    m_emptyState)}) {
        // Both labels are created with m_emptyState as parent, so they are hidden and deleted
        // together with it.
        label->setAlignment(Qt::AlignHCenter);
        empty->addWidget(label);
    }
    auto *first = new kit::TavroloButton(
        planning::internal::pick(u"Add first phase", u"Lisää ensimmäinen vaihe"),
        {.onPressed = [this] { addPhase(); }, .icon = kit::icons::plus},
        m_emptyState);
    first->setObjectName(QStringLiteral("addFirstPhaseButton"));
    empty->addWidget(first, 0, Qt::AlignHCenter);
    column->addWidget(m_emptyState);

    auto *list = new kit::ReorderableColumn(panel);
    list->setObjectName(QStringLiteral("templatePhaseList"));
    list->setSpacing(8);
    list->setReorderEnabled(true);
    // The indexes are positions in the shown list. They match m_draft.phases because rebuildPhases
    // adds one item per phase in the same order.
    list->setOnReorder([this](int oldIndex, int newIndex) { reorderPhases(oldIndex, newIndex); });
    // Kept under a more general pointer type; rebuildPhases casts it back to ReorderableColumn, so
    // another kind of widget must not be stored here.
    m_phaseList = list;
    column->addWidget(m_phaseList);

    m_previewSection = new QWidget(panel);
    m_previewSection->setObjectName(QStringLiteral("templatePreviewSection"));
    auto *preview = new QVBoxLayout(m_previewSection);
    preview->setContentsMargins(0, 24, 0, 0);
    preview->setSpacing(8);
    preview->addWidget(
        textLabel(planning::internal::pick(u"Preview", u"Esikatselu"), 16, true, m_previewSection));
    auto *summaryBox = new QFrame(m_previewSection);
    summaryBox->setFrameShape(QFrame::StyledPanel);
    auto *summaryRow = new QHBoxLayout(summaryBox);
    m_loadSummary = textLabel(QString(), 13, false, summaryBox);
    m_loadSummary->setObjectName(QStringLiteral("templateLoadSummary"));
    summaryRow->addWidget(m_loadSummary);
    preview->addWidget(summaryBox);
    // Starts without steps; refreshPhaseFigures supplies them once there are phases to show.
    m_preview = new TemplatePreviewGraph(
        {}, 300, m_options.athleteSettings, m_draft.workoutType, m_previewSection);
    preview->addWidget(m_preview);
    column->addWidget(m_previewSection);
    column->addStretch(1);
    return panel;
}

// Both the chats object and its create function must be set. The header's assistant buttons and
// setAssistantExpanded depend on this answer.
bool ComplexTemplateEditor::hasAssistant() const
{
    return m_options.chats && m_options.chats->create;
}

// Called by the chat when it needs a view for an empty conversation, with the parent the chat
// passes in. The stretches above and below keep the icon and text in the middle.
QWidget *ComplexTemplateEditor::buildAssistantEmptyState(QWidget *parent) const
{
    auto *empty = new QWidget(parent);
    empty->setObjectName(QStringLiteral("templateAssistantEmpty"));
    auto *column = new QVBoxLayout(empty);
    column->addStretch(1);
    column->addWidget(
        iconLabel(kit::icons::sparkles, 32, QColor(0xE5, 0x39, 0x35), empty), 0, Qt::AlignHCenter);
    column->addSpacing(12);
    auto *text = textLabel(planning::internal::pick(u"Describe your training session plan",
                                                    u"Kuvaile treenisuunnitelmasi"),
                           14,
                           false,
                           empty);
    text->setAlignment(Qt::AlignHCenter);
    text->setWordWrap(true);
    column->addWidget(text);
    column->addStretch(1);
    return empty;
}

void ComplexTemplateEditor::setAssistantExpanded(bool expanded)
{
    // Repeating the current state must do nothing. A second expand would try to take the structure
    // out of a scroll area that no longer holds it, and the collapse branch uses m_chat without a
    // check of its own.
    if (!hasAssistant() || expanded == isAssistantExpanded())
        return;
    if (expanded) {
        agent_chat::EmbeddedAgentChatOptions options;
        // The same key is used at each opening and no new conversation is started, so reopening
        // the pane continues the earlier one.
        options.sessionKey = QString::fromLatin1(chatSessionKey);
        options.keepSession = true;
        options.startNewConversation = false;
        options.widgetMode = QStringLiteral("embed");
        options.conversationContext = {{"modules", {"training", "scheduling"}}};
        options.showAppBar = false;
        options.showSuggestionChips = true;
        options.embedded = true;
        options.widgetActions.defaultActions = false;
        options.placeholder =
            l10n::L10n::isFinnish()
                ? QStringLiteral("esim. \"Lisää 10min lämmittely\" tai \"Tee siitä 5K lenkki\"")
                : QStringLiteral("e.g., \"Add 10min warm-up\" or \"Make it a 5K run\"");
        // The chat holds on to the callbacks below, so they watch the editor through a QPointer.
        // If the editor is gone, the empty view is a blank widget and the decorator passes an
        // empty JSON object.
        const QPointer<const ComplexTemplateEditor> self(this);
        options.emptyConversation = [self](QWidget *parent) -> QWidget * {
            return self ? self->buildAssistantEmptyState(parent) : new QWidget(parent);
        };
        // Computed when the message is sent: the working copy as it is then.
        options.messageDecorator = [self](const QString &typed) {
            return aiTemplateEditMessageDecorator(
                typed, self ? self->currentTemplateJson() : QStringLiteral("{}"));
        };
        m_chat = m_options.chats->create(std::move(options), m_assistantPane);
        // Tested before any widget is moved: when no chat can be made, the layout and the toggle
        // stay as they were.
        if (!m_chat)
            return;
        if (QWidget *view = m_chat->widget())
            m_assistantPane->layout()->addWidget(view);
        // takeWidget releases the structure without deleting it, and the left column's widget
        // becomes its new parent. With the properties at 0 and the gap at 1, the structure goes in
        // at 2, above the closing stretch.
        m_leftColumn->insertWidget(m_leftColumn->indexOf(m_structureGap) + 1,
                                   m_structureScroll->takeWidget());
        m_structureGap->show();
        m_structureScroll->hide();
        m_assistantPane->show();
        // The left column gets 55 parts and the assistant 45. The structure's scroll area is
        // hidden and empty now, so its share drops to 0.
        m_panes->setStretch(0, 55);
        m_panes->setStretch(2, 0);
        m_panes->setStretch(3, 45);
    } else {
        // The conversation stays in the chat's session store.
        QPointer<QWidget> view = m_chat->widget();
        // The view is fetched before the chat goes, since it can't be asked for afterwards. If the
        // reset has already deleted the view, the QPointer is null and the delete below does
        // nothing; otherwise the delete removes it from the pane.
        m_chat.reset();
        delete view.data();
        // The structure leaves the left column's layout before the scroll area takes it back as
        // its child, so two places don't manage it at once.
        m_leftColumn->removeWidget(m_structure);
        m_structureScroll->setWidget(m_structure);
        m_structureGap->hide();
        m_assistantPane->hide();
        m_structureScroll->show();
        // Restores the constructor's 30 to 70 split; the values here and there must agree.
        m_panes->setStretch(0, 30);
        m_panes->setStretch(2, 70);
        m_panes->setStretch(3, 0);
    }
    m_assistantToggle->setVisible(!expanded);
    m_assistantCollapse->setVisible(expanded);
}

QString ComplexTemplateEditor::currentTemplateJson() const
{
    // The qualified name selects the free function; the bare name would find this member first.
    // Fields not yet saved are included, because draft() reads them directly.
    return planning_ui::currentTemplateJson(draft(), m_options.edited, common::DateTime::now());
}

// Replaces the name, description, type, phases and tags of the working copy, including edits that
// have not been saved.
void ComplexTemplateEditor::takeOver(const planning::TrainingSessionTemplate &update)
{
    // Id, dates, planned totals and display unit stay the editor's own.
    m_nameField->setText(update.title);
    // An update without a description clears the field. Like the name, the text goes to the field
    // and not to m_draft, because draft() reads it from there.
    m_descriptionField->setPlainText(update.description.value_or(QString()));
    m_draft.workoutType = update.workoutType;
    m_typeField->setValue(update.workoutType);
    // The old phase editors still show the previous phases until the rebuild requested below has
    // run.
    m_draft.phases = update.structure;
    m_draft.tagIds = update.tagIds;
    logging::getLogger().debug(QStringLiteral("Template updated from AI: ") + update.title);
    scheduleRebuild();
}

bool ComplexTemplateEditor::eventFilter(QObject *watched, QEvent *event)
{
    // Placing the cursor in the field counts as a change of it.
    if (watched == m_nameField && event->type() == QEvent::FocusIn)
        scheduleTitleCheck();
    // The base class returns false, so the field still receives the event and takes the focus as
    // usual.
    return QWidget::eventFilter(watched, event);
}

void ComplexTemplateEditor::scheduleTitleCheck()
{
    // The result appears after titleCheckDelayMs, not while typing. The callback may run when the
    // editor is already gone, hence the QPointer.
    m_titleDebounce->run([self = QPointer(this)] {
        if (!self)
            return;
        // Spaces alone count as empty: a name of three blanks gives the "Required" error.
        if (self->m_nameField->text().trimmed().isEmpty())
            self->m_titleError = planning::internal::pick(u"Required", u"Pakollinen");
        else
            self->m_titleError.reset();
        // With no error the label gets an empty text and is hidden, so it takes no room below the
        // field.
        self->m_nameError->setText(self->m_titleError.value_or(QString()));
        self->m_nameError->setVisible(self->m_titleError.has_value());
        // Must follow the change of m_titleError, so the save control is refreshed from the new
        // result.
        self->refreshSaveControl();
    });
}

TemplateDraft ComplexTemplateEditor::draft() const
{
    // Joins the two halves of the working copy: type, phases and tags from m_draft, name and
    // description from their fields. Use this and not m_draft where the whole template is needed,
    // as the texts in m_draft are out of date after the first edit.
    TemplateDraft current = m_draft;
    current.title = m_nameField->text();
    current.description = m_descriptionField->toPlainText();
    return current;
}

void ComplexTemplateEditor::addPhase()
{
    // Changes the list in place. The draft is therefore current at once, even though the widgets
    // follow later.
    phase_list::addPhase(m_draft.phases, l10n::L10n::isFinnish());
    scheduleRebuild();
}

void ComplexTemplateEditor::addSubPhase(const planning::WorkoutStepPtr &phase)
{
    // The phase passed in must be the one now in the draft. The callbacks made in rebuildPhases
    // ensure this by passing what their editor last reported.
    phase_list::addSubPhase(m_draft.phases, phase, l10n::L10n::isFinnish());
    scheduleRebuild();
}

void ComplexTemplateEditor::deletePhase(const planning::WorkoutStepPtr &phase)
{
    // The phase is a reference into the callback's shared holder. The deferred rebuild leaves the
    // reporting editor in place until this call has returned.
    phase_list::removePhase(m_draft.phases, phase);
    scheduleRebuild();
}

void ComplexTemplateEditor::updatePhase(const std::shared_ptr<planning::WorkoutStepPtr> &shown,
                                        planning::WorkoutStepPtr newPhase)
{
    // The holder still names the old phase here, which is how the list entry is found; the new
    // phase is copied into the list before it is moved into the holder. If an editor reports B for
    // A and then C for B, the second call looks for B. Without the update of the holder it would
    // look for A, which has left the list.
    phase_list::replacePhase(m_draft.phases, *shown, newPhase);
    *shown = std::move(newPhase);
    // No rebuild is requested, so the editor being typed in keeps its widgets and its focus while
    // the load, duration and graph follow the change.
    refreshPhaseFigures();
}

void ComplexTemplateEditor::reorderPhases(int oldIndex, int newIndex)
{
    // The items are rebuilt after a move because the object names and the isLast flag depend on
    // the position.
    phase_list::reorderPhases(m_draft.phases, oldIndex, newIndex);
    scheduleRebuild();
}

void ComplexTemplateEditor::scheduleRebuild()
{
    // A phase editor reports from inside its own events (a focus change among them): the list
    // is rebuilt when the event loop next turns, once for all changes until then.
    m_phasesRebuild.request();
}

void ComplexTemplateEditor::rebuildPhases()
{
    // An editor may be reporting from inside its own event: it stops reporting now and goes
    // when the event loop next turns.
    for (const QPointer<planning::PhaseEditor> &old : m_phaseEditors) {
        // An editor may already have been deleted, in which case its QPointer is null.
        if (old)
            old->retire();
    }
    m_phaseEditors.clear();
    // Valid because buildStructure stores a ReorderableColumn in m_phaseList.
    auto *list = static_cast<kit::ReorderableColumn *>(m_phaseList);
    std::vector<QWidget *> items;
    const std::size_t count = m_draft.phases.size();
    for (std::size_t i = 0; i < count; ++i) {
        const planning::WorkoutStepPtr phase = m_draft.phases[i];
        auto *item = new QWidget;
        // The name carries the position, so after a move the first item is again templatePhase_0.
        item->setObjectName(QStringLiteral("templatePhase_%1").arg(i));
        auto *row = new QHBoxLayout(item);
        row->setContentsMargins(0, 0, 0, 0);
        auto *handle = new QLabel(QStringLiteral("⋮⋮"), item);
        handle->setObjectName(QStringLiteral("templatePhaseHandle"));
        handle->setToolTip(planning::internal::pick(u"Drag to reorder", u"Vedä järjestääksesi"));
        handle->setCursor(Qt::OpenHandCursor);
        row->addWidget(handle, 0, Qt::AlignTop);
        // Each editor callback checks this pointer, so a report that comes after the editor
        // window's destruction is dropped.
        const QPointer<ComplexTemplateEditor> self(this);
        // The phase as its editor last reported it: an update keeps the editor.
        const auto shown = std::make_shared<planning::WorkoutStepPtr>(phase);
        // The three callbacks share one holder. After an update, deleting the phase or adding a
        // sub-phase therefore acts on the updated phase and not on the one this editor was built
        // with. With three phases, isLast is true for index 2 alone.
        auto *editor =
            new planning::PhaseEditor({.phase = phase,
                                       .depth = 0,
                                       .onUpdate =
                                           [self, shown](planning::WorkoutStepPtr replaced) {
                                               if (self)
                                                   self->updatePhase(shown, std::move(replaced));
                                           },
                                       .onDelete =
                                           [self, shown] {
                                               if (self)
                                                   self->deletePhase(*shown);
                                           },
                                       .onAddSubPhase =
                                           [self, shown] {
                                               if (self)
                                                   self->addSubPhase(*shown);
                                           },
                                       .isLast = i + 1 == count},
                                      item);
        row->addWidget(editor, 1);
        // Remembered so that the next rebuild can retire this editor before replacing it.
        m_phaseEditors.emplace_back(editor);
        items.push_back(item);
    }
    // The old items leave the column now and are deleted later, after any report in flight.
    for (int i = 0; i < list->count(); ++i)
        kit::discardWidget(list->itemAt(i));
    // Comes after the loop above, which still needs the old items in the list, and before the new
    // ones are set, so the column does not keep hold of discarded items.
    list->setItems({});
    // Must come before setItems, because items is moved from there. The handles share one object
    // name, but the search covers just the children of one item, so it finds that item's own
    // handle.
    for (std::size_t i = 0; i < items.size(); ++i)
        list->attachHandle(items[i]->findChild<QWidget *>(QStringLiteral("templatePhaseHandle")),
                           items[i]);
    list->setItems(std::move(items));
    // Also switches between the empty state and the list, so adding the first phase or deleting
    // the last one changes what is shown.
    refreshPhaseFigures();
}

void ComplexTemplateEditor::refreshPhaseFigures()
{
    // With no phases the empty state replaces both the list and the preview. The summary and graph
    // then keep their former contents, hidden, until there is a phase again.
    const bool hasPhases = !m_draft.phases.empty();
    m_emptyState->setVisible(!hasPhases);
    m_phaseList->setVisible(hasPhases);
    m_previewSection->setVisible(hasPhases);
    if (hasPhases) {
        // Estimated from the joined working copy, so an unsaved change of type or phases counts.
        const planning::TemplateLoadEstimate estimate =
            draftLoadEstimate(draft(), m_options.edited);
        // The load is shown without decimals: 71.6 reads "72 TSS".
        m_loadSummary->setText(QStringLiteral("Estimated load: %1 TSS    Duration: %2")
                                   .arg(QString::number(estimate.tss, 'f', 0),
                                        formatTemplateDuration(estimate.durationSeconds)));
        // The graph gets the same phases the estimate was made from, so the figures and the
        // drawing agree.
        m_preview->setSteps(m_draft.phases);
    }
}

} // namespace tavrolo::planning_ui
