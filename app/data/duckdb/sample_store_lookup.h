#pragma once

#include <memory>

namespace tavrolo::runtime {
class ServiceRegistry;
}

namespace tavrolo::samplestore {

class AbstractDuckDbService;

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
