#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>

class QLabel;
class QVBoxLayout;

namespace tavrolo::kit {
class TavroloCheckbox;
class TavroloWidgetTimeRangePickerWithSettings;
} // namespace tavrolo::kit

namespace tavrolo::integrations {

class HistoricalImport;
class IntegrationInfoController;

/// What one provider's import dialog says; the state is the controller's history import.
struct HistoryImportDialogTexts
{
    QString title;
    QString description;
    QString selectButtonLabel;
    QString noPathText;
    /// Shown below the source once the user has tried to choose one and none is chosen.
    QString fieldError;
    /// The button above the chosen path (else the path above the button).
    bool buttonAbovePath = false;
};

/// The form of an export import: the source, the data types of the configuration, the override
/// and all-dates flags, the range, the progress and the buttons. Every value lives in the
/// controller's history import, so that a reopened dialog shows the choices and a running
/// import; the form follows each change.
class HistoryImportDialog final : public QWidget
{
    Q_OBJECT

public:
    HistoryImportDialog(std::shared_ptr<IntegrationInfoController> controller,
                        HistoryImportDialogTexts texts,
                        QWidget *parent = nullptr);

    /// Opens the form over the context's window (a bottom sheet where the kit asks for the
    /// native presentation) and completes when it closes. Without a running import the
    /// progress, status and error start over.
    static QCoro::Task<void> show(QPointer<QWidget> context,
                                  std::shared_ptr<IntegrationInfoController> controller,
                                  HistoryImportDialogTexts texts);

    /// The progress area shows: while importing, between 0 and 1, or at 1 with a status text.
    [[nodiscard]] static bool showsProgress(bool importing, double progress, const QString &status);

private:
    void refresh();
    void rebuildProgress();
    void rebuildButtons();
    void startImport();
    QCoro::Task<void> chooseSource();

    std::shared_ptr<IntegrationInfoController> m_controller;
    QPointer<HistoricalImport> m_import;
    HistoryImportDialogTexts m_texts;
    bool m_sourceTouched = false;
    QLabel *m_path = nullptr;
    QLabel *m_fieldError = nullptr;
    std::vector<std::pair<QString, kit::TavroloCheckbox *>> m_typeBoxes;
    QLabel *m_noTypeError = nullptr;
    kit::TavroloCheckbox *m_override = nullptr;
    kit::TavroloCheckbox *m_allDates = nullptr;
    kit::TavroloWidgetTimeRangePickerWithSettings *m_range = nullptr;
    QWidget *m_progressHolder = nullptr;
    QWidget *m_progress = nullptr;
    QWidget *m_buttonsHolder = nullptr;
    QWidget *m_buttons = nullptr;
};

} // namespace tavrolo::integrations
