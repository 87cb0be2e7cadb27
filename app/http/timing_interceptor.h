#pragma once

#include "http/http_interceptor.h"
#include "runtime/runtime_fwd.h"

#include <functional>
#include <memory>

namespace tavrolo::http {

/// Stamps each request with its start time and prints each answer and error with its
/// duration to the console (not to the log file). Secrets are masked; response bodies are
/// printed only when asked for (debug builds).
class TimingInterceptor final : public HttpInterceptor
{
public:
    using Sink = std::function<void(const QString &line)>;

    /// Null sink: standard output. Null clock: the shared clock.
    explicit TimingInterceptor(Sink sink = {},
                               std::shared_ptr<runtime::Clock> clock = {},
                               bool printResponseBodies = defaultPrintResponseBodies());

    QCoro::Task<void> onRequest(HttpRequest &request) override;
    QCoro::Task<void> onResponse(HttpResponse &response) override;
    QCoro::Task<HttpResult> onError(HttpError error) override;

    static constexpr bool defaultPrintResponseBodies()
    {
#ifdef NDEBUG
        return false;
#else
        return true;
#endif
    }

private:
    void printDuration(const HttpRequest &request) const;

    Sink m_sink;
    std::shared_ptr<runtime::Clock> m_clock;
    bool m_printResponseBodies;
};

} // namespace tavrolo::http
