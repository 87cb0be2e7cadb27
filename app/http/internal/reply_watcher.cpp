/*
 * Watches one network reply through its signals and aborts it when it falls silent or delivers too
 * much. Each sign of progress picks a phase and restarts a single timer with that phase's limit,
 * so the limits measure silence and not the length of the whole transfer. When a limit is broken,
 * the cause is recorded first and the abort is queued after it, so whoever sees the reply fail can
 * ask the watcher why. Once a cause is recorded, no timer is started again.
 */
#include "http/internal/reply_watcher.h"

#include "runtime/clock.h"

#include <QNetworkReply>

namespace tavrolo::http::internal {

HttpErrorKind transportErrorKind(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::OperationCanceledError:
        return HttpErrorKind::Cancelled;
    case QNetworkReply::SslHandshakeFailedError:
        return HttpErrorKind::BadCertificate;
    default:
        return HttpErrorKind::ConnectionError;
    }
}

ReplyWatcher::ReplyWatcher(QNetworkReply *reply,
                           std::shared_ptr<runtime::Clock> clock,
                           ReplyLimits limits,
                           bool hasBody)
    : m_reply(reply)
    , m_clock(std::move(clock))
    , m_limits(limits)
    , m_hasBody(hasBody)
    , m_isEncrypted(reply->url().scheme() == QLatin1String("https"))
{
    connect(reply, &QNetworkReply::requestSent, this, [this]() { arm(Phase::Receiving); });
    connect(reply, &QNetworkReply::encrypted, this, [this]() {
        arm(m_hasBody ? Phase::Sending : Phase::Receiving);
    });
    connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64 total) {
        // A report with nothing sent is no progress, so it must not end the connecting phase or
        // restart its timer.
        if (sent <= 0)
            return;
        // With 400 of 1000 bytes sent the phase stays Sending; at 1000 of 1000 the wait for the
        // answer begins. An unknown total, given as -1, stays Sending.
        arm(total > 0 && sent >= total ? Phase::Receiving : Phase::Sending);
    });
    connect(reply, &QNetworkReply::metaDataChanged, this, [this]() { arm(Phase::Receiving); });
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
        // A body of exactly maxBytes is still accepted.
        if (received > m_limits.maxBytes) {
            abortFor(
                HttpErrorKind::Other,
                QStringLiteral("Response body is larger than %1 bytes").arg(m_limits.maxBytes));
            return;
        }
        arm(Phase::Receiving);
    });
    // A timer left running past the end could record a time-out for a reply that had completed.
    connect(reply, &QNetworkReply::finished, this, [this]() {
        m_clock->cancelTimer(m_timer);
        m_timer = 0;
    });
    arm(Phase::Connecting);
}

ReplyWatcher::~ReplyWatcher()
{
    if (m_timer != 0)
        m_clock->cancelTimer(m_timer);
}

void ReplyWatcher::arm(Phase phase)
{
    // The first cause stands, and signals that arrive before the queued abort runs must not start
    // a new timer.
    if (m_abortKind)
        return;
    if (m_timer != 0)
        m_clock->cancelTimer(m_timer);
    // The phase is corrected before the limit is chosen, so the delay, the error kind and the
    // message all belong to the same phase.
    if (phase == Phase::Sending && !m_hasBody)
        phase = Phase::Receiving;
    const auto [delay, kind, what] =
        [&]() -> std::tuple<std::chrono::milliseconds, HttpErrorKind, QString> {
        switch (phase) {
        case Phase::Connecting:
            return {
                m_limits.connect, HttpErrorKind::ConnectionTimeout, QStringLiteral("connecting")};
        case Phase::Sending:
            return {
                m_limits.send, HttpErrorKind::SendTimeout, QStringLiteral("sending the request")};
        case Phase::Receiving:
            break;
        }
        return {m_limits.receive,
                HttpErrorKind::ReceiveTimeout,
                QStringLiteral("receiving the response")};
    }();
    // The guarded pointer covers a callback that runs after the watcher was destroyed.
    QPointer<ReplyWatcher> self(this);
    m_timer = m_clock->startTimer(delay, [self, phase, kind, what, delay]() {
        if (!self)
            return;
        // This timer has fired, so its id is cleared before arm() could try to cancel it.
        self->m_timer = 0;
        // Without TLS, Qt gives no sign that the connection stands before the first answer
        // bytes (or upload progress), so a quiet plain connection may simply be waiting for
        // the server: give it the receive time-out instead of calling it a failed connect.
        if (phase == Phase::Connecting && !self->m_isEncrypted) {
            self->arm(self->m_hasBody ? Phase::Sending : Phase::Receiving);
            return;
        }
        self->abortFor(
            kind, QStringLiteral("Timed out after %1 ms while %2").arg(delay.count()).arg(what));
    });
}

void ReplyWatcher::abortFor(HttpErrorKind kind, const QString &message)
{
    if (m_abortKind || !m_reply)
        return;
    // Set at once, not with the queued abort: HttpBodyStream::next() treats a recorded kind as a
    // failure even while the reply still looks alive.
    m_abortKind = kind;
    m_abortMessage = message;
    // Queued: aborting finishes the reply, which resumes the awaiting call; that must not
    // happen inside a timer or progress callback that is still running.
    QMetaObject::invokeMethod(m_reply, &QNetworkReply::abort, Qt::QueuedConnection);
}

} // namespace tavrolo::http::internal
