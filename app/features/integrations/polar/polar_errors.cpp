/*
 * Gives the failures of a Polar run their own exception types and turns an exception into the
 * sentence the user reads. The choice goes by type first and, for a failed request, by the kind of
 * failure and then the status, so an error thrown as a more general type gets only the general
 * text.
 */
#include "features/integrations/polar/polar_errors.h"

#include "features/integrations/polar/internal/polar_failure_texts.h"
#include "features/training/backend_error/api_error.h"

namespace tavrolo::polar_integration {

namespace {

QString requestErrorText(const http::HttpError &error)
{
    // The kind is asked first, because a request without an answer has no status. A missing status
    // counts as 0 and, like 500, ends in the general text.
    switch (error.kind) {
    case http::HttpErrorKind::ConnectionError:
        return QStringLiteral("Connection failed. Please check your internet and try again.");
    case http::HttpErrorKind::ConnectionTimeout:
    case http::HttpErrorKind::SendTimeout:
    case http::HttpErrorKind::ReceiveTimeout:
        return QStringLiteral("Request timed out. Please check your connection and try again.");
    default:
        break;
    }
    switch (error.statusCode().value_or(0)) {
    case 404:
        return internal::polarFriendlyText(QStringLiteral("resourceNotFound"));
    case 401:
        return internal::polarFriendlyText(QStringLiteral("integrationUnauthorized"));
    case 429:
        return internal::polarFriendlyText(QStringLiteral("rateLimitExceeded"));
    default:
        return QStringLiteral("Failed to sync Polar data. Please try again later.");
    }
}

} // namespace

// The base is built before the member, so the message is read before the failure is moved away.
PolarRequestError::PolarRequestError(http::HttpError failure)
    : std::runtime_error(
        QString(QStringLiteral("Polar request failed: ") + failure.message).toStdString())
    , error(std::move(failure))
{}

PolarFormatError::PolarFormatError(const QString &message)
    : std::runtime_error(message.toStdString())
{}

PolarFetchFailure::PolarFetchFailure(const QString &text)
    : std::runtime_error(text.toStdString())
{}

PolarSyncCancelled::PolarSyncCancelled()
    : std::runtime_error("the Polar sync was cancelled")
{}

// The pointer must hold an exception, as rethrowing a null one is undefined. A cancel or a
// PolarFetchFailure has no handler of its own and gets the general text.
QString polarUserFriendlyErrorMessage(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const backend_error::ApiError &apiError) {
        return internal::polarFriendlyText(apiError.errorCode);
    } catch (const PolarFormatError &) {
        return QStringLiteral(
            "Received unexpected data format from Polar. Please try again later.");
    } catch (const PolarRequestError &request) {
        return requestErrorText(request.error);
    } catch (...) {
        return QStringLiteral("Failed to sync Polar data. Please try again later.");
    }
}

} // namespace tavrolo::polar_integration
