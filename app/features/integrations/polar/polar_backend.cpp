/*
 * Sends the Polar steps' requests and waits through one small value that carries the client, the
 * clock and the cancel token. The functions that suspend first copy the shared pointers they need,
 * then look at the token again after resuming, so a cancelled run ends by exception. The day
 * helpers read the same clock as the pauses, which lets a supplied clock steer both.
 */
#include "features/integrations/polar/polar_backend.h"

#include "data/database/tavrolo_database.h"
#include "data/samplestore/duckdb_service.h"
#include "features/integrations/polar/polar_errors.h"
#include "features/sleep/sleep_services.h"
#include "http/http_cancel_token.h"
#include "http/http_client.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"

namespace tavrolo::polar_integration {

PolarBackend PolarBackend::fromRegistry(runtime::ServiceRegistry &registry,
                                        std::shared_ptr<http::HttpCancelToken> cancel)
{
    return {.client = registry.find<http::HttpClient>(), .clock = {}, .cancel = std::move(cancel)};
}

common::DateTime PolarBackend::today() const
{
    const auto shared = clock ? clock : runtime::Clock::shared();
    return common::DateTime::fromQDateTime(shared->now()).toLocal().startOfDay();
}

common::DateTime PolarBackend::cutoffDay() const
{
    return today().subtract(std::chrono::hours(28 * 24)).startOfDay();
}

void PolarBackend::throwIfCancelled() const
{
    if (cancel && cancel->isCancelled())
        throw PolarSyncCancelled();
}

QCoro::Task<http::HttpResponse>
PolarBackend::get(QString path, std::vector<std::pair<QString, QString>> query) const
{
    // Stops before anything is sent when the run is already cancelled.
    throwIfCancelled();
    // Copies: the backend value may be gone when the request resumes.
    const auto sender = client;
    const auto token = cancel;
    http::HttpRequest request;
    request.path = std::move(path);
    request.query = std::move(query);
    request.cancelToken = token;
    auto sending = sender->send(std::move(request));
    const http::HttpResult result = co_await std::move(sending);
    // Checked before the result, so a request cut short by the token is reported as a cancel and
    // not as a PolarRequestError.
    if (token && token->isCancelled())
        throw PolarSyncCancelled();
    if (result.isFailure())
        throw PolarRequestError(*result.errorOrNull());
    co_return *result.dataOrNull();
}

QCoro::Task<void> PolarBackend::pause(std::chrono::milliseconds delay) const
{
    const auto shared = clock ? clock : runtime::Clock::shared();
    const auto token = cancel;
    auto waiting = shared->sleep(delay);
    co_await std::move(waiting);
    if (token && token->isCancelled())
        throw PolarSyncCancelled();
}

// The conversion to local time comes first and can change the day: 23:30 UTC on 4 March 2025 gives
// "2025-03-05" in a zone one hour ahead.
QString polarDayText(const common::DateTime &day)
{
    return day.toLocal().date().toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace tavrolo::polar_integration
