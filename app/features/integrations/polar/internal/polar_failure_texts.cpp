/*
 * Turns failed Polar backend answers into a text for the user and a JSON detail for the log, both
 * drawn from what backend_error::parseApiError reads out of the response.
 */
#include "features/integrations/polar/internal/polar_failure_texts.h"

#include "features/integrations/polar/polar_backend.h"
#include "features/integrations/polar/polar_errors.h"
#include "features/training/backend_error/api_error.h"
#include "logging/log_manager.h"

namespace tavrolo::polar_integration::internal {

QString polarFriendlyText(const QString &errorCode)
{
    return backend_error::getUserFriendlyMessage(errorCode, QString::fromUtf16(kPolarDisplayName));
}

QString apiErrorDetail(const std::optional<http::HttpResponse> &response)
{
    return QString::fromStdString(backend_error::parseApiError(response).toJson().dump());
}

// The two audiences get different parts of one parsed error: the log receives all of its JSON, the
// user only the message chosen by its errorCode.
QString loggedFetchFailureText(const PolarRequestError &failure, const QString &logText)
{
    // Parsed once: a body that does not read as an error is warned about when parsed.
    const backend_error::ApiError parsed = backend_error::parseApiError(failure.error.response);
    logging::getLogger().error(logText, QString::fromStdString(parsed.toJson().dump()));
    return polarFriendlyText(parsed.errorCode);
}

} // namespace tavrolo::polar_integration::internal
