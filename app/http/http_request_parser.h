#pragma once

#include "http/http_server_types.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace tavrolo::http {

/// Why the parser refused a request: the status to answer with and a message for the client.
struct HttpParseRefusal
{
    int status = 400;
    QString message;
};

/// Reads HTTP/1.1 requests from bytes as they arrive, one at a time. Bodies come only with
/// Content-Length; every limit is checked before the bytes it guards are buffered.
class HttpRequestParser final
{
public:
    enum class State { NeedMore, Complete, Refused };

    explicit HttpRequestParser(HttpServerLimits limits = {});

    /// Appends the bytes and reads as far as they go. After Complete, takeRequest() hands the
    /// request out and the parser goes on with the bytes that followed it. While a request waits
    /// to be taken nothing is appended (the caller keeps further bytes where they are), so the
    /// parser never holds more than one request and the last bytes given to it.
    State feed(QByteArrayView bytes);

    [[nodiscard]] State state() const { return m_state; }

    [[nodiscard]] const HttpParseRefusal &refusal() const { return m_refusal; }

    /// The complete request; the parser then reads any bytes already buffered after it.
    HttpServerRequest takeRequest();

    /// Whether bytes of a next request are buffered or under way.
    [[nodiscard]] bool hasPartialRequest() const
    {
        return !m_buffer.isEmpty() || m_stage != Stage::RequestLine;
    }

    /// The body length the headers announced, while the body is still arriving; none before
    /// the headers are whole and once the request is.
    [[nodiscard]] std::optional<qsizetype> awaitedBodyBytes() const
    {
        if (m_state != State::NeedMore || m_stage != Stage::Body)
            return std::nullopt;
        return m_bodyLength;
    }

    /// The bytes held: the request under way and what followed it.
    [[nodiscard]] qsizetype bufferedBytes() const { return m_buffer.size(); }

private:
    enum class Stage { RequestLine, Headers, Body };

    State advance();
    State refuse(int status, const QString &message);
    bool readRequestLine(QByteArrayView line);
    bool readHeaderLine(QByteArrayView line);
    State headersDone();

    HttpServerLimits m_limits;
    QByteArray m_buffer;
    Stage m_stage = Stage::RequestLine;
    State m_state = State::NeedMore;
    HttpParseRefusal m_refusal;
    HttpServerRequest m_request;
    std::size_t m_headerBytes = 0;
    int m_headerLines = 0;
    qsizetype m_bodyLength = 0;
};

} // namespace tavrolo::http
