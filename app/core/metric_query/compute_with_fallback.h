#pragma once

#include "logging/log_manager.h"
#include "runtime/tasks.h"
#include "runtime/worker_pool.h"

#include <QString>
#include <QUnhandledException>
#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>
#include <type_traits>

namespace tavrolo::metric_query {

/// Runs fn(input) on a background worker when offload is set and a pool exists, otherwise on
/// the calling thread. When the worker fails (fn threw there, or the pool could not run it)
/// the failure is logged and fn runs again on the calling thread, where an error reaches the
/// caller. fn must be a plain function or a non-capturing callable: only the copied input
/// crosses to the worker.
template<typename Input, typename Fn>
QCoro::Task<std::invoke_result_t<Fn, Input>>
computeWithFallback(runtime::WorkerPool *pool, QString label, Input input, Fn fn, bool offload)
{
    using Result = std::invoke_result_t<Fn, Input>;
    if (!offload || !pool)
        co_return fn(std::move(input));
    std::optional<Result> result;
    std::exception_ptr failure;
    try {
        result.emplace(co_await pool->run(fn, input));
    } catch (const QUnhandledException &unhandled) {
        // The pool wraps what the function threw; the original says what went wrong.
        failure = unhandled.exception() ? unhandled.exception() : std::current_exception();
    } catch (...) {
        failure = std::current_exception();
    }
    if (result)
        co_return std::move(*result);
    const runtime::ErrorDescription error = runtime::describeError(failure);
    logging::getLogger().warning(QStringLiteral("Isolate offload failed for ") + label
                                     + QStringLiteral(", falling back to sync path"),
                                 error.type + QStringLiteral(": ") + error.message,
                                 QString());
    co_return fn(std::move(input));
}

} // namespace tavrolo::metric_query
