#pragma once

#include "common/date_time.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace tavrolo::http {

/// Header name and text, in the order sent or received.
using LoggedHeaders = std::vector<std::pair<QString, QString>>;

/// One request of the backend client as the request log keeps it. Secrets are masked.
struct HttpRequestLog
{
    QString id;
    QString method;
    QString url;
    std::optional<int> statusCode;
    common::DateTime timestamp;
    std::optional<qint64> durationMs;
    LoggedHeaders requestHeaders;
    std::optional<LoggedHeaders> responseHeaders;
    std::optional<QString> errorMessage;

    /// A copy with the given values; absent ones keep the current value.
    [[nodiscard]] HttpRequestLog copyWith(std::optional<qint64> durationMs,
                                          std::optional<LoggedHeaders> responseHeaders,
                                          std::optional<int> statusCode,
                                          std::optional<QString> errorMessage) const;

    bool operator==(const HttpRequestLog &) const = default;
};

} // namespace tavrolo::http
