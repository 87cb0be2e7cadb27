#pragma once

#include "data/duckdb/training/session_samples_encoding.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavrolo::samplestore {
class AbstractDuckDbService;
}

namespace tavrolo::training {

/// Sample rows whose save does not wait for them: the save returns once its relational rows
/// are stored, and the store's thread stages the samples meanwhile. Its jobs run in the order
/// given, so any later read or write of the store comes after them. One write at a time is on
/// its way: handing on the next waits for the last, which bounds the rows a run of saves (a
/// sync) holds in memory.
class SamplesWrittenBehind final
{
public:
    SamplesWrittenBehind() = default;
    SamplesWrittenBehind(const SamplesWrittenBehind &) = delete;
    SamplesWrittenBehind &operator=(const SamplesWrittenBehind &) = delete;
    /// The write on its way goes on by itself.
    ~SamplesWrittenBehind() = default;

    /// Waits for the write handed on before, then starts staging `samples` in `store`. A
    /// failure is logged as the failure of the session's sample write.
    QCoro::Task<void> handOn(std::shared_ptr<samplestore::AbstractDuckDbService> store,
                             samplestore::EncodedSessionSamples samples);

    /// The write handed on last, to wait for: true once its rows are staged, false when it
    /// failed. None when it was taken already. As the store runs its jobs in order, it ends no
    /// earlier than any write handed on before it.
    [[nodiscard]] std::optional<QCoro::Task<bool>> takeLast();

private:
    std::optional<QCoro::Task<bool>> m_last;
};

} // namespace tavrolo::training
