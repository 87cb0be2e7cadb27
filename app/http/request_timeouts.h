#pragma once

#include "http/http_types.h"

#include <chrono>

namespace tavrolo::http {

/// A request's own send and receive timeouts, in place of the client's; they travel in the
/// request's extra values.
namespace extra {
inline constexpr char sendTimeoutMs[] = "send_timeout_ms";
inline constexpr char receiveTimeoutMs[] = "receive_timeout_ms";
} // namespace extra

inline void setRequestTimeouts(HttpRequest &request,
                               std::chrono::milliseconds send,
                               std::chrono::milliseconds receive)
{
    request.extra.insert(QLatin1String(extra::sendTimeoutMs), qint64(send.count()));
    request.extra.insert(QLatin1String(extra::receiveTimeoutMs), qint64(receive.count()));
}

/// The request's timeout under key, else fallback.
[[nodiscard]] inline std::chrono::milliseconds
requestTimeout(const HttpRequest &request, const char *key, std::chrono::milliseconds fallback)
{
    const QVariant value = request.extra.value(QLatin1String(key));
    bool ok = false;
    const qint64 ms = value.toLongLong(&ok);
    return ok && ms > 0 ? std::chrono::milliseconds(ms) : fallback;
}

} // namespace tavrolo::http
