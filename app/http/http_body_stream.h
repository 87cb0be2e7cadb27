#pragma once

#include "http/http_types.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <stdexcept>

namespace tavrolo::http {

namespace internal {
struct PendingReply;
}

/// One step of a streamed body: the next bytes, its end, or the failure that broke it off.
struct HttpBodyPiece
{
    QByteArray bytes;
    bool ended = false;
    std::optional<HttpError> error;

    static HttpBodyPiece of(QByteArray bytes) { return {std::move(bytes), false, std::nullopt}; }

    static HttpBodyPiece end() { return {QByteArray(), true, std::nullopt}; }

    static HttpBodyPiece failure(HttpError error)
    {
        return {QByteArray(), false, std::move(error)};
    }
};

/// The body of a streamed response, handed on piece by piece as the network delivers it; none
/// of it is kept. Dropping the stream stops the transfer.
class HttpBodyStream final
{
public:
    explicit HttpBodyStream(std::shared_ptr<internal::PendingReply> reply);
    /// A body that arrived whole (an interceptor's answer in place of a failed one).
    static std::shared_ptr<HttpBodyStream> ofBytes(QByteArray bytes);
    ~HttpBodyStream();
    HttpBodyStream(const HttpBodyStream &) = delete;
    HttpBodyStream &operator=(const HttpBodyStream &) = delete;

    /// Waits for the next piece. A stream that ended or failed keeps saying so.
    static QCoro::Task<HttpBodyPiece> next(std::shared_ptr<HttpBodyStream> stream);

private:
    std::shared_ptr<internal::PendingReply> m_reply;
    QByteArray m_whole;
};

/// A response whose head has arrived (status and headers accepted, interceptors run) and whose
/// body streams in.
struct HttpStreamedResponse
{
    HttpResponse head;
    std::shared_ptr<HttpBodyStream> body;
};

using HttpStreamedResult = common::Result<HttpStreamedResponse, HttpError>;

/// A client failure as an exception, for callers that pass errors on as exception objects.
class HttpException final : public std::runtime_error
{
public:
    explicit HttpException(HttpError error)
        : std::runtime_error(error.message.toStdString())
        , m_error(std::move(error))
    {}

    [[nodiscard]] const HttpError &error() const { return m_error; }

private:
    HttpError m_error;
};

} // namespace tavrolo::http
