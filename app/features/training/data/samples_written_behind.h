#pragma once

#include "data/samplestore/training/session_samples_encoding.h"

#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>

namespace tavrolo::samplestore {
class AbstractDuckDbService;
}

namespace tavrolo::training {

/// Sample rows staged while the save does the rest of its work (its metric steps, the reads of
/// its route match): the store's thread stages them meanwhile. Its jobs run in the order given,
/// so any later read or write of the store comes after them. One write at a time is on its way:
/// handing on the next waits for the last, which bounds the rows a run of saves (a sync) holds
/// in memory.
/// How a staged write ended: no failure once its rows are staged.
struct StagedSamples
{
    std::exception_ptr failure;
};

class SamplesWrittenBehind final
{
public:
    SamplesWrittenBehind() = default;
    SamplesWrittenBehind(const SamplesWrittenBehind &) = delete;
    SamplesWrittenBehind &operator=(const SamplesWrittenBehind &) = delete;
    /// The write on its way goes on by itself.
    ~SamplesWrittenBehind() = default;

    /// Waits for the write handed on before, then starts staging `samples` in `store`.
    QCoro::Task<void> handOn(std::shared_ptr<samplestore::AbstractDuckDbService> store,
                             samplestore::EncodedSessionSamples samples);

    /// The write handed on last, to wait for. None when it was taken already. As the store
    /// runs its jobs in order, it ends no earlier than any write handed on before it.
    [[nodiscard]] std::optional<QCoro::Task<StagedSamples>> takeLast();

private:
    std::optional<QCoro::Task<StagedSamples>> m_last;
};

} // namespace tavrolo::training
