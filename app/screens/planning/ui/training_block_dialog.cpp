/*
 * Builds the training block form and carries it from input to import. The input controls write
 * into the shared m_inputs, and refresh() pushes that state back out to the chips, the preview and
 * the buttons. create() turns the inputs into a block, asks for confirmation, imports it and
 * finishes the overlay with the number of sessions created. showTrainingBlockDialog() hosts the
 * same widget either in a dialog with its own buttons or in a page sheet. The coroutines hold
 * QPointers, because the form or the planning state can be gone by the time an await resumes.
 */
#include "screens/planning/ui/training_block_dialog.h"

#include "features/planning/state/planning_state.h"
#include "runtime/tasks.h"
#include "screens/planning/ui/block_preview_grid.h"
#include "screens/planning/ui/internal/confirming_page_sheet.h"
#include "screens/planning/ui/internal/dialog_actions.h"
#include "screens/planning/ui/internal/planning_dialog_parts.h"
#include "ui_kit/kit/choice/tavrolo_checkbox.h"
#include "ui_kit/kit/choice/tavrolo_dropdown_button.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/loading/tavrolo_spinner.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/time_range/tavrolo_date_picker.h"
#include "ui_kit/kit/wrap_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <limits>

namespace tavrolo::planning {
namespace {

using internal::pick;
using internal::SelectChip;
using internal::textLabel;

// Width of the form when it is shown as a dialog. showTrainingBlockDialog() allows 48 more for the
// surrounding dialog, so its maximum width is 708.
constexpr int blockDialogWidth = 660;

QString blockTitle()
{
    return pick(u"Create training block", u"Luo harjoitusjakso");
}

QString blockDescription()
{
    return pick(u"Generate a recurring training schedule from your workout templates.",
                u"Luo toistuva harjoitusohjelma harjoitusmalleistasi.");
}

QString patternLabel(BlockSchedulePattern pattern)
{
    switch (pattern) {
    case BlockSchedulePattern::everyDay:
        return pick(u"Every day", u"Joka päivä");
    case BlockSchedulePattern::everyOtherDay:
        return pick(u"Every other day", u"Joka toinen päivä");
    case BlockSchedulePattern::weekdaysOnly:
        return pick(u"Weekdays only", u"Vain arkipäivät");
    case BlockSchedulePattern::weekendsOnly:
        return pick(u"Weekends only", u"Vain viikonloput");
    case BlockSchedulePattern::custom:
        return pick(u"Custom days", u"Mukautetut päivät");
    }
    // Reached only by a value that matches no case. Leaving out a default label lets compilers
    // warn when a new pattern is added without a text here.
    return {};
}

QString startText(const common::DateTime &start)
{
    return pick(u"Start: ", u"Alku: ") + isoDayText(start);
}

// Each colour falls back to a more basic one when the theme leaves the preferred one invalid:
// surface for the highest container, primary for the primary container. The two are matched to the
// members of BlockGridColours by position, so their order must follow that type.
BlockGridColours gridColours()
{
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    const auto &scheme = tokens.app.scheme;
    return {scheme.surfaceContainerHighest.isValid() ? scheme.surfaceContainerHighest
                                                     : scheme.surface,
            scheme.primaryContainer.isValid() ? scheme.primaryContainer : scheme.primary};
}

} // namespace

// Apart from the start date, the controls begin with the default values of m_inputs. They are
// added to the column from top to bottom, so the order of the statements is the order on screen.
TrainingBlockDialog::TrainingBlockDialog(QPointer<PlanningState> planningState,
                                         common::DateTime initialDate,
                                         bool asDialog,
                                         QWidget *parent)
    : QWidget(parent)
    , m_planning(std::move(planningState))
{
    setObjectName(QStringLiteral("training-block-dialog"));
    m_inputs.startDate = initialDate;
    if (asDialog)
        setFixedWidth(blockDialogWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // The page sheet is opened with a title only, so the form shows the description itself. In the
    // dialog the same text is passed as the message, and adding it here too would show it twice.
    if (!asDialog)
        column->addWidget(textLabel(blockDescription(), 14, false, this));

    auto *title = new kit::TavroloTextField(
        {.field = {.text = m_inputs.title,
                   .label = pick(u"Title", u"Otsikko"),
                   .onChanged = [this](const QString &text) { m_inputs.title = text; }}},
        this);
    title->setObjectName(QStringLiteral("block-title"));
    column->addWidget(title);

    addTemplateChoice(column);
    column->addLayout(buildNumberFields());
    column->addWidget(buildPatternChoice());
    column->addWidget(buildWeekdayChips());

    // A click handler cannot await the date picker, so the coroutine is started as a detached
    // task. The button's text is set again by refresh() once a date has been picked.
    m_start = new kit::TavroloOutlinedButton(
        startText(m_inputs.startDate),
        [self = QPointer(this)] {
            if (self)
                runtime::fireAndForget(self->pickStartDate(), QStringLiteral("block start date"));
        },
        this);
    m_start->setObjectName(QStringLiteral("block-start"));
    auto *startRow = new QHBoxLayout;
    startRow->addWidget(m_start);
    startRow->addStretch(1);
    column->addLayout(startRow);

    // A checkbox reports the opposite value and shows only what it is given back.
    auto keepRef = std::make_shared<QPointer<kit::TavroloCheckbox>>();
    // The callback needs the checkbox, but its pointer does not exist while the lambda is being
    // built. The shared keepRef is therefore captured empty and filled right after construction.
    // As it holds a QPointer, it does not own the checkbox and reads null once that is destroyed.
    auto *keep = new kit::TavroloCheckbox(
        m_inputs.keepRestDays,
        [this, keepRef](bool value) {
            m_inputs.keepRestDays = value;
            if (*keepRef)
                (*keepRef)->setValue(value);
        },
        pick(u"Keep rest days (skip session creation)",
             u"Säilytä lepopäivät (älä luo harjoituksia)"),
        this);
    *keepRef = keep;
    keep->setObjectName(QStringLiteral("block-keep-rest"));
    column->addWidget(keep);

    column->addWidget(textLabel(pick(u"Preview", u"Esikatselu"), 14, true, this));
    m_grid = new BlockPreviewGrid(this);
    m_grid->setObjectName(QStringLiteral("block-preview"));
    column->addWidget(m_grid);
    // This note and the grid take turns in the same place: refresh() shows the grid when there are
    // preview days and the note when there are none.
    m_emptyPreview = textLabel(
        pick(u"Select templates to preview.", u"Valitse esikatseltavat mallit."), 13, false, this);
    m_emptyPreview->setObjectName(QStringLiteral("block-preview-empty"));
    m_emptyPreview->setAlignment(Qt::AlignCenter);
    column->addWidget(m_emptyPreview);

    const internal::DialogActions actions =
        internal::dialogActions(this,
                                {.cancel = pick(u"Cancel", u"Peruuta"),
                                 .cancelName = QStringLiteral("block-cancel"),
                                 .primary = pick(u"Create", u"Luo"),
                                 .primaryName = QStringLiteral("block-create"),
                                 .task = QStringLiteral("training block")},
                                &TrainingBlockDialog::create,
                                column,
                                asDialog,
                                0);
    // refresh() uses these three without a null check, as it does the weekday chips, the start
    // button, the grid and the note. All of them must be set before its first call below.
    m_cancel = actions.cancel;
    m_create = actions.primary;
    m_spinner = actions.spinner;
    // Brings the new widgets in line with m_inputs, for example by hiding the weekday chips unless
    // the pattern is custom and by disabling Create while no template is selected.
    refresh();
}

/// The heading and a chip per template, or the note that there is none.
void TrainingBlockDialog::addTemplateChoice(QVBoxLayout *column)
{
    column->addWidget(textLabel(pick(u"Templates", u"Mallit"), 14, true, this));
    // The templates are read once, while the form is built, so one added later gets no chip. A
    // planning state that is gone is handled like an empty list. In both cases m_templateChips
    // stays null, which refresh() checks for.
    if (!m_planning || m_planning->templates().empty()) {
        column->addWidget(textLabel(pick(u"No templates available. Create one first.",
                                         u"Ei malleja saatavilla. Luo ensin malli."),
                                    13,
                                    false,
                                    this));
    } else {
        m_templateChips = new kit::WrapRow(8, 8, this);
        m_templateChips->setObjectName(QStringLiteral("block-templates"));
        for (const TrainingSessionTemplate &shown : m_planning->templates()) {
            // The chip starts unselected because the selection lives in m_inputs.templateIds and
            // refresh() applies it. The id is copied into the callback, since the loop's reference
            // into the state's list may not outlast later changes to that list.
            auto *chip = new SelectChip(
                shown.title,
                false,
                [self = QPointer(this), id = shown.id] {
                    if (self)
                        self->toggleTemplate(id);
                },
                m_templateChips);
            // refresh() reads this property to learn which template a chip stands for, so the name
            // must be the same in both places.
            chip->setProperty("templateId", shown.id);
            m_templateChips->addWidget(chip);
        }
        column->addWidget(m_templateChips);
    }
}

/// The weeks, the sessions a day and the rest days, side by side.
QHBoxLayout *TrainingBlockDialog::buildNumberFields()
{
    // Each field gets a stretch of 1, so the three share the row's width evenly.
    auto *numbers = new QHBoxLayout;
    numbers->setSpacing(8);
    numbers->addWidget(makeNumberField(pick(u"Duration (weeks)", u"Kesto (viikkoa)"),
                                       m_inputs.weeks,
                                       maxBlockWeeks,
                                       &TrainingBlockInputs::weeks),
                       1);
    numbers->addWidget(makeNumberField(pick(u"Sessions/day", u"Harjoituksia/päivä"),
                                       m_inputs.sessionsPerDay,
                                       maxBlockSessionsPerDay,
                                       &TrainingBlockInputs::sessionsPerDay),
                       1);
    // Unlike the other two counts, this one has no limit of its own beyond what an int can hold.
    numbers->addWidget(
        makeNumberField(pick(u"Rest every N days (0=none)", u"Lepo joka N. päivä (0=ei lepoa)"),
                        m_inputs.restEveryNDays,
                        std::numeric_limits<int>::max(),
                        &TrainingBlockInputs::restEveryNDays),
        1);
    return numbers;
}

QWidget *TrainingBlockDialog::buildPatternChoice()
{
    // The drop-down keeps no value of its own: it is handed the picked one back.
    auto patternRef =
        std::make_shared<QPointer<kit::TavroloDropdownButton<BlockSchedulePattern>>>();
    // The pointer is handed to the callback in the same way as for the checkbox: patternRef is
    // captured empty and filled after construction.
    auto *pattern = new kit::TavroloDropdownButton<BlockSchedulePattern>(
        {.value = m_inputs.pattern,
         .onChanged =
             [this, patternRef](const BlockSchedulePattern &picked) {
                 m_inputs.pattern = picked;
                 if (*patternRef)
                     (*patternRef)->setValue(picked);
                 // Must follow the assignment to m_inputs.pattern: refresh() reads it to show or
                 // hide the weekday chips and to work out the preview again.
                 refresh();
             },
         .items = {BlockSchedulePattern::everyDay,
                   BlockSchedulePattern::everyOtherDay,
                   BlockSchedulePattern::weekdaysOnly,
                   BlockSchedulePattern::weekendsOnly,
                   BlockSchedulePattern::custom},
         .itemLabel = patternLabel,
         .look = {.placeholder = {}, .label = pick(u"Schedule pattern", u"Aikataulumalli")}},
        this);
    *patternRef = pattern;
    pattern->setObjectName(QStringLiteral("block-pattern"));
    return pattern;
}

/// The weekdays of the custom pattern, each a chip that toggles it.
QWidget *TrainingBlockDialog::buildWeekdayChips()
{
    m_weekdayChips = new kit::WrapRow(6, 6, this);
    m_weekdayChips->setObjectName(QStringLiteral("block-weekdays"));
    // Weekdays are numbered from 1 for Monday to 7 for Sunday, while the array starts at 0, so the
    // lookup subtracts one: weekday 3 reads index 2, "Wed".
    static const std::array<const char *, 7> weekdayNames{
        "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    for (int weekday = 1; weekday <= 7; ++weekday) {
        auto *chip = new SelectChip(
            QString::fromLatin1(weekdayNames[static_cast<std::size_t>(weekday - 1)]),
            m_inputs.customWeekdays.contains(weekday),
            [this, weekday] {
                // erase() returns how many entries it removed, so 0 means the day was not selected
                // and has to be added. With days 1 and 3 selected, a click on 3 leaves only 1, and
                // a click on 5 gives 1, 3 and 5.
                if (!m_inputs.customWeekdays.erase(weekday))
                    m_inputs.customWeekdays.insert(weekday);
                refresh();
            },
            m_weekdayChips);
        chip->setProperty("weekday", weekday);
        m_weekdayChips->addWidget(chip);
    }
    return m_weekdayChips;
}

// One builder serves all three counts. The member pointer `field` says which count of m_inputs the
// callback writes, so `value` has to be the current value of that same member, or the field would
// start with a number that is not in force.
QWidget *TrainingBlockDialog::makeNumberField(const QString &label,
                                              int value,
                                              int maximum,
                                              int TrainingBlockInputs::*field)
{
    auto *input = new kit::TavroloDenseTextField(
        {.field = {.text = QString::number(value),
                   .label = label,
                   .onChanged =
                       [this, maximum, field](const QString &text) {
                           // Anything but a count within its bound leaves the value in force.
                           if (const std::optional<int> read = blockCountFrom(text, maximum)) {
                               // Rejected text is not corrected in the field, so what is typed
                               // there can differ from the number in m_inputs, which the preview
                               // and create() go by.
                               m_inputs.*field = *read;
                               refresh();
                           }
                       }}},
        this);
    // The object name follows from the member pointer. Whatever is neither weeks nor sessions per
    // day gets the rest name, so a further count would need a branch of its own.
    if (field == &TrainingBlockInputs::weeks)
        input->setObjectName(QStringLiteral("block-weeks"));
    else if (field == &TrainingBlockInputs::sessionsPerDay)
        input->setObjectName(QStringLiteral("block-sessions-per-day"));
    else
        input->setObjectName(QStringLiteral("block-rest-every"));
    return input;
}

// Falls back to the id when the template is no longer in the list or the planning state is gone,
// so the preview still has a text for each selected id.
QString TrainingBlockDialog::templateName(const QString &id) const
{
    if (m_planning) {
        for (const TrainingSessionTemplate &known : m_planning->templates()) {
            if (known.id == id)
                return known.title;
        }
    }
    return id;
}

// Only the list of ids changes here; the chip takes on its new look in refresh(). A caller other
// than a chip therefore gets the same result as a click.
void TrainingBlockDialog::toggleTemplate(const QString &id)
{
    toggleTemplateSelection(m_inputs.templateIds, id);
    refresh();
}

// Data flows one way here, from m_inputs and m_creating to the widgets. Code that changes a value
// shown below has to call this afterwards, or the screen keeps the old state.
void TrainingBlockDialog::refresh()
{
    if (m_templateChips) {
        for (auto *chip : m_templateChips->findChildren<SelectChip *>()) {
            const QString id = chip->property("templateId").toString();
            chip->setSelected(
                std::find(m_inputs.templateIds.begin(), m_inputs.templateIds.end(), id)
                != m_inputs.templateIds.end());
        }
    }
    for (auto *chip : m_weekdayChips->findChildren<SelectChip *>())
        chip->setSelected(m_inputs.customWeekdays.contains(chip->property("weekday").toInt()));
    // Hiding the chips leaves customWeekdays as it is, so the chosen days are back when the user
    // returns to the custom pattern.
    m_weekdayChips->setVisible(m_inputs.pattern == BlockSchedulePattern::custom);
    m_start->setText(startText(m_inputs.startDate));

    const std::vector<TrainingBlockDay> days = blockPreviewDays(m_inputs);
    m_grid->setVisible(!days.empty());
    m_emptyPreview->setVisible(days.empty());
    // The layout is set even when there are no days, so the hidden grid does not hold on to an
    // earlier preview.
    m_grid->setLayoutData(blockGridLayout(
        days,
        m_inputs.templateIds,
        [this](const QString &id) { return templateName(id); },
        gridColours()));

    // During the import the spinner takes the place of Create, and Cancel is disabled. create()
    // tests the same conditions itself, because in a page sheet it is run without this button.
    m_cancel->setEnabled(!m_creating);
    m_create->setEnabled(!m_creating && !m_inputs.templateIds.empty());
    m_create->setVisible(!m_creating);
    m_spinner->setVisible(m_creating);
}

QCoro::Task<void> TrainingBlockDialog::pickStartDate()
{
    const QPointer<TrainingBlockDialog> self(this);
    // The selectable range is counted from today, not from the start date currently set.
    const QDate today = common::DateTime::now().date();
    auto picking = kit::TavroloDatePicker::show(this,
                                                {.initialDate = m_inputs.startDate.date(),
                                                 .firstDate = today.addDays(-startPickerDaysBack),
                                                 .lastDate = today.addDays(startPickerDaysAhead)});
    const std::optional<QDate> picked = co_await std::move(picking);
    // Dismissing the picker gives no date and leaves the start date alone. The form may have been
    // destroyed during the wait, so from here on its members are reached only through the checked
    // self.
    if (!picked || !self)
        co_return;
    self->m_inputs.startDate =
        common::DateTime::local(picked->year(), picked->month(), picked->day());
    self->refresh();
}

QCoro::Task<void> TrainingBlockDialog::create()
{
    // m_creating keeps a second call from starting another import while one is running.
    if (m_inputs.templateIds.empty() || m_creating || !m_planning)
        co_return;
    // Both pointers are copied into locals because the members cannot be read after an await if
    // the form has been destroyed.
    const QPointer<TrainingBlockDialog> self(this);
    const QPointer<PlanningState> planning = m_planning;
    // The block is fixed before the question is asked, so the count in the message and the later
    // import refer to the same block, even if the inputs change in between.
    const TrainingBlock block = blockToCreate(m_inputs);
    const int count = planning->previewTrainingBlockSessionCount(block);
    auto asking =
        kit::TavroloDialog::confirm(this,
                                    QStringLiteral("Create Training Block"),
                                    blockConfirmationMessage(count, block.startDate, block.weeks),
                                    QStringLiteral("Create"),
                                    QStringLiteral("Cancel"));
    const std::optional<bool> confirmed = co_await std::move(asking);
    // A question dismissed without an answer counts as a refusal. The planning state is tested
    // again because it is dereferenced next and may have gone while the question was open.
    if (!confirmed.value_or(false) || !self || !planning)
        co_return;
    // Set only after the confirmation, so declining leaves the form ready for use. The refresh()
    // that follows makes the change visible before the import is awaited.
    self->m_creating = true;
    self->refresh();
    auto importing = planning->importTrainingBlockToPlanning(block);
    const int created = co_await std::move(importing);
    // The import has finished by now. If the form is gone, there is nothing left to update or
    // close, and the count is dropped.
    if (!self)
        co_return;
    self->m_creating = false;
    self->refresh();
    // Closes the overlay with the count as its result. It is an int because both presentations in
    // showTrainingBlockDialog() are opened for an int result.
    kit::OverlayHost::finish(self, created);
}

QCoro::Task<std::optional<int>> showTrainingBlockDialog(QWidget *context,
                                                        common::DateTime initialDate,
                                                        PlanningState *planningState)
{
    // The raw pointer is wrapped before anything is awaited, so the form sees null if the planning
    // state is destroyed while it is open.
    const QPointer<PlanningState> planning(planningState);
    if (!kit::TavroloDialog::useNativePresentation(context)) {
        auto *content = new TrainingBlockDialog(planning, initialDate, true);
        auto shown = kit::TavroloDialog::show<int>(context,
                                                   content,
                                                   {.title = blockTitle(),
                                                    .message = blockDescription(),
                                                    .maxWidth = blockDialogWidth + 48});
        co_return co_await std::move(shown);
    }
    // The sheet receives a function that builds the form instead of a finished widget, so the
    // planning pointer and the date are captured by value. Passing false leaves out the fixed
    // width and puts the description inside the form. create() is passed as a member pointer, for
    // the sheet to call on the form that was built.
    auto [build, sheet] = internal::confirmingPageSheet(
        [planning, initialDate] { return new TrainingBlockDialog(planning, initialDate, false); },
        &TrainingBlockDialog::create,
        QStringLiteral("training block"),
        {.title = blockTitle()});
    auto shown = kit::TavroloDialog::showPageSheet<int>(context, build, std::move(sheet));
    co_return co_await std::move(shown);
}

} // namespace tavrolo::planning
