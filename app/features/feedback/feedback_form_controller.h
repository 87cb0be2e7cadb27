#pragma once

#include "features/feedback/feedback_request.h"
#include "runtime/rx.h"

#include <QObject>
#include <qcoro/qcorotask.h>

#include <functional>

namespace tavrolo::feedback {

/// A floating notification the form raises.
struct FeedbackNotice
{
    bool success = false;
    QString title;
    QString message;
};

/// The feedback form's state and its submission, without widgets. Each opening of the form
/// makes a new one.
class FeedbackFormController final : public QObject
{
    Q_OBJECT

public:
    using Submitter = std::function<QCoro::Task<void>(FeedbackSubmission)>;

    /// Null submitter: FeedbackApiService.
    explicit FeedbackFormController(Submitter submitter = {}, QObject *parent = nullptr);

    runtime::Rx<QString> type{QStringLiteral("bug")};
    runtime::Rx<bool> includeDiagnostics{false};
    runtime::Rx<bool> submitting{false};
    QString message;
    QString contactEmail;

    /// Raised for every notice; the view shows it as a floating notification.
    std::function<void(const FeedbackNotice &)> onNotice;
    /// Raised once the feedback was sent; the view closes the dialog.
    std::function<void()> onSent;

    /// Sends the form with the context and diagnostics of the screen it is shown on. Does
    /// nothing while a submission runs; a result after the controller is gone shows nothing.
    QCoro::Task<void> submit(FeedbackContext context, FeedbackDiagnostics diagnostics);

private:
    void
    notify(bool success, QStringView titleEn, QStringView titleFi, QStringView en, QStringView fi);

    Submitter m_submitter;
};

} // namespace tavrolo::feedback
