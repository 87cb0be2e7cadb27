/*
 * Builds the form for creating or cloning a zone revision and runs it in the kit's dialog. The
 * chosen day lives in m_options.startDate: pickDate() writes it, and confirm() checks it against
 * the timeline and passes it with the trimmed name to the store callback. Both coroutines can
 * outlast the widget, so they hold a QPointer across their await and stop when it is null. A
 * successful store closes the surface, while a failed one leaves the form open for another try.
 */
#include "screens/training/zone_revisions/ui/zone_revision_dialog.h"

#include "runtime/tasks.h"
#include "screens/training/zone_revisions/ui/zone_revision_texts.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/tap_area.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_text_button.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/time_range/tavrolo_date_picker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace tavrolo::zone_revisions {
namespace {

bool isCreate(const ZoneRevisionDialogOptions &options)
{
    return options.kind == ZoneRevisionDialogKind::Create;
}

} // namespace

// The body reads m_options, not the parameter, which has already been moved from.
ZoneRevisionDialog::ZoneRevisionDialog(ZoneRevisionDialogOptions options, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
{
    setObjectName(QStringLiteral("zone_revision_dialog"));
    const auto &tokens = kit::ThemeService::current();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    m_name = new kit::TavroloTextField(
        {.field = {.text = m_options.name,
                   .label = QStringLiteral("Name"),
                   .hint =
                       isCreate(m_options) ? QStringLiteral("e.g. Spring 2026 zones") : QString(),
                   .autofocus = true,
                   .onSubmitted =
                       [this](const QString &) {
                           // Enter takes the same path as the save button, so the checks in
                           // confirm() cover both.
                           runtime::fireAndForget(confirm(),
                                                  QStringLiteral("zone revision dialog"));
                       }}},
        this);
    m_name->setObjectName(QStringLiteral("zone_revision_name_field"));
    column->addWidget(m_name);

    // The "Start date" row: a tap anywhere on it opens the picker.
    auto *dateRow = new kit::TapArea(
        [this] { runtime::fireAndForget(pickDate(), QStringLiteral("zone revision date")); }, this);
    dateRow->setObjectName(QStringLiteral("zone_revision_date_row"));
    auto *dateLayout = new QHBoxLayout(dateRow);
    dateLayout->setContentsMargins(0, 6, 0, 6);
    dateLayout->addWidget(
        kit::makeStyledLabel(
            QStringLiteral("Start date"), tokens.app.text.bodyMedium, dateRow, true),
        1);
    m_date = kit::makeStyledLabel(formatRevisionDate(m_options.startDate),
                                  tokens.app.text.bodyMedium.withColor(tokens.app.scheme.primary),
                                  dateRow,
                                  true);
    m_date->setObjectName(QStringLiteral("zone_revision_date_text"));
    dateLayout->addWidget(m_date);
    column->addWidget(dateRow);

    const auto small = tokens.app.text.bodySmall.withColor(tokens.app.scheme.onSurfaceVariant);
    if (isCreate(m_options))
        column->addWidget(kit::makeStyledLabel(
            QStringLiteral("Closes the current active revision at this date. Zones are seeded "
                           "from your current settings."),
            small,
            this));
    // Starts empty and hidden, so it takes no room in the column until confirm() has a refusal to
    // show.
    m_problem = kit::makeStyledLabel(
        {}, tokens.app.text.bodySmall.withColor(tokens.app.scheme.error), this);
    m_problem->setObjectName(QStringLiteral("zone_revision_date_problem"));
    m_problem->hide();
    column->addWidget(m_problem);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    auto *cancel = new kit::TavroloTextButton(
        QStringLiteral("Cancel"), {.onPressed = [this] { kit::OverlayHost::finish(this); }}, this);
    cancel->setObjectName(QStringLiteral("zone_revision_cancel_button"));
    buttons->addWidget(cancel);
    auto *save = new kit::TavroloButton(
        isCreate(m_options) ? QStringLiteral("Create") : QStringLiteral("Clone"),
        {.onPressed =
             [this] { runtime::fireAndForget(confirm(), QStringLiteral("zone revision dialog")); }},
        this);
    save->setObjectName(QStringLiteral("zone_revision_save_button"));
    buttons->addWidget(save);
    column->addLayout(buttons);
    setMinimumWidth(380);
}

QCoro::Task<void> ZoneRevisionDialog::pickDate()
{
    // Taken before the await, because the dialog may be destroyed while the picker is open; after
    // that no member may be touched.
    const QPointer<ZoneRevisionDialog> self(this);
    // Built before the await: GCC 12 destroys a temporary made inside a co_await expression
    // twice.
    kit::TavroloDatePickerOptions pickerOptions{.initialDate = m_options.startDate.toLocal().date(),
                                                .firstDate = QDate(2000, 1, 1),
                                                .lastDate = QDate(2100, 1, 1)};
    const std::optional<QDate> picked =
        co_await kit::TavroloDatePicker::show(this, std::move(pickerOptions));
    // Without a picked day the earlier start date and its label stay as they were.
    if (!picked || !self)
        co_return;
    // The day is rebuilt in local time to match the toLocal() used for the picker's initial date;
    // the label is then refreshed from the same value.
    self->m_options.startDate =
        common::DateTime::local(picked->year(), picked->month(), picked->day());
    self->m_date->setText(formatRevisionDate(self->m_options.startDate));
}

QCoro::Task<void> ZoneRevisionDialog::confirm()
{
    const QString name = m_name->text().trimmed();
    // m_storing turns away a second Enter or click while a store is pending, which could otherwise
    // store the revision twice. A name of spaces trims to nothing and is ignored without a
    // message.
    if (name.isEmpty() || m_storing)
        co_return;
    // A revision that starts on or before the active one would close it before its own start.
    const QString problem = revisionStartProblem(m_options.timeline, m_options.startDate);
    // Set on every attempt, so an earlier refusal disappears once the date is accepted.
    m_problem->setText(problem);
    m_problem->setVisible(!problem.isEmpty());
    // Calling an empty std::function would throw, so an unset store ends here with the dialog
    // still open.
    if (!problem.isEmpty() || !m_options.store)
        co_return;
    const QPointer<ZoneRevisionDialog> self(this);
    // The coroutine keeps its own copy of the callable: m_options goes away with the dialog, but
    // the callable's captures must last until the awaited store has finished.
    const auto store = m_options.store;
    m_storing = true;
    const bool stored = co_await store(name, m_options.startDate);
    if (!self)
        co_return;
    // Reset for either answer, so that after a false the save button works again.
    self->m_storing = false;
    if (stored)
        kit::OverlayHost::finish(self);
}

QCoro::Task<void> showZoneRevisionDialog(QWidget *context, ZoneRevisionDialogOptions options)
{
    // The kind has to be read before the options are moved into the content below.
    const QString title =
        isCreate(options) ? QStringLiteral("New zone revision") : QStringLiteral("Clone revision");
    auto *content = new ZoneRevisionDialog(std::move(options));
    // Built before the await: GCC 12 destroys a temporary made inside a co_await expression
    // twice.
    kit::TavroloDialogOptions<bool> dialogOptions{.title = title, .maxWidth = 460.0};
    co_await kit::TavroloDialog::show<bool>(context, content, std::move(dialogOptions));
}

} // namespace tavrolo::zone_revisions
