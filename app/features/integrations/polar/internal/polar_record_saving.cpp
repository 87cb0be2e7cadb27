#include "features/integrations/polar/internal/polar_record_saving.h"

#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <exception>

namespace tavrolo::polar_integration::internal {

QCoro::Task<PolarStepCount> storeEachRecord(PolarBackend polar,
                                            std::vector<Json> records,
                                            StoreRecord store,
                                            RecordSaving saving)
{
    PolarStepCount count;
    // Indexed: a range-for's iterators across a suspension trip g++ 12.
    for (std::size_t index = 0; index < records.size(); ++index) {
        polar.throwIfCancelled();
        std::exception_ptr failure;
        try {
            auto stored = store(records[index]);
            if (co_await std::move(stored))
                ++count.stored;
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            if (saving.failureEndsCancelledRun)
                polar.throwIfCancelled();
            ++count.skipped;
            logging::getLogger().error(saving.failureLog, runtime::errorMessage(failure));
        }
    }
    co_return count;
}

} // namespace tavrolo::polar_integration::internal
