/*
 * Adds the accepted disclosure version to outgoing requests and turns a 428 answer into cleared
 * consent and a renewal message. Both steps work on the registered preferences store, and a
 * failure there is logged without stopping the request or replacing the error.
 */
#include "features/agent/cloud_ai_consent_interceptor.h"

#include "features/agent/cloud_ai_consent.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

namespace tavrolo::agent {

QCoro::Task<void> CloudAiConsentInterceptor::onRequest(http::HttpRequest &request)
{
    std::optional<int> version;
    try {
        version = co_await CloudAiConsentPreferences::readStoredVersion();
    } catch (...) {
        // The request goes on without the header; the relay answers 428 if it needs one.
        logging::getLogger().warning(QStringLiteral("Could not read the cloud AI consent: ")
                                     + runtime::errorMessage(std::current_exception()));
    }
    // A stored 1 is not sent while the current version is 2. An empty optional fails the
    // comparison too, which is what allows the dereference below.
    if (version == currentCloudAiConsentVersion)
        request.headers.set(cloudAiConsentHeader, QByteArray::number(*version));
}

QCoro::Task<http::HttpResult> CloudAiConsentInterceptor::onError(http::HttpError error)
{
    if (error.statusCode() != 428)
        co_return common::Failure{std::move(error)};
    try {
        // Cleared before the error goes back, so the next attempt finds no stored version and has
        // to ask.
        co_await CloudAiConsentPreferences::invalidateStoredConsent();
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Could not clear the cloud AI consent"),
                                   runtime::errorMessage(std::current_exception()));
    }
    error.message = QString::fromLatin1(consentRenewalMessage);
    co_return common::Failure{std::move(error)};
}

} // namespace tavrolo::agent
