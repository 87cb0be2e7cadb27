#include "features/training/data/samples_written_behind.h"

#include "data/samplestore/duckdb_service.h"
#include "data/samplestore/training/training_samples_writer.h"

#include <utility>

namespace tavrolo::training {

namespace {

/// Owns everything it uses: the save that started it may be gone by the time it ends.
QCoro::Task<StagedSamples> stageSamples(std::shared_ptr<samplestore::AbstractDuckDbService> store,
                                        samplestore::EncodedSessionSamples samples)
{
    StagedSamples staged;
    try {
        // The sample store's commit listener clears the query cache built on the old rows.
        co_await samplestore::saveEncodedSessionSamplesToDuckDB(
            std::move(store), std::move(samples), samplestore::TrainingSampleWrite::Staged);
    } catch (...) {
        staged.failure = std::current_exception();
    }
    co_return staged;
}

} // namespace

QCoro::Task<void>
SamplesWrittenBehind::handOn(std::shared_ptr<samplestore::AbstractDuckDbService> store,
                             samplestore::EncodedSessionSamples samples)
{
    if (auto previous = std::exchange(m_last, std::nullopt)) {
        (void)co_await std::move(*previous);
    }
    // A write handed on meanwhile by another save goes on by itself.
    m_last.emplace(stageSamples(std::move(store), std::move(samples)));
}

std::optional<QCoro::Task<StagedSamples>> SamplesWrittenBehind::takeLast()
{
    return std::exchange(m_last, std::nullopt);
}

} // namespace tavrolo::training
