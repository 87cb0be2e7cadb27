/*
 * Builds a two-pane editor for a workout template and saves the result through the planning state.
 * The draft holds the workout type and phases as they change, while the name and description stay
 * in their input fields until draft() merges them. A change to the phases edits the draft and
 * queues a rebuild, which makes the phase editors anew and refreshes the load estimate and
 * preview. Checking the name runs through a debouncer and decides whether the save button is
 * enabled. Saving is a coroutine that may outlast the widget, so after its wait it reaches the
 * editor only through a guarded pointer.
 */
#include "features/planning/ui/complex_template_editor.h"

#include "features/planning/state/planning_state.h"
#include "features/planning/ui/internal/planning_dialog_parts.h"
#include "features/planning/ui/phase_editor.h"
#include "features/planning/ui/template_preview_graph.h"
#include "features/planning/workout_type.h"
#include "l10n/l10n.h"
#include "logging/log_manager.h"
#include "runtime/clock.h"
#include "runtime/debouncer.h"
#include "runtime/tasks.h"
#include "tavrolo_ui_library/kit/icons.h"
#include "tavrolo_ui_library/kit/loading/tavrolo_spinner.h"
#include "tavrolo_ui_library/kit/notice/snackbar_rules.h"
#include "tavrolo_ui_library/kit/notice/tavrolo_snackbar.h"
#include "tavrolo_ui_library/kit/reorderable_column.h"
#include "tavrolo_ui_library/kit/tavrolo_button.h"
#include "tavrolo_ui_library/kit/tavrolo_icon_button.h"
#include "tavrolo_ui_library/kit/tavrolo_outlined_button.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrolo::planning_ui {

namespace {

using planning::internal::textLabel;

logging::Logger &log()
{
    return logging::getLogger();
}

// The area takes ownership of the content and becomes its parent, replacing the one it was built
// with. Being resizable, the content follows the width of the pane and scrolls only when it can't
// shrink further.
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

// The order of the steps matters: the draft is filled before the panels are built from it, and the
// panels exist before the first rebuild and refresh, which use their widgets. The debouncer takes
// its clock from m_options, as the parameter has been moved from, so m_options must stay declared
// ahead of m_titleDebounce. Without a clock in the options the shared one is used.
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
    // Without a template to edit, the draft keeps its default values.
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
    auto *panes = new QHBoxLayout;
    panes->setSpacing(0);
    // The last arguments are stretch factors: properties and structure share the width 30 to 70,
    // apart from the fixed divider.
    panes->addWidget(scrolling(buildProperties(), box), 30);
    panes->addWidget(divider(box));
    panes->addWidget(scrolling(buildStructure(), box), 70);
    column->addLayout(panes, 1);

    // Filled before listening, so opening checks nothing.
    connect(m_nameField, &QLineEdit::textChanged, this, [this] { scheduleTitleCheck(); });
    // Moving the cursor without typing schedules the check too, so an empty name can be reported
    // before any text is entered.
    connect(m_nameField, &QLineEdit::cursorPositionChanged, this, [this] { scheduleTitleCheck(); });
    m_nameField->installEventFilter(this);
    // Called directly, not queued, so the phase list and preview are already in place when the
    // constructor returns.
    rebuildPhases();
    refreshSaveControl();
}

// Defined here, where runtime::Debouncer is a complete type, as the unique_ptr needs to destroy
// it.
ComplexTemplateEditor::~ComplexTemplateEditor() = default;

// Creates the save button and the spinner that refreshSaveControl switches between, so it has to
// run before the first refresh.
QWidget *ComplexTemplateEditor::buildHeader()
{
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("templateEditorHeader"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(12, 8, 12, 8);
    auto *back = new kit::TavroloIconButton(
        kit::icons::chevronLeft,
        kit::IconButtonFrame::Borderless,
        {.onPressed =
             [this] {
                 if (m_options.onClose)
                     m_options.onClose();
             },
         .tooltip = planning::internal::pick(u"Back to planning", u"Takaisin suunnitteluun"),
         .iconSize = 18},
        header);
    back->setObjectName(QStringLiteral("templateEditorBack"));
    row->addWidget(back);
    const QString title = isNew() ? planning::internal::pick(u"Create template", u"Luo malli")
                                  : planning::internal::pick(u"Edit template", u"Muokkaa mallia");
    auto *titleLabel = textLabel(title, 18, true, header);
    titleLabel->setObjectName(QStringLiteral("templateEditorTitle"));
    row->addWidget(titleLabel);
    row->addStretch(1);
    // A new template gets a plain "Save"; when editing, the button repeats the heading, "Edit
    // template".
    const QString saveLabel = isNew() ? planning::internal::pick(u"Save", u"Tallenna") : title;
    // A click handler can't wait for a coroutine, so the task is started and let go; saveTemplate
    // itself tells the user how it ended.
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

// The fields start from m_draft. Afterwards only the workout type is written back to it; the name
// and description are read from their widgets by draft().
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
    m_nameField = new QLineEdit(m_draft.title, panel);
    m_nameField->setObjectName(QStringLiteral("templateNameField"));
    column->addWidget(m_nameField);
    m_nameError = textLabel(QString(), 12, false, panel);
    m_nameError->setObjectName(QStringLiteral("templateNameError"));
    m_nameError->setStyleSheet(QStringLiteral("color: #D32F2F;"));
    // Stays hidden until scheduleTitleCheck finds the name empty.
    m_nameError->hide();
    column->addWidget(m_nameError);
    column->addWidget(
        textLabel(planning::internal::pick(u"Description (optional)", u"Kuvaus (valinnainen)"),
                  13,
                  false,
                  panel));
    m_descriptionField = new QPlainTextEdit(m_draft.description, panel);
    m_descriptionField->setObjectName(QStringLiteral("templateDescriptionField"));
    // Room for three lines of text in the field's own font, plus 16 pixels.
    m_descriptionField->setFixedHeight(m_descriptionField->fontMetrics().lineSpacing() * 3 + 16);
    column->addWidget(m_descriptionField);
    column->addWidget(
        textLabel(planning::internal::pick(u"Workout type", u"Treenityyppi"), 13, false, panel));
    m_typeField = new QComboBox(panel);
    m_typeField->setObjectName(QStringLiteral("templateWorkoutTypeField"));
    m_typeField->setPlaceholderText(
        planning::internal::pick(u"Select workout type", u"Valitse treenityyppi"));
    // Each entry carries its enum value as data, so selection depends neither on the order of the
    // entries nor on the display language.
    for (const planning::WorkoutType type : planning::allWorkoutTypes)
        m_typeField->addItem(workoutTypeDisplayName(type, l10n::L10n::isFinnish()),
                             static_cast<int>(type));
    // A type that isn't in the list gives index -1, which selects nothing and shows the
    // placeholder.
    m_typeField->setCurrentIndex(m_typeField->findData(static_cast<int>(m_draft.workoutType)));
    // activated is sent only for a choice made by the user, so setting the initial index above
    // triggers no rebuild.
    connect(m_typeField, &QComboBox::activated, this, [this](int index) {
        if (index < 0)
            return;
        m_draft.workoutType =
            static_cast<planning::WorkoutType>(m_typeField->itemData(index).toInt());
        // The load estimate is worked out in rebuildPhases from the current draft, so a new type
        // takes effect there.
        scheduleRebuild();
    });
    column->addWidget(m_typeField);
    column->addStretch(1);
    return panel;
}

// Lays out the empty notice, the phase list and the preview one below the other. None is filled or
// hidden here: rebuildPhases shows either the notice or the other two.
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
    empty->setAlignment(Qt::AlignHCenter);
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
        label->setAlignment(Qt::AlignHCenter);
        empty->addWidget(label);
    }
    // Does the same as the "Add phase" button in the heading, but disappears with the notice once
    // there is a phase.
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
    // A drag only reports its two positions; the draft is reordered from them and the list is then
    // built again from the draft.
    list->setOnReorder([this](int oldIndex, int newIndex) { reorderPhases(oldIndex, newIndex); });
    // Kept through a base-class pointer. rebuildPhases casts it back without a check, so nothing
    // but a ReorderableColumn may be stored here.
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
    // Starts without steps; rebuildPhases hands them over as soon as the draft has phases.
    m_preview = new TemplatePreviewGraph(
        {}, 300, m_options.athleteSettings, m_draft.workoutType, m_previewSection);
    preview->addWidget(m_preview);
    column->addWidget(m_previewSection);
    column->addStretch(1);
    return panel;
}

// Only listens: the result comes from the base class, so the field still receives its focus event.
bool ComplexTemplateEditor::eventFilter(QObject *watched, QEvent *event)
{
    // Placing the cursor in the field counts as a change of it.
    if (watched == m_nameField && event->type() == QEvent::FocusIn)
        scheduleTitleCheck();
    return QWidget::eventFilter(watched, event);
}

// The work runs later, from the debouncer, hence the guarded pointer in place of a plain this. The
// outcome is kept in m_titleError, where a value means the name is refused; refreshSaveControl and
// saveTemplate both go by it.
void ComplexTemplateEditor::scheduleTitleCheck()
{
    m_titleDebounce->run([self = QPointer(this)] {
        if (!self)
            return;
        // Spaces alone count as empty: "   " is refused, while "Run " passes and keeps its
        // trailing space in the draft.
        if (self->m_nameField->text().trimmed().isEmpty())
            self->m_titleError = planning::internal::pick(u"Required", u"Pakollinen");
        else
            self->m_titleError.reset();
        self->m_nameError->setText(self->m_titleError.value_or(QString()));
        self->m_nameError->setVisible(self->m_titleError.has_value());
        self->refreshSaveControl();
    });
}

// The one place where the full current input comes together. m_draft alone still has the name and
// description the editor was opened with, so anything that needs those must call this.
TemplateDraft ComplexTemplateEditor::draft() const
{
    TemplateDraft current = m_draft;
    current.title = m_nameField->text();
    current.description = m_descriptionField->toPlainText();
    return current;
}

// Like the other phase operations below, it changes only the draft and leaves the widgets to the
// queued rebuild.
void ComplexTemplateEditor::addPhase()
{
    phase_list::addPhase(m_draft.phases, l10n::L10n::isFinnish());
    scheduleRebuild();
}

void ComplexTemplateEditor::addSubPhase(const planning::WorkoutStepPtr &phase)
{
    phase_list::addSubPhase(m_draft.phases, phase, l10n::L10n::isFinnish());
    scheduleRebuild();
}

void ComplexTemplateEditor::deletePhase(const planning::WorkoutStepPtr &phase)
{
    phase_list::removePhase(m_draft.phases, phase);
    scheduleRebuild();
}

// The old phase is the one its editor was built with, and it tells replacePhase which entry to
// exchange for the new one.
void ComplexTemplateEditor::updatePhase(const planning::WorkoutStepPtr &oldPhase,
                                        planning::WorkoutStepPtr newPhase)
{
    phase_list::replacePhase(m_draft.phases, oldPhase, std::move(newPhase));
    scheduleRebuild();
}

void ComplexTemplateEditor::reorderPhases(int oldIndex, int newIndex)
{
    phase_list::reorderPhases(m_draft.phases, oldIndex, newIndex);
    scheduleRebuild();
}

void ComplexTemplateEditor::scheduleRebuild()
{
    // A phase editor reports from inside its own events (a focus change among them): the list
    // is rebuilt when the event loop next turns, once for all changes until then.
    if (m_rebuildPending)
        return;
    m_rebuildPending = true;
    // With this as context object, Qt drops the queued call if the editor is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the rebuild, so a change reported while it runs queues another one
            // and isn't lost. Three changes within one event, by contrast, find the flag set after
            // the first and share a single rebuild.
            m_rebuildPending = false;
            rebuildPhases();
        },
        Qt::QueuedConnection);
}

// Brings the right pane in line with the draft: retires the old editors, builds a row for each
// top-level phase, swaps the rows in the column, then updates visibility and preview. Call it
// through scheduleRebuild when reacting to a phase editor.
void ComplexTemplateEditor::rebuildPhases()
{
    // An editor may be reporting from inside its own event: it stops reporting now and goes
    // when the event loop next turns.
    for (const QPointer<planning::PhaseEditor> &old : m_phaseEditors) {
        // The pointers are guarded because an editor may already have been deleted along with its
        // row.
        if (old)
            old->retire();
    }
    m_phaseEditors.clear();
    auto *list = static_cast<kit::ReorderableColumn *>(m_phaseList);
    std::vector<QWidget *> items;
    const std::size_t count = m_draft.phases.size();
    for (std::size_t i = 0; i < count; ++i) {
        const planning::WorkoutStepPtr phase = m_draft.phases[i];
        // Created without a parent; it is handed to the column with the other new rows at the end.
        auto *item = new QWidget;
        item->setObjectName(QStringLiteral("templatePhase_%1").arg(i));
        auto *row = new QHBoxLayout(item);
        row->setContentsMargins(0, 0, 0, 0);
        auto *handle = new QLabel(QStringLiteral("⋮⋮"), item);
        handle->setObjectName(QStringLiteral("templatePhaseHandle"));
        handle->setToolTip(planning::internal::pick(u"Drag to reorder", u"Vedä järjestääksesi"));
        handle->setCursor(Qt::OpenHandCursor);
        row->addWidget(handle, 0, Qt::AlignTop);
        // The rows are deleted late, so a callback could still arrive after this widget is gone;
        // it then does nothing.
        const QPointer<ComplexTemplateEditor> self(this);
        // The callbacks hold the phase itself and not its index, which would point at another
        // phase after a move or deletion. isLast is true for the final row only: with three
        // phases, for i = 2.
        auto *editor =
            new planning::PhaseEditor({.phase = phase,
                                       .depth = 0,
                                       .onUpdate =
                                           [self, phase](planning::WorkoutStepPtr replaced) {
                                               if (self)
                                                   self->updatePhase(phase, std::move(replaced));
                                           },
                                       .onDelete =
                                           [self, phase] {
                                               if (self)
                                                   self->deletePhase(phase);
                                           },
                                       .onAddSubPhase =
                                           [self, phase] {
                                               if (self)
                                                   self->addSubPhase(phase);
                                           },
                                       .isLast = i + 1 == count},
                                      item);
        row->addWidget(editor, 1);
        m_phaseEditors.emplace_back(editor);
        items.push_back(item);
    }
    // The old items leave the column now and are deleted later, after any report in flight.
    for (int i = 0; i < list->count(); ++i) {
        if (QWidget *old = list->itemAt(i)) {
            // A widget without a parent is a window of its own, so the row is hidden before it is
            // detached.
            old->hide();
            old->setParent(nullptr);
            old->deleteLater();
        }
    }
    list->setItems({});
    // Has to come before the final setItems, which moves the vector away and leaves no rows to
    // look up here.
    for (std::size_t i = 0; i < items.size(); ++i)
        list->attachHandle(items[i]->findChild<QWidget *>(QStringLiteral("templatePhaseHandle")),
                           items[i]);
    list->setItems(std::move(items));

    const bool hasPhases = count > 0;
    m_emptyState->setVisible(!hasPhases);
    m_phaseList->setVisible(hasPhases);
    m_previewSection->setVisible(hasPhases);
    if (hasPhases) {
        // Worked out from draft(), so it includes the current field texts, but only at a rebuild:
        // typing a name or description doesn't refresh it.
        const planning::TemplateLoadEstimate estimate =
            draftLoadEstimate(draft(), m_options.edited);
        // The load is shown without decimals, rounded: 82.6 appears as 83 TSS.
        m_loadSummary->setText(QStringLiteral("Estimated load: %1 TSS    Duration: %2")
                                   .arg(QString::number(estimate.tss, 'f', 0),
                                        formatTemplateDuration(estimate.durationSeconds)));
        m_preview->setSteps(m_draft.phases);
    }
}

// Shows exactly one of button and spinner, depending on m_saving. It has to be called after each
// change of m_saving or m_titleError, since nothing else updates the controls.
void ComplexTemplateEditor::refreshSaveControl()
{
    m_saveButton->setVisible(!m_saving);
    m_saveButton->setEnabled(!m_titleError);
    m_saveSpinner->setVisible(m_saving);
    // Sent on every call, even if nothing changed, so a listener should read the state and not
    // count the signals.
    emit saveStateChanged();
}

QCoro::Task<void> ComplexTemplateEditor::triggerSave()
{
    return saveTemplate();
}

// Takes a snapshot of the input, writes it as a new or an existing template and reports one of
// three outcomes: an exception, success, or a plain false. Only success closes the editor.
QCoro::Task<void> ComplexTemplateEditor::saveTemplate()
{
    // The disabled button stops clicks only; this also covers a call that comes through
    // triggerSave directly.
    if (m_titleError)
        co_return;
    const QPointer<ComplexTemplateEditor> self(this);
    // If the planning state is already gone, nothing is written and saved stays false, which leads
    // to the plain failure message.
    const QPointer<planning::PlanningState> planning(&m_planning);
    // Read before the wait, because isNew() needs the editor, which may not exist afterwards.
    const bool creating = isNew();
    m_saving = true;
    refreshSaveControl();
    std::exception_ptr failure;
    bool saved = false;
    try {
        // Built inside the try block, so an exception from preparing the template is reported like
        // one from writing it. As a local of the coroutine it also stays alive throughout the
        // wait.
        const planning::TrainingSessionTemplate stored =
            templateToSave(draft(), m_options.edited, common::DateTime::now());
        if (planning) {
            auto writing =
                creating ? planning->saveTemplate(stored) : planning->updateTemplate(stored);
            saved = co_await std::move(writing);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        const QString error = runtime::errorMessage(failure);
        // Logged whether or not the editor still exists; only the message on screen depends on it.
        log().error(QStringLiteral("Error saving template: ") + error, error);
        if (self)
            kit::showTavroloSnackbar(self,
                                     kit::formatTavroloSnackbarMessage(
                                         planning::internal::pick(u"Error saving template",
                                                                  u"Virhe tallennettaessa mallia"),
                                         QStringLiteral("Error: ") + error),
                                     kit::SnackbarType::Error);
    } else if (self && saved) {
        const QString message = creating
                                    ? planning::internal::pick(u"Template created successfully",
                                                               u"Malli luotu onnistuneesti")
                                    : planning::internal::pick(u"Template updated successfully",
                                                               u"Malli päivitetty onnistuneesti");
        kit::showTavroloSnackbar(self,
                                 kit::formatTavroloSnackbarMessage(
                                     planning::internal::pick(u"Success", u"Onnistui"), message),
                                 kit::SnackbarType::Success);
        // Reset before onClose, which may lead to the editor being destroyed; after that call the
        // coroutine returns without touching it again.
        self->m_saving = false;
        self->refreshSaveControl();
        if (self->m_options.onClose)
            self->m_options.onClose();
        co_return;
    } else if (self) {
        const QString message = creating ? planning::internal::pick(u"Failed to create template",
                                                                    u"Mallin luonti epäonnistui")
                                         : planning::internal::pick(u"Failed to update template",
                                                                    u"Mallin päivitys epäonnistui");
        kit::showTavroloSnackbar(self,
                                 kit::formatTavroloSnackbarMessage(
                                     planning::internal::pick(u"Error", u"Virhe"), message),
                                 kit::SnackbarType::Error);
    }
    // Reached after both kinds of failure: the editor stays open with its input, and the save
    // button replaces the spinner so the user can try again.
    if (self) {
        self->m_saving = false;
        self->refreshSaveControl();
    }
}

} // namespace tavrolo::planning_ui
