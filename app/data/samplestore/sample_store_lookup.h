#pragma once

#include "runtime/runtime_fwd.h"

#include <QString>

#include <exception>
#include <memory>

namespace tavrolo::samplestore {

class AbstractDuckDbService;

/// Why the store file did not open at start-up. Registered in the store's place, so that
/// writes that need the store fail naming it instead of leaving its part out.
struct SampleStoreFailure
{
    QString reason;
    QString path;
};

/// SampleStoreUnavailableError for the registered failure; null when none is registered.
[[nodiscard]] std::exception_ptr unavailableSampleStoreError(runtime::ServiceRegistry &registry);

/// The registered sample store, or null when none is registered. The store is optional at run
/// time: it is registered only when it opened.
[[nodiscard]] std::shared_ptr<AbstractDuckDbService>
registeredSampleStore(runtime::ServiceRegistry &registry);

/// The registered sample store when it is also open, else null.
[[nodiscard]] std::shared_ptr<AbstractDuckDbService>
openSampleStore(runtime::ServiceRegistry &registry);

/// Whether a store is given and open.
[[nodiscard]] bool isOpenSampleStore(const std::shared_ptr<AbstractDuckDbService> &service);

} // namespace tavrolo::samplestore
