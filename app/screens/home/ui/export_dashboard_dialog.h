#pragma once

#include "core/widget_spec/tavrolo_widget_spec_v2.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <vector>

class QLabel;

namespace tavrolo::home {

/// What an export shows and where it goes: the JSON text (made once), the names it is saved
/// and announced under, and whether copying closes the surface.
struct ExportSubject
{
    QString json;
    QString suggestedFileName;
    QString saveDialogTitle;
    QString copiedMessage;
    bool closesAfterCopy = false;
};

[[nodiscard]] ExportSubject
dashboardExportSubject(const QString &name,
                       const std::vector<widget_spec::TavroloWidgetSpecV2> &widgets);
[[nodiscard]] ExportSubject widgetExportSubject(const widget_spec::TavroloWidgetSpecV2 &widget);

/// The export content: the line, the JSON view, the error and "Copy to Clipboard" and "Save to
/// File".
class ExportContent final : public QWidget
{
    Q_OBJECT

public:
    /// stackedButtons: the page-sheet form, full-width buttons one above the other.
    ExportContent(ExportSubject subject, bool stackedButtons, QWidget *parent = nullptr);

    void copyToClipboard();
    QCoro::Task<void> saveToFile();

    [[nodiscard]] QString errorText() const;

private:
    ExportSubject m_subject;
    QLabel *m_error = nullptr;
};

/// Below 600 logical pixels a page sheet titled "Export Dashboard: <name>", else the kit's
/// dialog. Completes when it closes.
QCoro::Task<void> showExportDashboardDialog(QWidget *context,
                                            QString name,
                                            std::vector<widget_spec::TavroloWidgetSpecV2> widgets);
/// The same for one widget.
QCoro::Task<void> showExportWidgetDialog(QWidget *context, widget_spec::TavroloWidgetSpecV2 widget);

} // namespace tavrolo::home
