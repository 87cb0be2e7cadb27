/*
 * Edits a multi-day route plan in a widget shown either as a dialog or as a page sheet. Input
 * handlers write to one shared form object and then call refresh(), which copies counts, start
 * date and saving state back into the widgets and rebuilds the schedule preview. Saving takes a
 * plan from the form, awaits the repository and closes the overlay with true, while a failure
 * leaves the form open. The widget can be gone after any of these waits, so the code that follows
 * one reaches it through a QPointer.
 */
#include "screens/routes/ui/route_plan_dialog.h"

#include "features/routes/route_plan_repository.h"
#include "l10n/l10n.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/routes/ui/session_route_dialogs.h"
#include "ui_kit/kit/choice/tavrolo_dropdown_button.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/notice/snackbar_rules.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"
#include "ui_kit/kit/time_range/tavrolo_date_picker.h"
#include "ui_kit/kit/wrap_row.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrolo::routes {
namespace {

constexpr int formWidth = 640;
constexpr int bodyPixels = 14;
constexpr int smallPixels = 12;
constexpr int headingPixels = 16;
constexpr int stepperWidth = 132;
constexpr int planPreviewHeight = 160;
constexpr int pickerDaysBack = 365;
constexpr int pickerDaysAhead = 1095;
constexpr kit::Icon minusIcon{0xE11C};
using l10n::L10n;

QString pick(QStringView english, QStringView finnish)
{
    return L10n::pick(english, finnish);
}

QString dialogTitle()
{
    return pick(u"Create route plan", u"Luo reittisuunnitelma");
}

/// The Finnish stepper labels, by RoutePlanCount.
constexpr std::array<std::u16string_view, 3> finnishCountLabels{
    u"Kesto (päivää)", u"Sessiot/päivä", u"Lepo joka N:s päivä"};

// Plain text keeps a route name that contains markup characters from being rendered as rich text.
// The size is in pixels, and long text wraps instead of widening the form.
QLabel *textLabel(const QString &text, int pixelSize, bool bold, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

/// A stepper's block: always its fixed width, also to the wrapping row that asks for its hint.
class StepperBlock final : public QWidget
{
public:
    explicit StepperBlock(QWidget *parent)
        : QWidget(parent)
    {
        setFixedWidth(stepperWidth);
    }

    // setFixedWidth() bounds the widget but leaves the inherited hint alone, which follows the
    // layout inside. Only the height is taken from there, so a long label cannot widen the hint
    // beyond 132.
    [[nodiscard]] QSize sizeHint() const override
    {
        return {stepperWidth, QWidget::sizeHint().height()};
    }
};

QString focusLabel(RoutePlanFocus focus)
{
    switch (focus) {
    case RoutePlanFocus::Exploration:
        return pick(u"Exploration", u"Tutkiminen");
    case RoutePlanFocus::Endurance:
        return pick(u"Endurance", u"Kestävyys");
    case RoutePlanFocus::Practice:
        return pick(u"Practice", u"Harjoitus");
    }
    // Reached only for a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new focus lacks a label.
    return {};
}

QString descriptionOf(const database::SavedRoute &route)
{
    return pick(u"Build a multi-day schedule for %1.", u"Luo monipäiväinen aikataulu reitille %1.")
        .arg(route.name);
}

QString startDateText(const common::DateTime &date)
{
    return pick(u"Start date: ", u"Aloituspäivä: ") + routePlanDateText(date);
}

} // namespace

RoutePlanDialog::RoutePlanDialog(std::shared_ptr<RoutePlanForm> form,
                                 std::shared_ptr<RoutePlanRepository> repository,
                                 bool asDialog,
                                 QWidget *parent)
    : QWidget(parent)
    , m_form(std::move(form))
    , m_repository(std::move(repository))
{
    setObjectName(QStringLiteral("route-plan-dialog"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (asDialog) {
        setFixedWidth(formWidth);
    } else {
        // The dialog frame shows the description itself.
        column->addWidget(textLabel(descriptionOf(m_form->route()), bodyPixels, false, this));
        column->addSpacing(16);
    }

    // The form keeps the text exactly as typed. Trimming waits until planToSave(), so spaces are
    // not removed while the user is still writing.
    auto *title =
        new kit::TavroloTextField({.field = {.text = m_form->title,
                                             .label = pick(u"Plan title", u"Suunnitelman nimi"),
                                             .onChanged =
                                                 [this](const QString &text) {
                                                     m_form->title = text;
                                                     refresh();
                                                 }}},
                                  this);
    title->setObjectName(QStringLiteral("route-plan-title"));
    column->addWidget(title);
    column->addSpacing(12);

    auto *inputs = new kit::WrapRow(12, 12, this);
    m_startDate = new kit::TavroloOutlinedButton(
        startDateText(m_form->startDate),
        [self = QPointer(this)] {
            if (self)
                runtime::fireAndForget(self->pickStartDate(), QStringLiteral("plan start date"));
        },
        inputs);
    m_startDate->setObjectName(QStringLiteral("route-plan-start-date"));
    inputs->addWidget(m_startDate);
    // Each call also fills the matching m_steppers slot, which refresh() dereferences without a
    // null check. A count without a row in the range table would leave its slot empty.
    for (const RoutePlanCountRange &range : routePlanCountRanges)
        inputs->addWidget(makeStepper(range));
    column->addWidget(inputs);
    column->addSpacing(12);

    m_focus = new kit::TavroloDropdownButton<RoutePlanFocus>(
        {.value = m_form->focus,
         // The drop-down keeps no value of its own: it is handed the picked one back.
         .onChanged =
             [this](const RoutePlanFocus &picked) {
                 m_form->focus = picked;
                 m_focus->setValue(picked);
                 refresh();
             },
         .items = {RoutePlanFocus::Exploration,
                   RoutePlanFocus::Endurance,
                   RoutePlanFocus::Practice},
         .itemLabel = focusLabel,
         .look = {.placeholder = {}, .label = pick(u"Focus", u"Painotus")}},
        this);
    m_focus->setObjectName(QStringLiteral("route-plan-focus"));
    column->addWidget(m_focus);
    column->addSpacing(16);

    column->addWidget(
        textLabel(pick(u"Schedule preview", u"Aikataulun esikatselu"), headingPixels, true, this));
    column->addSpacing(8);
    auto *preview = new QScrollArea(this);
    preview->setObjectName(QStringLiteral("route-plan-preview"));
    preview->setFrameShape(QFrame::NoFrame);
    preview->setWidgetResizable(true);
    preview->setFixedHeight(planPreviewHeight);
    // Created without a parent because the scroll area takes ownership in setWidget(). The layout
    // is installed before that call, as QScrollArea requires for the content to be sized and shown
    // properly.
    auto *rows = new QWidget;
    m_previewRows = new QVBoxLayout(rows);
    m_previewRows->setContentsMargins(0, 0, 0, 0);
    m_previewRows->setSpacing(4);
    preview->setWidget(rows);
    column->addWidget(preview);

    // Cancel and Save are built in both modes because refresh() updates them unconditionally. In a
    // page sheet they stay hidden and outside the layout.
    m_cancel = new kit::TavroloOutlinedButton(
        pick(u"Cancel", u"Peruuta"), [this] { kit::OverlayHost::finish(this, false); }, this);
    m_cancel->setObjectName(QStringLiteral("route-plan-cancel"));
    m_save = new BusyButton(
        pick(u"Save plan", u"Tallenna suunnitelma"),
        [self = QPointer(this)] {
            if (self && !self->m_isSaving)
                runtime::fireAndForget(self->save(), QStringLiteral("route plan save"));
        },
        this);
    m_save->button()->setObjectName(QStringLiteral("route-plan-save"));
    if (asDialog) {
        column->addSpacing(16);
        auto *actions = new QHBoxLayout;
        actions->setSpacing(8);
        actions->addStretch(1);
        actions->addWidget(m_cancel);
        actions->addWidget(m_save->button());
        column->addLayout(actions);
    } else {
        m_cancel->hide();
        m_save->button()->hide();
    }
    // Has to come last: it touches the steppers, date button, preview layout and both action
    // buttons, so all of them must exist by now.
    refresh();
}

QWidget *RoutePlanDialog::makeStepper(const RoutePlanCountRange &range)
{
    auto *block = new StepperBlock(this);
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // The Finnish label is found by the enumerator's number, the English one comes from the range
    // itself. Reordering RoutePlanCount therefore means reordering finnishCountLabels too.
    column->addWidget(textLabel(pick(QString::fromUtf8(range.label),
                                     finnishCountLabels[static_cast<std::size_t>(range.count)]),
                                smallPixels,
                                false,
                                block));
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    Stepper &stepper = m_steppers[static_cast<std::size_t>(range.count)];
    // The outer lambda may capture by reference because it is only called within this method. The
    // press handler outlives the method, so it holds its own copies of the count and the
    // direction.
    const auto button = [&](kit::Icon icon, bool up, const QString &name) {
        auto *pressed = new kit::TavroloIconButton(
            icon,
            kit::IconButtonFrame::Borderless,
            {.onPressed = [this, count = range.count, up] { step(count, up); }},
            block);
        pressed->setObjectName(name);
        return pressed;
    };
    // The enumerator's number ends the object names, so the duration buttons are
    // route-plan-minus-0 and route-plan-plus-0.
    const int index = static_cast<int>(range.count);
    stepper.minus = button(minusIcon, false, QStringLiteral("route-plan-minus-%1").arg(index));
    stepper.value = new QLabel(block);
    stepper.value->setAlignment(Qt::AlignCenter);
    stepper.plus = button(kit::icons::plus, true, QStringLiteral("route-plan-plus-%1").arg(index));
    row->addWidget(stepper.minus);
    row->addWidget(stepper.value, 1);
    row->addWidget(stepper.plus);
    column->addLayout(row);
    return block;
}

// The form enforces the bounds, so a step at a limit changes nothing and the refresh shows the
// same number again.
void RoutePlanDialog::step(RoutePlanCount count, bool up)
{
    if (up)
        m_form->increase(count);
    else
        m_form->decrease(count);
    refresh();
}

// Brings the widgets in line with the form after a change. The title field and the focus drop-down
// are not written here: the first already shows what was typed, and the second is updated in its
// own handler.
void RoutePlanDialog::refresh()
{
    for (const RoutePlanCountRange &range : routePlanCountRanges) {
        const Stepper &stepper = m_steppers[static_cast<std::size_t>(range.count)];
        stepper.value->setText(QString::number(m_form->value(range.count)));
        // A button is disabled at its bound. With 1 session per day, minus is off and plus is on;
        // at 4 it is the other way round.
        stepper.minus->setEnabled(m_form->canDecrease(range.count));
        stepper.plus->setEnabled(m_form->canIncrease(range.count));
    }
    m_startDate->setText(startDateText(m_form->startDate));
    m_cancel->setEnabled(!m_isSaving);
    m_save->setButtonEnabled(!m_isSaving);
    m_save->setBusy(m_isSaving);
    rebuildPreview();
}

// Recreates the whole list on each refresh instead of matching old rows to new ones. The old
// items, including the stretch at the end, have to go first or every refresh would append another
// schedule.
void RoutePlanDialog::rebuildPreview()
{
    QWidget *holder = m_previewRows->parentWidget();
    kit::deleteLayoutItems(m_previewRows);
    int index = 0;
    for (const RoutePlanPreviewRow &line : m_form->previewRows(common::DateTime::now())) {
        auto *row = new QWidget(holder);
        // Object names count from 0 while the visible titles count from 1, so route-plan-day-0
        // holds the row for day 1.
        row->setObjectName(QStringLiteral("route-plan-day-%1").arg(index++));
        auto *text = new QVBoxLayout(row);
        text->setContentsMargins(8, 2, 8, 2);
        text->setSpacing(0);
        text->addWidget(textLabel(line.title, bodyPixels, false, row));
        text->addWidget(textLabel(line.subtitle, smallPixels, false, row));
        m_previewRows->addWidget(row);
    }
    // Takes up the spare height, so a short schedule stays at the top of the preview instead of
    // spreading over it.
    m_previewRows->addStretch(1);
}

QCoro::Task<void> RoutePlanDialog::pickStartDate()
{
    // Taken before the wait, since this may be deleted while the picker is open.
    const QPointer<RoutePlanDialog> self(this);
    // The selectable range is counted from today, not from the plan's start: 365 days back to 1095
    // days ahead.
    const QDate today = common::DateTime::now().date();
    // Named first: g++ 12 destroys a braced temporary of a co_await operand twice.
    auto picking = kit::TavroloDatePicker::show(this,
                                                {.initialDate = m_form->startDate.date(),
                                                 .firstDate = today.addDays(-pickerDaysBack),
                                                 .lastDate = today.addDays(pickerDaysAhead)});
    const std::optional<QDate> picked = co_await std::move(picking);
    // No date means that the picker closed without a choice, and the old start date then stays.
    if (!picked || !self)
        co_return;
    self->m_form->startDate =
        common::DateTime::local(picked->year(), picked->month(), picked->day());
    self->refresh();
}

QCoro::Task<void> RoutePlanDialog::save()
{
    // The page sheet's confirm button calls save() without looking at m_isSaving, so this check is
    // what stops a second store while the first is running.
    if (m_isSaving)
        co_return;
    // The plan is a copy held by this coroutine. Inputs changed during the store affect the form
    // but not what is being written.
    const std::optional<RoutePlan> plan = m_form->planToSave(common::DateTime::now());
    if (!plan) {
        kit::showTavroloInfoSnackbar(this,
                                     kit::formatTavroloSnackbarMessage(
                                         pick(u"Missing title", u"Nimi puuttuu"),
                                         pick(u"Please enter a plan title before saving.",
                                              u"Anna suunnitelmalle nimi ennen tallennusta.")));
        co_return;
    }
    const QPointer<RoutePlanDialog> self(this);
    // The local shared pointer keeps the repository alive through the wait even if the dialog, and
    // with it m_repository, is destroyed.
    const std::shared_ptr<RoutePlanRepository> repository = m_repository;
    // Set before the first suspension, so a further press already finds the flag. The refresh then
    // disables Cancel and Save and shows the latter as busy.
    m_isSaving = true;
    refresh();
    // The error leaves the catch block as text, so that success and failure share the steps below:
    // log, check that the dialog still exists, and end the busy state.
    std::optional<QString> failure;
    try {
        co_await repository->savePlan(*plan);
    } catch (...) {
        failure = runtime::errorMessage(std::current_exception());
    }
    // Logged ahead of the self check, so a failed store is recorded even when the dialog has gone
    // and no snackbar can be shown.
    if (failure)
        logging::getLogger().error(QStringLiteral("Could not save the route plan"), *failure);
    if (!self)
        co_return;
    // Reset on success and failure alike. Without it the buttons would stay disabled after an
    // error and save() would return at once.
    self->m_isSaving = false;
    self->refresh();
    if (failure) {
        // The inputs stay so that the user can try again.
        kit::showTavroloErrorSnackbar(self,
                                      QStringLiteral("Could not save the plan: %1").arg(*failure));
        co_return;
    }
    kit::OverlayHost::finish(self, true);
}

QCoro::Task<bool>
showRoutePlanDialog(QWidget *context, std::optional<RoutePlan> plan, database::SavedRoute route)
{
    auto repository = runtime::ServiceRegistry::instance().find<RoutePlanRepository>();
    // An existing plan supplies the start values, otherwise the form begins a new one dated now.
    // The route is copied rather than moved because the description below still reads it.
    auto form = plan ? std::make_shared<RoutePlanForm>(route, std::move(*plan))
                     : std::make_shared<RoutePlanForm>(route, common::DateTime::now());
    if (!kit::TavroloDialog::useNativePresentation(context)) {
        auto *content = new RoutePlanDialog(form, repository, true);
        auto shown = kit::TavroloDialog::show<bool>(
            context,
            content,
            {.title = dialogTitle(), .message = descriptionOf(route), .maxWidth = formWidth + 48});
        // An overlay closed without a result yields no value, which counts as not saved, just like
        // Cancel's false.
        const std::optional<bool> saved = co_await std::move(shown);
        co_return saved.value_or(false);
    }
    // Shared between the body builder, which fills it, and the confirm button, which reads it when
    // pressed. The sheet options are put together before the content exists, so a plain pointer
    // captured there would still be null. Once the content is destroyed the QPointer is null and a
    // press does nothing.
    auto body = std::make_shared<QPointer<RoutePlanDialog>>();
    // The form is created outside the builder, so content built from it again would show the
    // inputs made so far.
    const auto padded = [form, repository, body] {
        auto *content = new RoutePlanDialog(form, repository, false);
        *body = content;
        return pageSheetBody(content);
    };
    kit::PageSheetOptions sheet{
        .title = dialogTitle(),
        .trailing =
            [body] {
                return kit::TavroloDialog::pageSheetTrailingConfirm([body] {
                    if (const QPointer<RoutePlanDialog> dialog = *body)
                        runtime::fireAndForget(dialog->save(), QStringLiteral("route plan save"));
                });
            },
        .showCloseButton = false};
    auto shown = kit::TavroloDialog::showPageSheet<bool>(context, padded, std::move(sheet));
    const std::optional<bool> saved = co_await std::move(shown);
    co_return saved.value_or(false);
}

} // namespace tavrolo::routes
