#pragma once

#include "features/home/dashboard_forms.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QStackedWidget;

namespace tavrolo::home {

class PremadeDashboardPicker;

/// The import dialog's content: JSON pasted or read from a file, or a pre-made dashboard. It
/// closes its surface with the NamedDashboards to add.
class ImportDashboardContent final : public QWidget
{
    Q_OBJECT

public:
    explicit ImportDashboardContent(bool narrow, QWidget *parent = nullptr);

    [[nodiscard]] ImportDashboardForm &form() { return m_form; }

    /// Shows the form again.
    void sync();

    /// The buttons' work, for the buttons and for tests.
    void importJson();
    void importPremade();
    QCoro::Task<void> selectFile();

private:
    [[nodiscard]] QWidget *buildJsonTab(bool narrow);

    ImportDashboardForm m_form;
    QStackedWidget *m_tabs = nullptr;
    QWidget *m_tabSwitch = nullptr;
    QWidget *m_modeSwitch = nullptr;
    QStackedWidget *m_editOrPreview = nullptr;
    QPlainTextEdit *m_editor = nullptr;
    QWidget *m_previewHolder = nullptr;
    QLabel *m_error = nullptr;
    PremadeDashboardPicker *m_picker = nullptr;
};

class ImportDashboardDialog final
{
public:
    /// onImport gets the dashboards when the dialog closes with some; it is not awaited.
    static QCoro::Task<void> show(QWidget *context, std::function<void(NamedDashboards)> onImport);
};

} // namespace tavrolo::home
