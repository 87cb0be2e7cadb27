/*
 * Builds a form that records values for custom metrics, at a date and time or for training
 * sessions, and shows it as a dialog or a page sheet. The notifier holds the choices, texts and
 * errors; the widgets write to it, and its changed signal runs sync, which brings the form back in
 * line. The larger sections compare what they would show with what they last built, so their
 * widgets survive unrelated changes. The form takes ownership of the notifier and disposes of it
 * at its end.
 */
#include "screens/custom_metrics/ui/add_manual_input_view.h"

#include "common_components/datetime/date_format_helper.h"
#include "data/database/tavrolo_database.h"
#include "features/custom_metrics/custom_metric_repository.h"
#include "l10n/l10n.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/common_components/display_blocks/labeled_data.h"
#include "screens/common_components/display_blocks/list_tile.h"
#include "screens/custom_metrics/ui/internal/view_theme.h"
#include "screens/custom_metrics/ui/manual_input_notifier.h"
#include "ui_kit/kit/choice/tavrolo_checkbox.h"
#include "ui_kit/kit/choice/tavrolo_segmented_control.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/icon_glyph.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/input/tavrolo_time_of_day_picker.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/loading/tavrolo_spinner.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"
#include "ui_kit/kit/tavrolo_text_button.h"
#include "ui_kit/kit/theme_accessors.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/time_range/tavrolo_date_picker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrolo::custom_metrics_ui {

using internal::tokens;

using custom_metrics::CustomMetric;
using custom_metrics::CustomMetricType;

namespace {

QLabel *heading(const QString &text, QWidget *parent)
{
    return kit::makeStyledLabel(text, tokens().app.text.titleSmall, parent);
}

QLabel *greyText(const QString &text, QWidget *parent)
{
    // The colour is the theme's onSurface at alpha 0.6, so the text recedes in light and dark
    // themes alike.
    QColor grey = tokens().app.scheme.onSurface;
    grey.setAlphaF(0.6f);
    return kit::makeStyledLabel(text, tokens().app.text.bodyMedium.withColor(grey), parent);
}

QLabel *plainText(const QString &text, QWidget *parent)
{
    return kit::makeStyledLabel(text, tokens().app.text.bodyMedium, parent, true);
}

// A session without a start gives an empty string, so the callers need no check of their own.
QString sessionLine(const ManualInputSession &session)
{
    return session.start ? datetime::DateFormatHelper::formatDateTime(*session.start) : QString();
}

// Adds an empty nested layout that keeps a section's place in the column. The rebuild methods
// empty and refill it, so the order set in the constructor holds however often a section changes.
// The column owns the layout once it is added.
QVBoxLayout *box(QVBoxLayout *column, int spacing)
{
    auto *inner = new QVBoxLayout;
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(spacing);
    column->addLayout(inner);
    return inner;
}

} // namespace

// The notifier is made without a parent. The caller must hand it to an AddManualInputView, whose
// constructor adopts it.
CustomMetricAddManualInputNotifier *makeRegisteredManualInputNotifier()
{
    auto &registry = runtime::ServiceRegistry::instance();
    return new CustomMetricAddManualInputNotifier(
        registry.tryFind<custom_metrics::AbstractCustomMetricRepository>(),
        registry.tryFind<database::TavroloDatabase>());
}

AddManualInputView::AddManualInputView(AddManualInputViewOptions options,
                                       CustomMetricAddManualInputNotifier *notifier,
                                       QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_notifier(notifier)
{
    setObjectName(QStringLiteral("addManualInputView"));
    // From here on the form deletes the notifier with its other children, so two forms must not
    // share one.
    m_notifier->setParent(this);
    const bool phone = m_options.useMobileLayout;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    // The values 0 and 1 are the tab numbers kept by the notifier; rebuildModeSection tests for 1
    // as the session tab.
    auto *tabs = new kit::TavroloSegmentedControl<int>(
        {.segments = {{0, QStringLiteral("Date & Time")}, {1, QStringLiteral("Training Session")}},
         .value = 0,
         .onChanged = [this](const int &index) { m_notifier->setActiveTab(index); }},
        this);
    tabs->setObjectName(QStringLiteral("manualInputTabs"));
    m_tabs = tabs;
    // Made before the layouts split, since both place it: above the sections on a phone, under the
    // inputs otherwise.
    m_error = kit::makeStyledLabel(
        {}, tokens().app.text.bodyMedium.withColor(kit::getRed(tokens().brightness())), this);
    m_error->setObjectName(QStringLiteral("manualInputError"));
    m_error->hide();

    if (phone) {
        column->addWidget(tabs);
        if (m_options.metric) {
            auto *metricRow = new QHBoxLayout;
            metricRow->addWidget(plainText(QStringLiteral("Metric"), this));
            metricRow->addStretch(1);
            metricRow->addWidget(plainText(m_options.metric->displayName(), this));
            column->addLayout(metricRow);
        }
        column->addWidget(m_error);
        m_metricsBox = box(column, 4);
        m_modeBox = box(column, 8);
        // Only this branch makes the heading, so rebuildInputs has to test the pointer before
        // using it.
        m_valuesHeading = heading(QStringLiteral("Values"), this);
        column->addWidget(m_valuesHeading);
        m_inputsBox = box(column, 8);
    } else {
        m_metricsBox = box(column, 4);
        if (m_options.metric)
            column->addWidget(
                new display_blocks::LabeledData(QStringLiteral("Metric"),
                                                m_options.metric->name,
                                                display_blocks::DataOrientation::vertical,
                                                this),
                0,
                Qt::AlignLeft);
        column->addWidget(tabs);
        m_modeBox = box(column, 8);
        m_inputsBox = box(column, 8);
        // Shown here too: a Save that refuses must say why.
        column->addWidget(m_error);
    }

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 8, 0, 0);
    if (!phone)
        buttons->addStretch(1);
    if (!phone) {
        // Cancel runs the same onSaved callback as a finished save, because that callback is what
        // closes the surrounding surface. Whoever supplies it must not take the call as proof that
        // something was stored.
        auto *cancel = new kit::TavroloTextButton(QStringLiteral("Cancel"),
                                                  {.onPressed =
                                                       [this] {
                                                           if (m_options.onSaved)
                                                               m_options.onSaved();
                                                       }},
                                                  this);
        cancel->setObjectName(QStringLiteral("manualInputCancel"));
        buttons->addWidget(cancel);
    }
    // A press handler cannot await, so the save runs detached and its errors reach the form
    // through the notifier.
    auto *save = new kit::TavroloButton(
        QStringLiteral("Save"),
        {.onPressed =
             [this] { runtime::fireAndForget(this->save(), QStringLiteral("manual input save")); },
         .shrinkWrap = !phone},
        this);
    save->setObjectName(QStringLiteral("manualInputSave"));
    m_saveButton = save;
    // A stretch of 1 lets the button fill the row on a phone. Otherwise it keeps its own width,
    // pushed to the right by the stretch added first.
    buttons->addWidget(save, phone ? 1 : 0);
    column->addLayout(buttons);

    // The form is the context object, so Qt drops the connection when the form goes. The direct
    // call to sync then fills the boxes, which are still empty, without waiting for a first
    // signal.
    connect(m_notifier, &CustomMetricAddManualInputNotifier::changed, this, [this] { sync(); });
    sync();
}

AddManualInputView::~AddManualInputView()
{
    // QObject deletes the children after this body, in the base destructor, so the notifier still
    // exists here.
    m_notifier->dispose();
}

void AddManualInputView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Once, when the form opens: later rebuilds keep what the user picked.
    if (m_applied)
        return;
    m_applied = true;
    m_notifier->setSelectedDate(m_options.initialDate);
    // A preset metric is selected like a ticked one, so rebuildInputs gives it a field although
    // rebuildMetrics shows no list.
    if (m_options.metric)
        m_notifier->addSelectedMetric(*m_options.metric);
}

kit::TavroloDenseTextField *AddManualInputView::fieldFor(const QString &metricName) const
{
    // A metric that is not selected has no entry, and the lookup then gives a null pointer.
    return m_fields.value(metricName);
}

QCoro::Task<void> AddManualInputView::save()
{
    const QPointer<AddManualInputView> self(this);
    // The save may finish after the form has been closed, so the callback holds a guarded pointer
    // and does nothing once the form is gone.
    const std::function<void()> done = [self] {
        if (self && self->m_options.onSaved)
            self->m_options.onSaved();
    };
    // The notifier is the form's child: it lives as long as the form.
    const QPointer<CustomMetricAddManualInputNotifier> notifier(m_notifier);
    auto task = notifier->saveMultipleValues(done);
    co_await std::move(task);
}

void AddManualInputView::sync()
{
    // The order matters at the end: syncErrors looks up the fields that rebuildInputs makes. The
    // button follows isSaving, which blocks a second press while a save runs.
    rebuildMetrics();
    rebuildModeSection();
    rebuildInputs();
    syncErrors();
    m_saveButton->setEnabled(!m_notifier->isSaving());
}

void AddManualInputView::rebuildMetrics()
{
    // A preset metric is fixed, so there is nothing to tick.
    if (m_options.metric)
        return;
    // The signature is each id followed by its tick state: metrics a and b with just a chosen give
    // "a+b-". Ticking b turns it into "a+b+", which differs, and the list is built anew. Any
    // further state shown in the rows has to enter this string to be refreshed.
    QString signature;
    for (const CustomMetric &metric : m_notifier->availableMetrics())
        signature += metric.id + (m_notifier->isMetricSelected(metric) ? u'+' : u'-');
    // The count test covers a first run without metrics: both strings are empty then, yet the
    // heading and the note still have to be added.
    if (signature == m_builtMetrics && m_metricsBox->count() > 0)
        return;
    m_builtMetrics = signature;
    kit::discardLayoutItems(m_metricsBox);
    m_metricsBox->addWidget(heading(QStringLiteral("Select Metrics"), this));
    // Metrics of other types are skipped below, so the available list can hold entries and still
    // show none. The flag catches that case as well as an empty list.
    bool any = false;
    for (const CustomMetric &metric : m_notifier->availableMetrics()) {
        if (metric.type != CustomMetricType::ManualInput)
            continue;
        any = true;
        // The callback holds its own copy of the metric, since the loop's reference may not last
        // until the click.
        auto *tick = new kit::TavroloCheckbox(
            m_notifier->isMetricSelected(metric),
            [this, metric](bool on) {
                if (on)
                    m_notifier->addSelectedMetric(metric);
                else
                    m_notifier->removeSelectedMetric(metric);
            },
            metric.displayName(),
            this);
        tick->setObjectName(QStringLiteral("manualInputMetric-") + metric.name);
        m_metricsBox->addWidget(tick, 0, Qt::AlignLeft);
    }
    if (!any)
        m_metricsBox->addWidget(
            greyText(QStringLiteral("No manual input metrics available"), this));
}

void AddManualInputView::rebuildModeSection()
{
    // The constructor stores exactly this type in m_tabs, which makes the cast valid; a change of
    // the control's value type there must be repeated here.
    static_cast<kit::TavroloSegmentedControl<int> *>(m_tabs)->setValue(m_notifier->activeTab());
    // The date tab gives "0" followed by the ISO day. The session tab with s1 chosen and s2 not
    // gives "1Rs1+s2-", with L in place of R while the sessions load. The leading tab number keeps
    // the two forms apart.
    QString signature = QString::number(m_notifier->activeTab());
    if (m_notifier->activeTab() == 1) {
        signature += m_notifier->isLoadingSessions() ? u'L' : u'R';
        for (const ManualInputSession &session : m_notifier->sessions())
            signature += session.id + (m_notifier->isSessionSelected(session.id) ? u'+' : u'-');
    } else {
        signature += m_notifier->selectedDate().date().toString(Qt::ISODate);
    }
    if (signature == m_builtMode && m_modeBox->count() > 0) {
        // The time of day is not in the signature, so a change of it alone ends here and is set on
        // the existing picker. A rebuild would replace the picker while the user is still working
        // with it.
        if (m_timePicker && m_notifier->selectedTime())
            m_timePicker->setTime(m_notifier->selectedTime()->toLocal().toQDateTime().time());
        return;
    }
    m_builtMode = signature;
    kit::discardLayoutItems(m_modeBox);
    // The emptied box held the picker. Without the reset, a later sync on the session tab would
    // reach for a discarded widget; dateTimeContent sets the pointer again.
    m_timePicker = nullptr;
    if (m_options.useMobileLayout)
        m_modeBox->addWidget(heading(m_notifier->activeTab() == 1
                                         ? QStringLiteral("Training Session")
                                         : QStringLiteral("Date & Time"),
                                     this));
    m_modeBox->addWidget(m_notifier->activeTab() == 1 ? sessionContent() : dateTimeContent());
}

QWidget *AddManualInputView::dateTimeContent()
{
    const bool phone = m_options.useMobileLayout;
    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("manualInputDateTime"));
    auto *grid = new QVBoxLayout(content);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);

    auto *dateRow = new QHBoxLayout;
    auto *dateLabel = plainText(phone ? QStringLiteral("Date") : QStringLiteral("Date: "), content);
    // Both labels get the same minimum width, so the date button and the time picker line up.
    dateLabel->setMinimumWidth(60);
    dateRow->addWidget(dateLabel);
    // The button's text is set once. A newly picked day alters the signature in
    // rebuildModeSection, and the section is built again with the new text.
    auto *date = new kit::TavroloOutlinedButton(
        datetime::DateFormatHelper::formatDate(m_notifier->selectedDate()),
        [this] { pickDate(); },
        content);
    date->setObjectName(QStringLiteral("manualInputDate"));
    dateRow->addWidget(date);
    dateRow->addStretch(1);
    grid->addLayout(dateRow);

    auto *timeRow = new QHBoxLayout;
    auto *timeLabel = plainText(phone ? QStringLiteral("Time") : QStringLiteral("Time: "), content);
    timeLabel->setMinimumWidth(60);
    timeRow->addWidget(timeLabel);
    const auto &selected = m_notifier->selectedTime();
    // A stored time is converted to local time first, because the picker works in wall-clock
    // hours. Without one it starts at 00:00:00.
    auto *picker = new kit::TavroloTimeOfDayPicker(
        {.time = selected ? selected->toLocal().toQDateTime().time() : QTime(0, 0, 0),
         .onChanged =
             [this](const QTime &time) {
                 // The day stays the chosen one; only the time of day comes from the picker.
                 const common::DateTime base =
                     m_notifier->selectedTime().value_or(common::DateTime::now()).toLocal();
                 // With a selected time on the 5th at 08:15 and 14:30 picked, the new value is the
                 // 5th at 14:30 local time. The base is local for a reason: near midnight the UTC
                 // day can be a different one.
                 m_notifier->setSelectedTime(common::DateTime::local(base.year(),
                                                                     base.month(),
                                                                     base.day(),
                                                                     time.hour(),
                                                                     time.minute(),
                                                                     time.second()));
             }},
        content);
    m_timePicker = picker;
    timeRow->addWidget(picker);
    timeRow->addStretch(1);
    grid->addLayout(timeRow);
    return content;
}

void AddManualInputView::pickDate()
{
    const QPointer<AddManualInputView> self(this);
    // The lambda captures nothing and takes its data as parameters, because parameters are copied
    // into the coroutine frame. Captures would live in the lambda object, which is gone once
    // pickDate returns, while the picker is still open.
    auto pick = [](QPointer<AddManualInputView> view, QDate initial) -> QCoro::Task<void> {
        kit::TavroloDatePickerOptions options{.initialDate = initial,
                                              .firstDate = QDate(2000, 1, 1),
                                              .lastDate = QDate::currentDate().addYears(10)};
        const std::optional<QDate> picked =
            co_await kit::TavroloDatePicker::show(view, std::move(options));
        // No value means that nothing was picked; a null view means that the form went away while
        // the picker was open. In both cases the notifier must be left alone.
        if (!picked || !view)
            co_return;
        // A QDate carries no time of day, so the picked day is passed on as local midnight.
        view->m_notifier->setSelectedDate(
            common::DateTime::local(picked->year(), picked->month(), picked->day()));
    };
    runtime::fireAndForget(pick(self, m_notifier->selectedDate().toLocal().date()),
                           QStringLiteral("manual input date"));
}

QWidget *AddManualInputView::sessionContent()
{
    const bool phone = m_options.useMobileLayout;
    // Loading is tested first: the session list may still be empty at that point, and the note
    // below would claim that there are none.
    if (m_notifier->isLoadingSessions())
        return new kit::TavroloSpinner(kit::TavroloSpinnerSize::Small, {}, {}, this);
    if (m_notifier->sessions().empty()) {
        auto *none = phone ? greyText(QStringLiteral("No training sessions found"), this)
                           : plainText(QStringLiteral("No training sessions found"), this);
        none->setObjectName(QStringLiteral("manualInputNoSessions"));
        return none;
    }
    // The list starts without a parent because its owner depends on the layout: the form on a
    // phone, the scroll area otherwise.
    auto *list = new QWidget;
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);
    for (const ManualInputSession &session : m_notifier->sessions()) {
        const bool selected = m_notifier->isSessionSelected(session.id);
        // The id is copied so that the callback does not lean on the notifier's session list,
        // which may have changed by the time of the tap.
        const QString id = session.id;
        // Asks for the selection at the tap, not at the build, so the action fits the notifier's
        // current state.
        auto toggle = [this, id] {
            if (m_notifier->isSessionSelected(id))
                m_notifier->unselectSession(id);
            else
                m_notifier->selectSession(id);
        };
        QWidget *row = nullptr;
        if (phone) {
            // The checkbox's own new state is ignored; toggle asks the notifier, and both layouts
            // share that one path.
            row = new kit::TavroloCheckbox(
                selected,
                [toggle](bool) { toggle(); },
                session.type + QStringLiteral(" · ") + sessionLine(session));
        } else {
            QWidget *check =
                selected ? new kit::IconGlyph(kit::icons::check, tokens().app.scheme.primary, 16)
                         : nullptr;
            row = new display_blocks::TavroloListTile({.title = session.type,
                                                       .subtitle = sessionLine(session),
                                                       .trailing = check,
                                                       .onTap = toggle,
                                                       .selected = selected});
        }
        row->setObjectName(QStringLiteral("manualInputSession-") + session.id);
        rows->addWidget(row);
    }
    // Takes up the spare height, so that a few rows stay together at the top of the fixed area.
    rows->addStretch(1);
    // The phone form already sits in the scrolling page built by AddManualInputDialog::show, so no
    // second scroll area is nested in it.
    if (phone) {
        list->setParent(this);
        return list;
    }
    auto *area = new QScrollArea(this);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setFixedHeight(200);
    area->setWidget(list);
    area->viewport()->setAutoFillBackground(false);
    // QScrollArea::setWidget switches the background filling of its widget on, so this has to come
    // after that call. In the reverse order the list would paint its own background over the
    // surface behind it.
    list->setAutoFillBackground(false);
    return area;
}

void AddManualInputView::rebuildInputs()
{
    QStringList names;
    for (const CustomMetric &metric : m_notifier->selectedMetrics())
        names << metric.name;
    // This has to come before the early return: on a first run without a selection both name lists
    // are empty and the method ends there, with the heading still to be hidden.
    if (m_valuesHeading)
        m_valuesHeading->setVisible(!names.isEmpty());
    // Just the chosen names and their order count. While they stay the same the fields are kept,
    // so a sync during typing does not cost the user the focus or the cursor position.
    if (names == m_builtInputs)
        return;
    m_builtInputs = names;
    kit::discardLayoutItems(m_inputsBox);
    // Has to go along with the widgets: entries left behind would let syncErrors and fieldFor
    // reach discarded fields.
    m_fields.clear();
    const bool phone = m_options.useMobileLayout;
    for (const CustomMetric &metric : m_notifier->selectedMetrics()) {
        const bool number = metric.valueType == QStringLiteral("number");
        // Text and error come from the notifier, so what was typed for metric a is still there
        // when ticking b rebuilds all the fields.
        auto *field = new kit::TavroloDenseTextField(
            {.field = {.text = m_notifier->textForMetric(metric),
                       .label = phone ? QString() : metric.displayName(),
                       .hint = number ? QStringLiteral("Enter a number")
                                      : QStringLiteral("Enter a value"),
                       .errorText = m_notifier->getErrorForMetric(metric).value_or(QString()),
                       .onChanged =
                           [this, metric](const QString &text) {
                               m_notifier->setTextForMetric(metric, text);
                               // The error belongs to the former text, so it goes as soon as the
                               // text changes.
                               m_notifier->clearErrorForMetric(metric);
                           }}},
            this);
        field->setObjectName(QStringLiteral("manualInputValue-") + metric.name);
        // The hint addresses input methods such as on-screen keyboards; it is no check of the text
        // itself.
        if (number)
            field->editor()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        m_fields.insert(metric.name, field);
        if (phone) {
            auto *row = new QWidget(this);
            auto *line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            auto *name = plainText(metric.displayName(), row);
            name->setMinimumWidth(100);
            line->addWidget(name);
            // With the row as parent, the field is deleted together with it.
            field->setParent(row);
            line->addWidget(field, 1);
            m_inputsBox->addWidget(row);
        } else {
            m_inputsBox->addWidget(field);
        }
    }
}

void AddManualInputView::syncErrors()
{
    for (const CustomMetric &metric : m_notifier->selectedMetrics()) {
        // Reaches the fields that rebuildInputs kept; new ones got their error when they were
        // made. A metric without an error passes an empty text, which replaces an earlier message.
        if (auto *field = m_fields.value(metric.name))
            field->setErrorText(m_notifier->getErrorForMetric(metric).value_or(QString()));
    }
    const QString message = m_notifier->errorMessage().value_or(QString());
    m_error->setText(message);
    // A hidden label takes no room in the layout, so no gap is left while there is no message.
    m_error->setVisible(!message.isEmpty());
}

namespace {

constexpr int manualDialogWidth = 700;
// An upper bound, unlike the dialog's fixed width: in a narrower sheet the form can shrink.
constexpr int manualSheetWidth = 500;

QString sheetTitle()
{
    // The English and Finnish texts stand side by side, so a change to one calls for the same
    // change to the other.
    return l10n::L10n::pick(u"Custom metric manual input",
                            u"Mukautetun mittarin manuaalinen syöttö");
}

/// The desktop dialog: the title over the form, no action buttons, 700 wide.
QWidget *makeManualInputDialog(common::DateTime initialDate)
{
    const kit::ThemeTokens &theme = tokens();
    auto *card = new kit::SurfaceCard(
        {.fill = theme.app.dialog.background, .radius = theme.app.dialog.radius});
    card->setObjectName(QStringLiteral("addManualInputDialog"));
    card->setFixedWidth(manualDialogWidth);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(16);
    column->addWidget(
        kit::makeStyledLabel(QStringLiteral("Add Manual Input"), theme.app.text.titleLarge, card));
    // The guarded pointer covers a save that ends after the dialog was closed in another way:
    // finish is then not called on a deleted card.
    const QPointer<QWidget> surface(card);
    // No metric is preset, so the form offers the available ones for ticking.
    auto *view = new AddManualInputView({.onSaved =
                                             [surface] {
                                                 if (surface)
                                                     kit::OverlayHost::finish(surface);
                                             },
                                         .initialDate = initialDate},
                                        makeRegisteredManualInputNotifier(),
                                        card);
    column->addWidget(view);
    return card;
}

} // namespace

QCoro::Task<void> AddManualInputDialog::show(QWidget *context, common::DateTime initialDate)
{
    // Chooses between the dialog and the page sheet. Both branches drop the bool result, so a
    // caller cannot tell a save from a cancel.
    if (!kit::TavroloDialog::useNativePresentation(context)) {
        const kit::SurfaceBuilder builder = [initialDate] {
            return makeManualInputDialog(initialDate);
        };
        co_await kit::TavroloDialog::showBuilder<bool>(context, builder);
        co_return;
    }
    // The confirm button is made before the form it saves: it reaches the form through this.
    const auto form = std::make_shared<QPointer<AddManualInputView>>();
    const kit::SurfaceBuilder builder = [initialDate, form] {
        auto *area = new QScrollArea;
        area->setWidgetResizable(true);
        area->setFrameShape(QFrame::NoFrame);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto *page = new QWidget;
        auto *row = new QHBoxLayout(page);
        row->setContentsMargins(16, 8, 16, 16);
        const QPointer<QScrollArea> sheet(area);
        auto *view = new AddManualInputView({.onSaved =
                                                 [sheet] {
                                                     if (sheet)
                                                         kit::OverlayHost::finish(sheet);
                                                 },
                                             .initialDate = initialDate,
                                             .useMobileLayout = true},
                                            makeRegisteredManualInputNotifier(),
                                            page);
        view->setMaximumWidth(manualSheetWidth);
        // The top alignment keeps the form at its own height when the sheet is taller.
        row->addWidget(view, 1, Qt::AlignTop);
        area->setWidget(page);
        area->viewport()->setAutoFillBackground(false);
        // Placed after setWidget for the same reason as in sessionContent: that call turns the
        // filling on.
        page->setAutoFillBackground(false);
        *form = view;
        return area;
    };
    kit::PageSheetOptions options{
        .title = sheetTitle(),
        .trailing =
            [form] {
                // The inner pointer is null before the builder has made the form and again after
                // the form is deleted; a press at such a time does nothing.
                return kit::TavroloDialog::pageSheetTrailingConfirm([form] {
                    if (*form)
                        runtime::fireAndForget((*form)->save(),
                                               QStringLiteral("manual input save"));
                });
            },
        .showCloseButton = false};
    co_await kit::TavroloDialog::showPageSheet<bool>(context, builder, std::move(options));
}

} // namespace tavrolo::custom_metrics_ui
