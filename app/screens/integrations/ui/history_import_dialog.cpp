/*
 * Builds the import form and keeps it in step with a HistoricalImport object that holds the actual
 * values. User input is written to that object, its change signals call refresh, rebuildProgress
 * and rebuildButtons, and these read the values back into the widgets. Checkboxes and labels are
 * updated in place, while the progress area and the button row are thrown away and rebuilt. The
 * static show is the entry point: it resets leftovers of an earlier import before it creates the
 * form, then waits until the dialog closes.
 */
#include "screens/integrations/ui/history_import_dialog.h"

#include "features/integrations/historical_import.h"
#include "features/integrations/integration_info_controller.h"
#include "runtime/tasks.h"
#include "ui_kit/kit/choice/tavrolo_checkbox.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/loading/tavrolo_spinner.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/time_range/tavrolo_widget_time_range_picker_with_settings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrolo::integrations {

namespace {
constexpr int dialogWidth = 500;
// 28 days of 86,400 seconds give 2,419,200,000,000 microseconds, too large for 32 bits, hence the
// LL on the first factor.
constexpr std::int64_t fourWeeksMicroseconds = 28LL * 86400 * 1'000'000;

QLabel *heading(const QString &text, QWidget *parent)
{
    return kit::makeStyledLabel(text, kit::ThemeService::current().app.text.titleSmall, parent);
}

QLabel *errorLine(const QString &text, QWidget *parent)
{
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    auto *label = kit::makeStyledLabel(
        text, tokens.app.text.bodySmall.withColor(tokens.app.scheme.error), parent);
    return label;
}

/// Hides the replaced widget at once and lets the loop delete it: it may be the sender of
/// the change that replaces it.
void retire(QWidget *widget)
{
    // Null is normal here: the first rebuild has nothing to replace, and the progress area is
    // often empty.
    if (!widget)
        return;
    widget->hide();
    widget->deleteLater();
}
} // namespace

// Examples: not importing at 0.0 is hidden, 0.4 is shown even without the importing flag, 1.0 with
// a status text stays visible as the result, and 1.0 with an empty status is hidden.
bool HistoryImportDialog::showsProgress(bool importing, double progress, const QString &status)
{
    return importing || (progress > 0.0 && progress < 1.0)
           || (progress >= 1.0 && !status.isEmpty());
}

HistoryImportDialog::HistoryImportDialog(std::shared_ptr<IntegrationInfoController> controller,
                                         HistoryImportDialogTexts texts,
                                         QWidget *parent)
    : QWidget(parent)
    , m_controller(std::move(controller))
    , m_import(m_controller ? m_controller->historicalImport() : nullptr)
    , m_texts(std::move(texts))
{
    setObjectName(QStringLiteral("history-import-dialog"));
    setMaximumWidth(dialogWidth);
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // Without a history import the form stays empty and the child pointers stay null. The other
    // methods test m_import first for that reason and must keep doing so before they touch a
    // child.
    if (!m_import)
        return;
    HistoricalImport &import = *m_import;

    column->addWidget(kit::makeStyledLabel(m_texts.description, tokens.app.text.bodyMedium, this));
    column->addSpacing(8);

    m_path = kit::makeStyledLabel(QString(), tokens.app.text.bodySmall, this, true);
    m_path->setObjectName(QStringLiteral("history-import-path"));
    m_path->setMinimumWidth(0);
    // An ignored width hint together with a zero minimum width keeps a long path from forcing the
    // dialog wider.
    m_path->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *select = new kit::TavroloOutlinedButton(
        m_texts.selectButtonLabel,
        [this] { runtime::fireAndForget(chooseSource(), QStringLiteral("Export choice")); },
        this);
    select->setObjectName(QStringLiteral("history-import-select"));
    select->setSizePolicy(QSizePolicy::Expanding, select->sizePolicy().verticalPolicy());
    if (m_texts.buttonAbovePath) {
        column->addWidget(select);
        column->addWidget(m_path);
    } else {
        column->addWidget(m_path);
        column->addWidget(select);
    }
    m_fieldError = errorLine(m_texts.fieldError, this);
    m_fieldError->setObjectName(QStringLiteral("history-import-path-error"));
    column->addWidget(m_fieldError);
    column->addSpacing(8);

    column->addWidget(heading(QStringLiteral("Select data types to import:"), this));
    for (const HistoricalImportDataType &type : import.configuration().dataTypes) {
        const QString key = type.key;
        // The callbacks hold a QPointer, which turns null when the import object is destroyed, so
        // a late click does nothing.
        const QPointer<HistoricalImport> guarded(m_import);
        // The selection for a key can be null. The box then starts unchecked, its clicks have no
        // effect and no signal is connected for it.
        auto *box = new kit::TavroloCheckbox(
            import.dataTypeSelection(key) && import.dataTypeSelection(key)->value(),
            [guarded, key](bool checked) {
                if (guarded)
                    if (auto *flag = guarded->dataTypeSelection(key))
                        flag->set(checked);
            },
            type.label,
            this);
        box->setObjectName(QStringLiteral("history-import-type-") + key);
        m_typeBoxes.emplace_back(key, box);
        column->addWidget(box);
        if (auto *flag = import.dataTypeSelection(key))
            connect(flag, &runtime::RxNotifier::changed, this, &HistoryImportDialog::refresh);
    }
    m_noTypeError = errorLine(QStringLiteral("Please select at least one data type"), this);
    m_noTypeError->setObjectName(QStringLiteral("history-import-type-error"));
    column->addWidget(m_noTypeError);
    column->addSpacing(8);

    const QPointer<HistoricalImport> guarded(m_import);
    m_override = new kit::TavroloCheckbox(
        import.overrideExisting.value(),
        [guarded](bool checked) {
            if (guarded)
                guarded->overrideExisting.set(checked);
        },
        QStringLiteral("Override existing data"),
        this);
    m_override->setObjectName(QStringLiteral("history-import-override"));
    column->addWidget(m_override);
    column->addSpacing(8);

    column->addWidget(heading(QStringLiteral("Date range for imported data:"), this));
    m_allDates = new kit::TavroloCheckbox(
        import.importAllDates.value(),
        [guarded](bool checked) {
            if (guarded)
                guarded->importAllDates.set(checked);
        },
        QStringLiteral("Import all available dates"),
        this);
    m_allDates->setObjectName(QStringLiteral("history-import-all-dates"));
    column->addWidget(m_allDates);
    const SyncRange range = import.importDateRange.value();
    // The picker may leave either end open, but the import range needs both. A missing end becomes
    // now and a missing start becomes four weeks before now, in the same UTC or local mode as now;
    // if both are missing, the range is the last 28 days.
    m_range = new kit::TavroloWidgetTimeRangePickerWithSettings(
        {.start = range.start, .end = range.end},
        [guarded](const widget_spec::TavroloTimeRange &chosen) {
            if (!guarded)
                return;
            const common::DateTime now = common::DateTime::now();
            guarded->importDateRange.set(
                {chosen.start.value_or(common::DateTime::fromMicrosecondsSinceEpoch(
                     now.microsecondsSinceEpoch() - fourWeeksMicroseconds, now.isUtc())),
                 chosen.end.value_or(now)});
        },
        this);
    m_range->setObjectName(QStringLiteral("history-import-range"));
    column->addWidget(m_range, 0, Qt::AlignLeft);

    m_progressHolder = new QWidget(this);
    auto *progressColumn = new QVBoxLayout(m_progressHolder);
    progressColumn->setContentsMargins(0, 8, 0, 0);
    column->addWidget(m_progressHolder);

    m_buttonsHolder = new QWidget(this);
    auto *buttonsColumn = new QVBoxLayout(m_buttonsHolder);
    buttonsColumn->setContentsMargins(0, 16, 0, 0);
    column->addWidget(m_buttonsHolder);

    // The values have different types, so each is cast to the common notifier base to let one
    // braced list and one loop serve them all.
    for (runtime::RxNotifier *value :
         {static_cast<runtime::RxNotifier *>(&import.selectedSourcePath),
          static_cast<runtime::RxNotifier *>(&import.overrideExisting),
          static_cast<runtime::RxNotifier *>(&import.importAllDates),
          static_cast<runtime::RxNotifier *>(&import.importDateRange),
          static_cast<runtime::RxNotifier *>(&import.isImporting),
          static_cast<runtime::RxNotifier *>(&import.importValidationError)})
        connect(value, &runtime::RxNotifier::changed, this, &HistoryImportDialog::refresh);
    // isImporting is in both lists because it changes the buttons, through refresh, as well as the
    // progress area.
    for (runtime::RxNotifier *value :
         {static_cast<runtime::RxNotifier *>(&import.isImporting),
          static_cast<runtime::RxNotifier *>(&import.importProgress),
          static_cast<runtime::RxNotifier *>(&import.importStatusText)})
        connect(value, &runtime::RxNotifier::changed, this, &HistoryImportDialog::rebuildProgress);
    // The Start button exists only at progress 0.0, so the row has to follow progress too, without
    // a full refresh on each step.
    connect(&import.importProgress,
            &runtime::RxNotifier::changed,
            this,
            &HistoryImportDialog::rebuildButtons);
    // The signals report only later changes, so the first state is drawn by hand. refresh covers
    // the buttons but not the progress area.
    refresh();
    rebuildProgress();
}

void HistoryImportDialog::refresh()
{
    if (!m_import)
        return;
    const HistoricalImport &import = *m_import;
    const std::optional<QString> path = import.selectedSourcePath.value();
    m_path->setText(path ? *path : m_texts.noPathText);
    m_path->setToolTip(path ? *path : QString());
    // A form that has just opened shows no source error; it appears only after a choice or a start
    // was attempted and no path is set.
    m_fieldError->setVisible(m_sourceTouched && !path);
    bool anyType = false;
    for (const auto &[key, box] : m_typeBoxes) {
        const runtime::Rx<bool> *flag = import.dataTypeSelection(key);
        const bool on = flag && flag->value();
        anyType = anyType || on;
        // Boxes are set only when they differ from the stored value, so the box whose click caused
        // this refresh is left alone.
        if (box->value() != on)
            box->setValue(on);
    }
    m_noTypeError->setVisible(!anyType);
    if (m_override->value() != import.overrideExisting.value())
        m_override->setValue(import.overrideExisting.value());
    if (m_allDates->value() != import.importAllDates.value())
        m_allDates->setValue(import.importAllDates.value());
    // The range picker is hidden while all dates are imported, but its stored range is kept for
    // when the box is cleared.
    m_range->setVisible(!import.importAllDates.value());
    rebuildButtons();
}

void HistoryImportDialog::rebuildProgress()
{
    if (!m_import)
        return;
    retire(m_progress);
    // The pointer is cleared because the method may return before making a new indicator.
    // Otherwise the next call would retire a widget that the event loop has already deleted.
    m_progress = nullptr;
    const HistoricalImport &import = *m_import;
    if (!showsProgress(import.isImporting.value(),
                       import.importProgress.value(),
                       import.importStatusText.value()))
        return;
    // The visibility test above sees the raw progress, while the indicator gets it limited to
    // 0..1, so 1.2 during an import is drawn as 1.0.
    auto *indicator = new kit::TavroloProgressIndicator(
        import.importStatusText.value(), std::clamp(import.importProgress.value(), 0.0, 1.0));
    indicator->setObjectName(QStringLiteral("history-import-progress"));
    m_progressHolder->layout()->addWidget(indicator);
    m_progress = indicator;
}

void HistoryImportDialog::rebuildButtons()
{
    if (!m_import)
        return;
    // This can run from a click on a button in this very row, for example when Start sets
    // isImporting, so the old row must outlive the call.
    retire(m_buttons);
    const HistoricalImport &import = *m_import;
    m_buttons = new QWidget(m_buttonsHolder);
    auto *row = new QHBoxLayout(m_buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addStretch(1);
    const bool importing = import.isImporting.value();
    QPointer<QWidget> self(this);
    // During an import this button only reports the state: it is disabled and its handler is
    // empty.
    auto *left = new kit::TavroloOutlinedButton(
        importing ? QStringLiteral("Importing...") : QStringLiteral("Close"),
        importing ? std::function<void()>{} : std::function<void()>([self] {
            if (self)
                kit::OverlayHost::finish(self, true);
        }),
        m_buttons);
    left->setObjectName(QStringLiteral("history-import-close"));
    left->setEnabled(!importing);
    row->addWidget(left);
    // After an import has left 0.0, Start does not come back in this dialog while the progress
    // stays there. show sets it to 0.0 again when the dialog is next opened with no import
    // running.
    if (!importing && import.importProgress.value() == 0.0) {
        const bool valid = import.isFormValid();
        auto *start =
            new kit::TavroloButton(QStringLiteral("Start Import"),
                                   {.onPressed = [this] { startImport(); }, .enabled = valid},
                                   m_buttons);
        start->setObjectName(QStringLiteral("history-import-start"));
        row->addWidget(start);
    }
    m_buttonsHolder->layout()->addWidget(m_buttons);
}

void HistoryImportDialog::startImport()
{
    if (!m_import)
        return;
    // Validity is checked again at the click, since the enabled state dates from the last rebuild.
    // Marking the source as touched lets refresh reveal a missing path.
    if (!m_import->isFormValid()) {
        m_sourceTouched = true;
        refresh();
        return;
    }
    runtime::fireAndForget(m_import->importHistoricalData(), QStringLiteral("History import"));
}

// The dialog can be destroyed while the chooser is open. Both pointers are therefore locals of the
// coroutine, and no member may be used after the await until self has been tested. A cancelled
// choice also counts as touched, so the source error shows if no path is set.
QCoro::Task<void> HistoryImportDialog::chooseSource()
{
    const QPointer self(this);
    const QPointer<HistoricalImport> import = m_import;
    if (!import)
        co_return;
    auto choosing = import->selectHistoryDataSource();
    co_await std::move(choosing);
    if (!self)
        co_return;
    self->m_sourceTouched = true;
    self->refresh();
}

// Parameters are taken by value because a coroutine keeps its own copies across the await, whereas
// references could dangle.
QCoro::Task<void> HistoryImportDialog::show(QPointer<QWidget> context,
                                            std::shared_ptr<IntegrationInfoController> controller,
                                            HistoryImportDialogTexts texts)
{
    if (!context || !controller || !controller->historicalImport())
        co_return;
    HistoricalImport *import = controller->historicalImport();
    // Leftovers are cleared only when nothing is running; a reopened dialog must show the live
    // progress of a running import.
    if (!import->isImporting.value()) {
        import->importValidationError.set(std::nullopt);
        import->importProgress.set(0.0);
        import->importStatusText.set(QString());
    }
    // The title is copied first because texts is moved into the form on the next line.
    const QString title = texts.title;
    auto *content = new HistoryImportDialog(std::move(controller), std::move(texts));
    kit::TavroloDialogOptions<bool> options;
    options.title = title;
    options.maxWidth = dialogWidth;
    options.useBottomSheet = kit::TavroloDialog::useNativePresentation(context);
    auto showing = kit::TavroloDialog::show<bool>(context, content, std::move(options));
    co_await std::move(showing);
}

} // namespace tavrolo::integrations
