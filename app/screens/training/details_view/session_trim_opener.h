#pragma once

#include "runtime/runtime_fwd.h"
#include "screens/training/details_view/session_trim.h"
#include "screens/training/details_view/session_trim_view.h"

#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

namespace tavrolo::training_details_view {

/// Stores a trimmed session and tells how it went: a failure is logged and shown as an error
/// snackbar at `context`, and `onSaved` is not called. Completes with whether it saved.
QCoro::Task<bool> saveTrimAndReport(runtime::ServiceRegistry &registry,
                                    bool saveAsNew,
                                    training::TrainingSession trimmed,
                                    QPointer<QWidget> context,
                                    std::function<void(const TrimSaveOutcome &)> onSaved);

/// The trim view in a window: "Cancel" closes it; "Apply trim" asks how to save, and a finished
/// save closes the dialog and the window.
class SessionTrimDetailView final : public QWidget
{
    Q_OBJECT

public:
    SessionTrimDetailView(const training::TrainingSession &session,
                          std::function<void(const TrimSaveOutcome &)> onSessionSaved,
                          runtime::ServiceRegistry &registry,
                          QWidget *parent = nullptr);

private:
    QCoro::Task<void> askAndSave(training::TrainingSession trimmed);
    void closeWindow();

    runtime::ServiceRegistry &m_registry;
    std::function<void(const TrimSaveOutcome &)> m_onSessionSaved;
    /// Where the other windows stood before this one pushed them aside, by window id: they go
    /// back there when it closes.
    std::vector<std::pair<QString, QRectF>> m_placesBefore;
};

/// Opens the trim view: in an in-app window titled "Quick Trim - " and the type on a desktop-
/// sized window, in a "Quick Trim" page sheet that always saves a new session on a phone.
class SessionTrimWindows final : public SessionTrimViewOpener
{
public:
    explicit SessionTrimWindows(runtime::ServiceRegistry &registry)
        : m_registry(registry)
    {}

    void openTrimView(const training::TrainingSession &session,
                      std::function<void(const TrimSaveOutcome &)> onSessionSaved) override;

private:
    runtime::ServiceRegistry &m_registry;
};

} // namespace tavrolo::training_details_view
