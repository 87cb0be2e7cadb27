#pragma once

#include "runtime/service_registry.h"

#include <QString>

#include <memory>

namespace tavrolo::custom_metrics::internal {

/// The instance registered under "local-only", else the untagged one, else none.
template<typename T>
std::shared_ptr<T> preferringLocalOnly(runtime::ServiceRegistry &registry)
{
    const QString localOnly = QStringLiteral("local-only");
    if (registry.isRegistered<T>(localOnly))
        return registry.tryFind<T>(localOnly);
    return registry.tryFind<T>();
}

} // namespace tavrolo::custom_metrics::internal
