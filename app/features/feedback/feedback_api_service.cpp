/*
 * Posts one feedback submission as JSON and turns a failed request, or an answer with a status
 * outside 200 to 299, into a logged error and a thrown FeedbackFailure. The result passes two
 * checks in turn: first whether the client reports success, then whether the status of its answer
 * means the feedback was taken.
 */
#include "features/feedback/feedback_api_service.h"

#include "app_update/update_rules.h"
#include "http/http_client.h"
#include "http/request_timeouts.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"

namespace tavrolo::feedback {

QCoro::Task<void> FeedbackApiService::submitFeedback(FeedbackSubmission submission)
{
    const auto client = runtime::ServiceRegistry::instance().find<http::HttpClient>();
    http::HttpRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/api/feedback");
    request.headers.set("Content-Type", "application/json");
    http::setRequestTimeouts(request, std::chrono::seconds(15), std::chrono::seconds(20));
    request.body = buildFeedbackBody(submission, app_update::runningAppVersion());
    const http::HttpResult result = co_await client->send(std::move(request));
    // The error exists only on a failed result, so its message is read inside this branch.
    if (!result.isSuccess()) {
        const QString message = result.errorOrNull()->message;
        logging::LogManager::instance().logger().error(
            QStringLiteral("FeedbackApiService: failed to submit feedback"), message);
        throw FeedbackFailure(message.toStdString());
    }
    // The backend client hands every status below 500 back as an answer; a refused post is
    // still not sent feedback.
    const int status = result.dataOrNull()->statusCode;
    // Catches answers that passed the check above: a 404 throws "Feedback refused with status
    // 404", while a 204 counts as sent.
    if (status < 200 || status > 299) {
        const QString message =
            QStringLiteral("Feedback refused with status ") + QString::number(status);
        logging::LogManager::instance().logger().error(
            QStringLiteral("FeedbackApiService: failed to submit feedback"), message);
        throw FeedbackFailure(message.toStdString());
    }
}

} // namespace tavrolo::feedback
