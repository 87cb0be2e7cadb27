#pragma once

#include "runtime/service_registry.h"

#include <memory>

namespace tavrolo::sign_in::internal {

/// Registers a form's controller in the registry the form was opened with while the form is
/// shown: replaces an earlier one, and removes it again only while it is still the registered
/// one. The registry outlives the form.
template<typename T>
class ScopedRegistration final
{
public:
    ScopedRegistration(runtime::ServiceRegistry &registry, std::shared_ptr<T> service)
        : m_registry(registry)
        , m_service(std::move(service))
    {
        m_registry.remove<T>();
        m_registry.put<T>(m_service);
    }

    ~ScopedRegistration()
    {
        if (m_registry.tryFind<T>() == m_service)
            m_registry.remove<T>();
    }

    ScopedRegistration(const ScopedRegistration &) = delete;
    ScopedRegistration &operator=(const ScopedRegistration &) = delete;

private:
    runtime::ServiceRegistry &m_registry;
    std::shared_ptr<T> m_service;
};

} // namespace tavrolo::sign_in::internal
