#pragma once

#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace tavrolo::storage {

namespace detail {
/// Runs the sample store's write; its failure is logged, never thrown.
inline QCoro::Task<void> writeSamplesLoggingFailure(QString label,
                                                    std::function<QCoro::Task<void>()> writeSamples)
{
    std::exception_ptr samplesError;
    try {
        co_await writeSamples();
    } catch (...) {
        samplesError = std::current_exception();
    }
    if (samplesError) {
        logging::getLogger().warning(
            label
                + QStringLiteral(
                    ": DuckDB sample save failed, metadata saved, graphs may be empty for "
                    "this session"),
            runtime::describeError(samplesError).message);
    }
}
} // namespace detail

/// Stores a record in two places: first the relational row (whose error reaches the caller and
/// skips the second write), then its series in the sample store (whose error is only logged,
/// leaving the row without series). Completes with the relational write's value.
template<typename T>
QCoro::Task<T> dualWrite(QString label,
                         std::function<QCoro::Task<T>()> writeRelational,
                         std::function<QCoro::Task<void>()> writeSamples)
{
    if constexpr (std::is_void_v<T>) {
        co_await writeRelational();
        co_await detail::writeSamplesLoggingFailure(std::move(label), std::move(writeSamples));
    } else {
        T value = co_await writeRelational();
        co_await detail::writeSamplesLoggingFailure(std::move(label), std::move(writeSamples));
        co_return value;
    }
}

} // namespace tavrolo::storage
