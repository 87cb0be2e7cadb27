#pragma once

#include "runtime/service_registry.h"

#include <memory>

namespace tavrolo::sign_in::internal {

/// Registers a form's controller while the form is shown: replaces an earlier one, and removes
/// it again only while it is still the registered one.
template<typename T>
class ScopedRegistration final
{
public:
    explicit ScopedRegistration(std::shared_ptr<T> service)
        : m_service(std::move(service))
    {
        auto &registry = runtime::ServiceRegistry::instance();
        registry.remove<T>();
        registry.put<T>(m_service);
    }

    ~ScopedRegistration()
    {
        auto &registry = runtime::ServiceRegistry::instance();
        if (registry.tryFind<T>() == m_service)
            registry.remove<T>();
    }

    ScopedRegistration(const ScopedRegistration &) = delete;
    ScopedRegistration &operator=(const ScopedRegistration &) = delete;

private:
    std::shared_ptr<T> m_service;
};

} // namespace tavrolo::sign_in::internal
