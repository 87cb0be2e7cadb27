/*
 * Runs the storing part of a Polar sync step and counts the results. storeFetchedRecords awaits
 * the fetch and passes its records to storeEachRecord, which awaits a StoreRecord for one record
 * at a time; storingWithDevices adapts a plain save to that type. Errors from single records are
 * absorbed into the count, while a cancel raised between records ends the step with an exception
 * and no count.
 */
#include "features/integrations/polar/internal/polar_record_saving.h"

#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <exception>

namespace tavrolo::polar_integration::internal {

StoreRecord
storingWithDevices(std::function<QCoro::Task<void>(Json record, integrations::DeviceService)> save,
                   integrations::DeviceService devices)
{
    return
        [save = std::move(save), devices = std::move(devices)](Json record) -> QCoro::Task<bool> {
            // The captures are read before the first suspension only.
            auto saving = save(std::move(record), devices);
            co_await std::move(saving);
            co_return true;
        };
}

QCoro::Task<PolarStepCount> storeEachRecord(PolarBackend polar,
                                            std::vector<Json> records,
                                            StoreRecord store,
                                            RecordSaving saving)
{
    PolarStepCount count;
    // Indexed: a range-for's iterators across a suspension trip g++ 12.
    for (std::size_t index = 0; index < records.size(); ++index) {
        // Stands outside the try block, so a cancel leaves the loop instead of being counted as a
        // skipped record.
        polar.throwIfCancelled();
        std::exception_ptr failure;
        try {
            auto stored = store(records[index]);
            // False adds to neither number: results of true, true, false and a throw add 2 to
            // stored and 1 to skipped.
            if (co_await std::move(stored))
                ++count.stored;
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            // Comes before the count and the log, so a record that fails in a cancelled run is
            // neither counted nor logged here.
            if (saving.failureEndsCancelledRun)
                polar.throwIfCancelled();
            ++count.skipped;
            logging::getLogger().error(saving.failureLog, runtime::errorMessage(failure));
        }
    }
    co_return count;
}

QCoro::Task<PolarStepCount> storeFetchedRecords(PolarBackend polar,
                                                QCoro::Task<PolarFetch> fetching,
                                                QString fetchFailure,
                                                StoreRecord store,
                                                RecordSaving saving)
{
    const PolarFetch fetched = co_await std::move(fetching);
    if (fetched.isFailure()) {
        logging::getLogger().error(fetchFailure + *fetched.errorOrNull());
        co_return PolarStepCount{};
    }
    auto storing = storeEachRecord(
        std::move(polar), *fetched.dataOrNull(), std::move(store), std::move(saving));
    co_return co_await std::move(storing);
}

} // namespace tavrolo::polar_integration::internal
