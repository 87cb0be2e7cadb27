/*
 * Runs one submission of the feedback form: it checks the message, packs the form fields, awaits
 * the submitter and reports the outcome through onNotice and onSent. The submitting flag guards
 * against a second run and is cleared only after a failure, so a form whose feedback was sent does
 * not send it again.
 */
#include "features/feedback/feedback_form_controller.h"

#include "features/feedback/feedback_api_service.h"
#include "l10n/l10n.h"

#include <QPointer>

namespace tavrolo::feedback {

FeedbackFormController::FeedbackFormController(Submitter submitter, QObject *parent)
    : QObject(parent)
    , m_submitter(submitter ? std::move(submitter) : Submitter(&FeedbackApiService::submitFeedback))
{}

void FeedbackFormController::notify(
    bool success, QStringView titleEn, QStringView titleFi, QStringView en, QStringView fi)
{
    // With no callback set the notice is dropped.
    if (onNotice)
        onNotice({success, l10n::L10n::pick(titleEn, titleFi), l10n::L10n::pick(en, fi)});
}

QCoro::Task<void> FeedbackFormController::submit(FeedbackContext context,
                                                 FeedbackDiagnostics diagnostics)
{
    if (submitting())
        co_return;
    const QString trimmed = message.trimmed();
    if (trimmed.isEmpty()) {
        notify(false,
               u"Error",
               u"Virhe",
               u"Write a message before sending feedback.",
               u"Kirjoita viesti ennen palautteen lähettämistä.");
        co_return;
    }
    // Set before the first suspension, so that a second call made while the post runs returns at
    // the guard above.
    submitting.set(true);
    FeedbackSubmission submission{
        type(), trimmed, contactEmail, includeDiagnostics(), std::move(context), diagnostics};
    QPointer<FeedbackFormController> self(this);
    // The coroutine awaits its own copy, as m_submitter goes away with the controller if that is
    // deleted during the post.
    const Submitter submitter = m_submitter;
    bool sent = true;
    try {
        co_await submitter(std::move(submission));
    } catch (const std::exception &) {
        // Only recorded here: whether the controller still exists has to be checked before any
        // member is used.
        sent = false;
    }
    if (!self)
        co_return;
    if (sent) {
        notify(true,
               u"Feedback sent",
               u"Palaute lähetetty",
               u"Thanks. Your feedback was sent.",
               u"Kiitos. Palautteesi lähetettiin.");
        // Last: closing the dialog may delete this controller.
        if (onSent)
            onSent();
        co_return;
    }
    notify(false,
           u"Error",
           u"Virhe",
           u"Could not send feedback. Please try again later.",
           u"Palautteen lähettäminen epäonnistui. Yritä myöhemmin uudelleen.");
    submitting.set(false);
}

} // namespace tavrolo::feedback
