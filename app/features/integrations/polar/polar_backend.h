#pragma once

#include "common/date_time.h"
#include "data/database/database_fwd.h"
#include "features/sleep/sleep_services.h"
#include "http/http_types.h"
#include "runtime/runtime_fwd.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <utility>
#include <vector>

namespace tavrolo::http {
class HttpClient;
class HttpCancelToken;
} // namespace tavrolo::http

namespace tavrolo::samplestore {
class AbstractDuckDbService;
}

namespace tavrolo::polar_integration {

using Json = nlohmann::ordered_json;

/// What the Polar steps reach the backend's Polar proxy with: the signed-in backend client,
/// the clock of the pauses between requests and of "today", and the run's cancel token.
struct PolarBackend
{
    std::shared_ptr<http::HttpClient> client;
    /// Null: the shared clock.
    std::shared_ptr<runtime::Clock> clock = {};
    std::shared_ptr<http::HttpCancelToken> cancel = {};

    /// The registry's backend client (required) with the shared clock.
    [[nodiscard]] static PolarBackend
    fromRegistry(runtime::ServiceRegistry &registry,
                 std::shared_ptr<http::HttpCancelToken> cancel = {});

    /// The local midnight of the clock's today.
    [[nodiscard]] common::DateTime today() const;
    /// The local midnight 28 days before today: the oldest day of the recent window.
    [[nodiscard]] common::DateTime cutoffDay() const;

    /// GETs the path (with the query) and completes with the answer the client accepted,
    /// whatever its status. Throws PolarRequestError when the request failed and
    /// PolarSyncCancelled once the token is cancelled.
    QCoro::Task<http::HttpResponse> get(QString path,
                                        std::vector<std::pair<QString, QString>> query = {}) const;

    /// Waits on the clock; throws PolarSyncCancelled when the token is cancelled after it.
    QCoro::Task<void> pause(std::chrono::milliseconds delay) const;

    /// Throws PolarSyncCancelled once the token is cancelled; a null token never is.
    void throwIfCancelled() const;
};

/// Where the Polar saves write; without a sample store a night's series are checked but not
/// kept, with a warning.
using PolarStores = sleep::NightStores;

/// The name the user's texts give the service.
inline constexpr char16_t kPolarDisplayName[] = u"Polar";

/// "yyyy-MM-dd" of a date's local calendar day.
[[nodiscard]] QString polarDayText(const common::DateTime &day);

} // namespace tavrolo::polar_integration
