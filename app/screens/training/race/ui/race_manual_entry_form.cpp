/*
 * Keeps the state of the race entry widgets in one RaceFormValues: each edit writes straight into
 * it, so saving never reads a widget back. The prefill becomes those values before the widgets
 * exist, and the builders take their first contents from them. Saving passes the values through
 * raceFormDistanceError and buildRaceFormResult and then awaits the submit callback, while
 * m_saving blocks a second run and selects which save button is shown. Both coroutines hold a
 * QPointer to the form, because it can be destroyed while they are suspended.
 */
#include "screens/training/race/ui/race_manual_entry_form.h"

#include "features/training/race/race_auto_detect.h"
#include "l10n/l10n.h"
#include "runtime/clock.h"
#include "runtime/tasks.h"
#include "screens/training/race/ui/race_texts.h"
#include "ui_kit/kit/choice/tavrolo_dropdown_button.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/loading/tavrolo_spinner.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_text_button.h"
#include "ui_kit/kit/time_range/tavrolo_date_picker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace tavrolo::race {
namespace {

using l10n::L10n;

/// The drop-down's entries: the standard distances by index, then the custom entry.
constexpr int customDistanceEntry = static_cast<int>(predictionRaceDistances.size());

// Uses the shared runtime clock, so the opening date, the last day that can be picked and the id
// of a saved result come from one source.
common::DateTime currentTime()
{
    return common::DateTime::fromQDateTime(runtime::Clock::shared()->now());
}

QString dateLine(const common::DateTime &date)
{
    return L10n::pick(u"Date: ", u"Päivämäärä: ") + formatRaceDate(date);
}

} // namespace

// The initialisers depend on the member order in the header: m_prefill is declared before
// m_values, so raceFormValues reads the filled member. The parameter of nearly the same name has
// been moved from by then.
RaceManualEntryForm::RaceManualEntryForm(RaceSubmit submit,
                                         std::optional<RaceResult> prefill,
                                         QWidget *parent)
    : QWidget(parent)
    , m_submit(std::move(submit))
    , m_prefill(std::move(prefill))
    , m_values(raceFormValues(m_prefill, currentTime()))
{
    setObjectName(QStringLiteral("raceManualEntryForm"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto *nameRow = new QHBoxLayout;
    addField(nameRow,
             QStringLiteral("raceNameField"),
             L10n::pick(u"Race name (optional)", u"Kilpailun nimi (valinnainen)"),
             &RaceFormValues::name);
    column->addLayout(nameRow);
    column->addWidget(buildDistanceRow());

    auto *customRow = new QHBoxLayout;
    // Of the text fields only this one is kept as a member, because it is hidden, shown and given
    // an error text later on.
    m_customDistance = addField(customRow,
                                QStringLiteral("raceCustomDistanceField"),
                                L10n::pick(u"Distance (meters)", u"Matka (metriä)"),
                                &RaceFormValues::customDistance);
    column->addLayout(customRow);

    auto *timeRow = new QHBoxLayout;
    timeRow->setSpacing(12);
    addField(timeRow,
             QStringLiteral("raceHoursField"),
             L10n::pick(u"hh", u"tt"),
             &RaceFormValues::hours);
    addField(timeRow,
             QStringLiteral("raceMinutesField"),
             QStringLiteral("mm"),
             &RaceFormValues::minutes);
    addField(timeRow,
             QStringLiteral("raceSecondsField"),
             QStringLiteral("ss"),
             &RaceFormValues::seconds);
    column->addLayout(timeRow);
    column->addWidget(buildDateRow());

    auto *rankRow = new QHBoxLayout;
    rankRow->setSpacing(12);
    addField(rankRow,
             QStringLiteral("racePlaceField"),
             L10n::pick(u"Place (optional)", u"Sijoitus (valinnainen)"),
             &RaceFormValues::place);
    addField(rankRow,
             QStringLiteral("raceFieldSizeField"),
             L10n::pick(u"Field size (optional)", u"Osallistujia (valinnainen)"),
             &RaceFormValues::fieldSize);
    column->addLayout(rankRow);

    column->addSpacing(4);
    m_saveRow = new QHBoxLayout;
    // The stretch pushes the button to the right and has to stay the first item: syncSaveButton
    // passes 1 when it clears the row, to spare it.
    m_saveRow->addStretch(1);
    column->addLayout(m_saveRow);
    // These two come last because they dereference m_customDistance and m_saveRow, which are null
    // until the code above has run.
    syncCustomDistance();
    syncSaveButton();
}

// Ties a text field to one member of m_values through a pointer to member: the field starts with
// that member's text and each change is written back to it. With &RaceFormValues::hours, typing
// "1" sets m_values.hours to "1". The texts stay unparsed until submit.
kit::TavroloDenseTextField *RaceManualEntryForm::addField(QHBoxLayout *row,
                                                          const QString &objectName,
                                                          const QString &label,
                                                          QString RaceFormValues::*member)
{
    auto *field = new kit::TavroloDenseTextField(
        {.field = {.text = m_values.*member,
                   .label = label,
                   .onChanged = [this, member](const QString &text) { m_values.*member = text; }}},
        this);
    field->setObjectName(objectName);
    row->addWidget(field, 1);
    return field;
}

// Maps the optional distance index to plain drop-down entries and back. With N standard distances
// the entries run from 0 to N, and N means custom. A form opened on the default index 2 selects
// entry 2; one without an index selects N.
QWidget *RaceManualEntryForm::buildDistanceRow()
{
    std::vector<int> entries;
    for (int i = 0; i <= customDistanceEntry; ++i)
        entries.push_back(i);
    const auto selected = [this] {
        return m_values.standardDistance ? static_cast<int>(*m_values.standardDistance)
                                         : customDistanceEntry;
    };
    auto *dropdown = new kit::TavroloDropdownButton<int>(
        {.value = selected(),
         .onChanged =
             [this, selected](const int &entry) {
                 // The custom entry is one past the last standard distance, so it must become an
                 // empty optional and never be stored as an index.
                 if (entry == customDistanceEntry)
                     m_values.standardDistance.reset();
                 else
                     m_values.standardDistance = static_cast<std::size_t>(entry);
                 // The values are updated first, since selected() works the entry out from them.
                 // The drop-down is reached through m_distance because this lambda is created
                 // before the widget it belongs to.
                 m_distance->setValue(selected());
                 syncCustomDistance();
             },
         .items = entries,
         .itemLabel =
             [](const int &entry) {
                 // This has to be tested before the lookup below, where the custom entry would
                 // index past the end of the array.
                 if (entry == customDistanceEntry)
                     return L10n::pick(u"Custom…", u"Muu…");
                 return predictionRaceDistances[static_cast<std::size_t>(entry)].labelText();
             },
         .look = {.placeholder = L10n::pick(u"Distance", u"Matka"),
                  .label = L10n::pick(u"Distance", u"Matka")}},
        this);
    dropdown->setObjectName(QStringLiteral("raceDistanceDropdown"));
    m_distance = dropdown;
    return dropdown;
}

QWidget *RaceManualEntryForm::buildDateRow()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    m_dateText = new QLabel(dateLine(m_values.date), row);
    m_dateText->setObjectName(QStringLiteral("raceDateText"));
    // QLabel guesses the format of its text by default; plain text makes it show the line
    // literally.
    m_dateText->setTextFormat(Qt::PlainText);
    layout->addWidget(m_dateText);
    auto *change = new kit::TavroloTextButton(
        L10n::pick(u"Change", u"Vaihda"),
        {.onPressed = [this] { runtime::fireAndForget(pickDate(), QStringLiteral("race date")); }},
        row);
    change->setObjectName(QStringLiteral("raceDateChange"));
    layout->addWidget(change);
    layout->addStretch(1);
    return row;
}

// Changes the date only when the picker returns one. The new value is built from year, month and
// day alone, so no time of day is carried over from the old date.
QCoro::Task<void> RaceManualEntryForm::pickDate()
{
    const QPointer<RaceManualEntryForm> self(this);
    const QDate today = currentTime().date();
    // Built before the await: GCC 12 destroys a temporary made inside a co_await expression
    // twice.
    kit::TavroloDatePickerOptions options{.initialDate = m_values.date.toLocal().date(),
                                          .firstDate = QDate(2000, 1, 1),
                                          .lastDate = today};
    const std::optional<QDate> picked =
        co_await kit::TavroloDatePicker::show(this, std::move(options));
    // After the await, self must be tested before any member is touched; from here on the code
    // goes through self and not this.
    if (!picked || !self)
        co_return;
    self->m_values.date = common::DateTime::local(picked->year(), picked->month(), picked->day());
    self->m_dateText->setText(dateLine(self->m_values.date));
}

// Shows the custom field only while no standard distance is chosen. The typed text stays in
// m_values, so it is still there when the user returns to the custom entry.
void RaceManualEntryForm::syncCustomDistance()
{
    m_customDistance->setVisible(!m_values.standardDistance.has_value());
    // Clears a message left by an earlier submit, which would otherwise reappear with the field.
    if (m_values.standardDistance)
        m_customDistance->setErrorText({});
}

// Replaces the save button to match m_saving, so m_saving must be set before the call. The
// constructor's call takes the idle branch and records m_saveWidth, which the busy branch needs
// later.
void RaceManualEntryForm::syncSaveButton()
{
    // This can run inside the old button's own onPressed, because submit gets here before it first
    // suspends. The old button therefore must not be destroyed on the spot.
    kit::discardLayoutItems(m_saveRow, 1);
    const QString label = L10n::pick(u"Save race", u"Tallenna kilpailu");
    if (!m_saving) {
        auto *save = new kit::TavroloButton(
            label,
            {.onPressed =
                 [this] { runtime::fireAndForget(submit(), QStringLiteral("race save")); }},
            this);
        save->setObjectName(QStringLiteral("raceSaveButton"));
        m_saveRow->addWidget(save);
        m_saveWidth = save->sizeHint().width();
        return;
    }
    auto *busy = new kit::TavroloButton(QString(), {.enabled = false}, this);
    busy->setMinimumWidth(m_saveWidth);
    busy->setObjectName(QStringLiteral("raceSaveButton"));
    // The spinner stands in for the label: the label keeps the button's width.
    auto *spinner =
        new kit::TavroloSpinner(kit::TavroloSpinnerSize::Small, 2.0, QColor(Qt::white), busy);
    spinner->setObjectName(QStringLiteral("raceSaveSpinner"));
    spinner->setFixedSize(16, 16);
    auto *layout = new QHBoxLayout(busy);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(spinner, 0, Qt::AlignCenter);
    m_saveRow->addWidget(busy);
}

// Checks run before any saving state is set, so an early return leaves the button as it was. The
// distance message is written on each attempt, and an empty one removes the previous message.
QCoro::Task<void> RaceManualEntryForm::submit()
{
    if (m_saving)
        co_return;
    const QString error = raceFormDistanceError(m_values);
    m_customDistance->setErrorText(error);
    if (!error.isEmpty())
        co_return;
    const auto result = buildRaceFormResult(m_values, m_prefill, currentTime());
    // A missing time also ends here. Blank hours, minutes and seconds total 0, which is not above
    // zero, while "0", "45" and "30" give 45 × 60 + 30 = 2730 seconds and go on.
    if (!result)
        co_return;
    const QPointer<RaceManualEntryForm> self(this);
    // The callable is copied into the coroutine because m_submit dies with the form, and the owner
    // may remove the form while the call is still running.
    const RaceSubmit submitResult = m_submit;
    m_saving = true;
    syncSaveButton();
    try {
        co_await submitResult(*result);
    } catch (...) {
        // The button is restored before the error is passed on, so the user can try again.
        if (self) {
            self->m_saving = false;
            self->syncSaveButton();
        }
        throw;
    }
    if (!self)
        co_return;
    self->m_saving = false;
    self->syncSaveButton();
}

} // namespace tavrolo::race
