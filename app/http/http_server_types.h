#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace tavrolo::http {

/// The hard limits of the local HTTP server: beyond them a request is refused before more of it
/// is read, so no client can make the server buffer without bound or hold a place for ever.
struct HttpServerLimits
{
    std::size_t maxRequestLineBytes = 8 * 1024;
    std::size_t maxHeaderBytes = 32 * 1024;
    int maxHeaderLines = 100;
    std::size_t maxBodyBytes = std::size_t{1} << 20;
    /// Silence that closes a connection: nothing read while it waits for a request, nothing
    /// written while an answer goes out.
    std::chrono::milliseconds idleTimeout{15'000};
    /// A request's line and headers must be whole this long after it began (the connection's
    /// opening for its first request, the first byte for a later one), whatever the byte rate.
    std::chrono::milliseconds headerArrivalLimit{10'000};
    /// The slowest body accepted: after the headers its bytes get headerArrivalLimit plus its
    /// length at this rate.
    std::size_t minBodyBytesPerSecond = 64 * 1024;
    /// Read from a socket at a time; beyond one request no more than this is held.
    qint64 readChunkBytes = 64 * 1024;
    int maxConnections = 16;
};

/// Header names as received; lookups ignore letter case.
using HttpHeaderList = std::vector<std::pair<QByteArray, QByteArray>>;

/// One request as the parser read it.
struct HttpServerRequest
{
    QByteArray method;
    /// The request target as sent: path and query, still percent-encoded.
    QByteArray target;
    QByteArray version;
    HttpHeaderList headers;
    QByteArray body;

    /// The first header of that name (letter case ignored), or none.
    [[nodiscard]] std::optional<QByteArray> header(QByteArrayView name) const;
    /// The decoded path of the target, without its query.
    [[nodiscard]] QString path() const;
    /// The raw query of the target (after "?"), empty without one.
    [[nodiscard]] QByteArray query() const;
    /// Whether the client asked to keep the connection open (HTTP/1.1 unless "close").
    [[nodiscard]] bool keepsAlive() const;
};

/// One answer; headers are written in their order, a later set replacing an earlier one.
struct HttpServerResponse
{
    int status = 200;
    HttpHeaderList headers;
    QByteArray body;

    /// Replaces a header of that name (letter case ignored) or appends it.
    void setHeader(const QByteArray &name, const QByteArray &value);
    [[nodiscard]] std::optional<QByteArray> header(QByteArrayView name) const;
};

/// The reason phrase of a status: "OK", "Not Found", ...; an unnamed status gets its class's.
[[nodiscard]] QByteArray reasonPhrase(int status);

/// The bytes of a response on the wire, with its Content-Length and Connection headers.
[[nodiscard]] QByteArray
serializeResponse(const HttpServerResponse &response, bool keepAlive, bool omitBody = false);

} // namespace tavrolo::http
