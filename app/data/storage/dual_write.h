#pragma once

#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <type_traits>

namespace tavrolo::storage {

namespace detail {
inline void logSampleWriteFailure(const QString &label, const std::exception_ptr &error)
{
    logging::getLogger().warning(
        label
            + QStringLiteral(": DuckDB sample save failed, metadata saved, graphs may be empty for "
                             "this session"),
        runtime::describeError(error).message);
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
    std::exception_ptr samplesError;
    if constexpr (std::is_void_v<T>) {
        co_await writeRelational();
        try {
            co_await writeSamples();
        } catch (...) {
            samplesError = std::current_exception();
        }
        if (samplesError) {
            detail::logSampleWriteFailure(label, samplesError);
        }
    } else {
        T value = co_await writeRelational();
        try {
            co_await writeSamples();
        } catch (...) {
            samplesError = std::current_exception();
        }
        if (samplesError) {
            detail::logSampleWriteFailure(label, samplesError);
        }
        co_return value;
    }
}

} // namespace tavrolo::storage
