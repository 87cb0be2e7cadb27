/*
 * Owns a network reply during its transfer and hands its body out piece by piece to a coroutine. A
 * reader asks the stream for the next piece; the stream looks at the reply's state and, if there
 * is nothing to give yet, sleeps until one of the reply's signals wakes it and then looks again.
 * Failures are worded in one place, which prefers the watcher's reason to the reply's own error. A
 * stream may also hold bytes already in memory, with no reply behind it.
 */
#include "http/internal/pending_reply.h"

#include "http/http_body_stream.h"
#include "runtime/one_shot.h"

namespace tavrolo::http::internal {

PendingReply::PendingReply(QNetworkReply *networkReply,
                           std::unique_ptr<ReplyWatcher> replyWatcher,
                           HttpRequest sentRequest)
    : reply(networkReply)
    , watcher(std::move(replyWatcher))
    , request(std::move(sentRequest))
{}

PendingReply::~PendingReply()
{
    // The watcher goes first, so its timer and signal handlers are gone before abort() makes the
    // reply emit finished.
    watcher.reset();
    if (!reply)
        return;
    if (!reply->isFinished())
        reply->abort();
    // Deletion is deferred because this may run inside a slot called by the reply itself.
    reply->deleteLater();
}

HttpError PendingReply::transportError() const
{
    // Checked first: a time-out or an oversized body ends in abort(), which the reply reports as a
    // plain cancellation, hiding the real cause.
    if (watcher && watcher->abortKind())
        return HttpError{*watcher->abortKind(), watcher->abortMessage(), request, std::nullopt};
    if (!reply)
        return HttpError{HttpErrorKind::Cancelled,
                         QStringLiteral("The client was closed"),
                         request,
                         std::nullopt};
    return HttpError{
        transportErrorKind(reply->error()), reply->errorString(), request, std::nullopt};
}

QCoro::Task<void> replyActivity(QPointer<QNetworkReply> reply)
{
    // A finished reply will not signal again, so waiting on it would never end.
    if (!reply || reply->isFinished())
        co_return;
    auto shot = std::make_shared<runtime::OneShot<bool>>();
    // The callbacks hold only a weak pointer, so the connections do not keep the shot alive once
    // the waiting coroutine is gone.
    const std::weak_ptr<runtime::OneShot<bool>> weak = shot;
    const auto wake = [weak]() {
        if (const auto target = weak.lock())
            target->set(true);
    };
    const QMetaObject::Connection connections[] = {
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, wake),
        QObject::connect(reply, &QNetworkReply::readyRead, reply, wake),
        QObject::connect(reply, &QNetworkReply::finished, reply, wake),
        QObject::connect(reply, &QObject::destroyed, wake),
    };
    // next() may wait many times on one reply; dropping the connections each time keeps them from
    // piling up.
    shot->onSettled([connections]() {
        for (const auto &connection : connections)
            QObject::disconnect(connection);
    });
    co_await runtime::OneShot<bool>::wait(shot);
}

} // namespace tavrolo::http::internal

namespace tavrolo::http {

HttpBodyStream::HttpBodyStream(std::shared_ptr<internal::PendingReply> reply)
    : m_reply(std::move(reply))
{}

std::shared_ptr<HttpBodyStream> HttpBodyStream::ofBytes(QByteArray bytes)
{
    auto stream = std::make_shared<HttpBodyStream>(nullptr);
    stream->m_whole = std::move(bytes);
    return stream;
}

HttpBodyStream::~HttpBodyStream() = default;

QCoro::Task<HttpBodyPiece> HttpBodyStream::next(std::shared_ptr<HttpBodyStream> stream)
{
    if (!stream->m_reply) {
        if (stream->m_whole.isEmpty())
            co_return HttpBodyPiece::end();
        // The first call takes all the bytes and leaves the member empty, so the following call
        // reports the end.
        co_return HttpBodyPiece::of(std::exchange(stream->m_whole, QByteArray()));
    }
    const std::shared_ptr<internal::PendingReply> pending = stream->m_reply;
    for (;;) {
        QNetworkReply *reply = pending->reply;
        // A broken transfer is reported before any bytes still buffered, which are then not
        // delivered.
        const bool broken = !reply || (pending->watcher && pending->watcher->abortKind())
                            || (reply->isFinished() && reply->error() != QNetworkReply::NoError);
        if (broken)
            co_return HttpBodyPiece::failure(pending->transportError());
        // Bytes come before the check for the end, since a finished reply can still hold unread
        // data.
        if (reply->bytesAvailable() > 0)
            co_return HttpBodyPiece::of(reply->readAll());
        if (reply->isFinished())
            co_return HttpBodyPiece::end();
        co_await internal::replyActivity(pending->reply);
    }
}

} // namespace tavrolo::http
