/*
 * Shows dashboard or widget JSON in a viewer with buttons to copy it or save it to a file, either
 * as a page sheet or as a dialog. The two public coroutines turn their input into an
 * ExportSubject, which carries the JSON and the texts that differ between the cases, and hand it
 * to showExport, which picks the surface. ExportContent then works from its own copy of the
 * subject, so it needs nothing from the dashboard or widget after it is built.
 */
#include "screens/home/ui/export_dashboard_dialog.h"

#include "features/home/dashboard_json.h"
#include "platform/clipboard.h"
#include "platform/file_picker.h"
#include "runtime/tasks.h"
#include "screens/common_components/display_blocks/json_highlighted_view.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/tavrolo_button.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>

namespace tavrolo::home {

namespace {
constexpr int exportViewerHeight = 400;
constexpr int exportDialogWidth = 600;
} // namespace

ExportSubject dashboardExportSubject(const QString &name,
                                     const std::vector<widget_spec::TavroloWidgetSpecV2> &widgets)
{
    // The values are given by position: JSON, file name, save dialog title, copied message, and
    // whether copying closes the surface. A reordering of the struct's fields must be followed
    // here and in widgetExportSubject.
    return {dashboardExportJson(name, widgets),
            suggestedDashboardFileName(name),
            QStringLiteral("Save dashboard configuration"),
            QStringLiteral("Dashboard \"") + name
                + QStringLiteral("\" configuration copied to clipboard"),
            false};
}

ExportSubject widgetExportSubject(const widget_spec::TavroloWidgetSpecV2 &widget)
{
    return {widgetExportJson(widget),
            suggestedWidgetFileName(widget.title()),
            QStringLiteral("Save widget configuration"),
            QStringLiteral("Widget configuration copied to clipboard"),
            true};
}

ExportContent::ExportContent(ExportSubject subject, bool stackedButtons, QWidget *parent)
    : QWidget(parent)
    , m_subject(std::move(subject))
{
    setObjectName(QStringLiteral("export-content"));
    // The stacked form sets no minimum, so it can fit a surface narrower than 600 px.
    if (!stackedButtons)
        setMinimumWidth(exportDialogWidth);
    auto *column = new QVBoxLayout(this);
    column->setSpacing(12);
    column->addWidget(new QLabel(QStringLiteral("Copy the JSON below or save it to a file"), this));
    // The viewer is made without a parent; adding it to the column, which is installed on this
    // widget, hands over its ownership. The buttons get theirs when their row joins the column
    // below.
    column->addWidget(new display_blocks::JsonHighlightedView(m_subject.json, exportViewerHeight));
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("export-error"));
    m_error->setWordWrap(true);
    // The failure text is shown literally, so characters that look like markup in it are not
    // interpreted.
    m_error->setTextFormat(Qt::PlainText);
    m_error->setStyleSheet(QStringLiteral("color: #E53935;"));
    m_error->hide();
    column->addWidget(m_error);
    auto *buttons =
        new QBoxLayout(stackedButtons ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    auto *copy = new kit::TavroloButton(
        QStringLiteral("Copy to Clipboard"),
        {.onPressed = [this] { copyToClipboard(); }, .shrinkWrap = !stackedButtons});
    copy->setObjectName(QStringLiteral("export-copy"));
    auto *save = new kit::TavroloButton(
        QStringLiteral("Save to File"),
        {.onPressed =
             [self = QPointer(this)] {
                 if (self)
                     runtime::fireAndForget(self->saveToFile(), QStringLiteral("export save"));
             },
         .shrinkWrap = !stackedButtons});
    save->setObjectName(QStringLiteral("export-save"));
    buttons->addWidget(copy);
    buttons->addWidget(save);
    if (!stackedButtons)
        buttons->addStretch(1);
    column->addLayout(buttons);
}

QString ExportContent::errorText() const
{
    // isHidden tells whether the label itself was hidden, whereas isVisible would also be false
    // while the surrounding surface is not on screen.
    return m_error->isHidden() ? QString() : m_error->text();
}

void ExportContent::copyToClipboard()
{
    platform::clipboard()->setText(m_subject.json);
    // The snackbar uses this widget as its context, so it is requested before finish closes the
    // surface.
    kit::showTavroloSuccessSnackbar(this, m_subject.copiedMessage);
    if (m_subject.closesAfterCopy)
        kit::OverlayHost::finish(this, true);
}

QCoro::Task<void> ExportContent::saveToFile()
{
    // The content may be destroyed while the file picker is open. The guard, the copied subject
    // and the picker live in the coroutine frame, so resuming does not need the widget until self
    // has been checked.
    const QPointer self(this);
    const ExportSubject subject = m_subject;
    const auto picker = platform::filePicker();
    const auto path = co_await picker->pickSaveLocation(
        subject.saveDialogTitle, subject.suggestedFileName, dashboardFileExtensions());
    // Without a chosen path nothing is written and no error appears; if the content is gone, the
    // save is dropped even when a path was chosen.
    if (!self || !path)
        co_return;
    // A returned value is the failure's text; an empty optional means the file was written. The
    // surface stays open either way.
    if (const auto failure = writeJsonFile(*path, subject.json)) {
        m_error->setText(QStringLiteral("Error saving file: ") + *failure);
        m_error->show();
    }
}

namespace {
QCoro::Task<void>
showExport(QWidget *context, ExportSubject subject, QString sheetTitle, QString dialogTitle)
{
    // Everything the surfaces take is built before the co_await: g++ 12 destroys temporaries
    // made inside it twice.
    if (kit::TavroloDialog::useNativePresentation(context)) {
        // The builder keeps the subject and copies it into the content it makes, so it does not
        // rely on this coroutine's variable.
        const kit::SurfaceBuilder build = [subject] { return new ExportContent(subject, true); };
        kit::PageSheetOptions options{.title = sheetTitle};
        (void)co_await kit::TavroloDialog::showPageSheet<bool>(context, build, std::move(options));
        co_return;
    }
    kit::TavroloDialogOptions<bool> options{.title = dialogTitle};
    (void)co_await kit::TavroloDialog::show<bool>(
        context, new ExportContent(subject, false), std::move(options));
}
} // namespace

// The name and widgets are taken by value because a coroutine keeps its parameters in its frame,
// while references could dangle after a suspension.
QCoro::Task<void> showExportDashboardDialog(QWidget *context,
                                            QString name,
                                            std::vector<widget_spec::TavroloWidgetSpecV2> widgets)
{
    const QString title = QStringLiteral("Export Dashboard: ") + name;
    ExportSubject subject = dashboardExportSubject(name, widgets);
    co_await showExport(context, std::move(subject), title, title);
}

QCoro::Task<void> showExportWidgetDialog(QWidget *context, widget_spec::TavroloWidgetSpecV2 widget)
{
    ExportSubject subject = widgetExportSubject(widget);
    // Only the sheet names the widget in its title; the dialog keeps the plain one.
    QString sheetTitle = QStringLiteral("Export Widget: ") + widget.title();
    QString dialogTitle = QStringLiteral("Export Widget");
    co_await showExport(context, std::move(subject), std::move(sheetTitle), std::move(dialogTitle));
}

} // namespace tavrolo::home
