#pragma once

#include "runtime/service_registry.h"

#include <memory>

namespace tavrolo::runtime {

/// The registry's service of type T, registered default-made first when there is none: the form
/// of a service whose slots several owners fill, each its own.
template<typename T>
T &ownedSlots(ServiceRegistry &registry)
{
    if (!registry.isRegistered<T>())
        registry.put(std::make_shared<T>());
    return *registry.find<T>();
}

/// A copy of the registry's service of type T, or a default-made one when there is none.
template<typename T>
T ownedSlotsOrEmpty(ServiceRegistry &registry)
{
    const auto registered = registry.tryFind<T>();
    return registered ? *registered : T{};
}

} // namespace tavrolo::runtime
