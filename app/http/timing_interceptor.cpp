/*
 * Prints a short report for each HTTP answer or error through a replaceable line sink. onRequest
 * stamps the start time into the request's extra values, and the request inside the response or
 * error brings it back for printDuration. Header values and URLs are masked first, and an error is
 * passed on after it has been printed.
 */
#include "http/timing_interceptor.h"

#include "http/redaction.h"
#include "runtime/clock.h"

#include <cstdio>

namespace tavrolo::http {

TimingInterceptor::TimingInterceptor(Sink sink,
                                     std::shared_ptr<runtime::Clock> clock,
                                     bool printResponseBodies)
    : m_sink(std::move(sink))
    , m_clock(clock ? std::move(clock) : runtime::Clock::shared())
    , m_printResponseBodies(printResponseBodies)
{
    // After this m_sink is never empty, so the other methods call it unchecked.
    if (!m_sink) {
        m_sink = [](const QString &line) {
            std::fputs(line.toUtf8().append('\n').constData(), stdout);
        };
    }
}

QCoro::Task<void> TimingInterceptor::onRequest(HttpRequest &request)
{
    // RequestLogInterceptor uses the same key; if both handle one request, the later stamp is the
    // one both read.
    request.extra.insert(QLatin1String(extra::startTime), m_clock->now().toMSecsSinceEpoch());
    co_return;
}

void TimingInterceptor::printDuration(const HttpRequest &request) const
{
    const QVariant start = request.extra.value(QLatin1String(extra::startTime));
    // A request that was never stamped gets no duration line.
    if (!start.isValid())
        return;
    const qint64 duration = m_clock->now().toMSecsSinceEpoch() - start.toLongLong();
    m_sink(QStringLiteral("duration: %1ms").arg(duration));
}

QCoro::Task<void> TimingInterceptor::onResponse(HttpResponse &response)
{
    m_sink(QStringLiteral("*** Response ***"));
    m_sink(QStringLiteral("uri: ") + loggableUrl(response.request.url));
    m_sink(QStringLiteral("statusCode: %1").arg(response.statusCode));
    printDuration(response.request);
    m_sink(QStringLiteral("headers:"));
    for (const auto &[name, value] : response.headers.merged())
        m_sink(QStringLiteral(" ") + QString::fromUtf8(name) + QStringLiteral(": ")
               + loggableHeaderValue(name, value));
    co_return;
}

QCoro::Task<HttpResult> TimingInterceptor::onError(HttpError error)
{
    m_sink(QStringLiteral("*** Error Response ***"));
    m_sink(QStringLiteral("uri: ") + loggableUrl(error.request.url));
    printDuration(error.request);
    m_sink(QStringLiteral("error: ") + error.message);
    // A failure before any answer arrived has no response, hence no status or body to print.
    if (error.response) {
        m_sink(QStringLiteral("statusCode: %1").arg(error.response->statusCode));
        if (m_printResponseBodies)
            m_sink(QStringLiteral("responseBody: ") + QString::fromUtf8(error.response->rawBody));
    }
    // The move comes last, since the lines above still read the error.
    co_return common::Failure{std::move(error)};
}

} // namespace tavrolo::http
