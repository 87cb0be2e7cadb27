#pragma once

#include "http/http_server_types.h"
#include "http_api/listing_cache.h"
#include "http_api/login_guard.h"
#include "runtime/runtime_fwd.h"

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

namespace tavrolo::http_api {

/// Basic authentication of the local API: both texts compared in constant time.
struct BasicAuthConfig
{
    bool enabled = true;
    QString username;
    QString password;

    /// Both fields are always compared, as digests, so the time taken tells nothing.
    [[nodiscard]] bool isValidCredentials(const QString &user, const QString &password) const;
};

/// What every layer and handler of one running server shares.
struct ApiContext
{
    runtime::ServiceRegistry *registry = nullptr;
    /// The bound port: the only one a Host or Origin header may name.
    int port = 0;
    std::optional<BasicAuthConfig> auth;
    /// Times the delays of wrong logins and the minutes of the refusal log.
    std::shared_ptr<runtime::Clock> clock{};
    std::shared_ptr<LoginThrottle> throttle{};
    std::shared_ptr<RefusalLog> refusals{};
    /// The listing routes' last answers, each good while the database's data is unchanged.
    std::shared_ptr<ListingCache> listings{};
};

using ApiContextPtr = std::shared_ptr<const ApiContext>;

/// One request in the pipeline; a POST's body is parsed once by the JSON layer.
struct ApiRequest
{
    http::HttpServerRequest http;
    std::optional<nlohmann::ordered_json> json;

    [[nodiscard]] QString path() const { return http.path(); }

    [[nodiscard]] const QByteArray &method() const { return http.method; }

    /// The URL as received: scheme, the Host header and the target.
    [[nodiscard]] QString url() const;
};

/// An answer with "content-type" set to "application/json".
[[nodiscard]] http::HttpServerResponse jsonResponse(int status, QByteArray body);

} // namespace tavrolo::http_api
