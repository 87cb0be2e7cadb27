#pragma once

#include "features/integrations/integration_services.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"

#include <memory>
#include <utility>

namespace tavrolo::integrations::testing {

/// The sync progress of a test: its last-sync times in `preferences` (fresh in-memory ones by
/// default), its time the shared clock's, its services found in `registry`.
inline std::shared_ptr<SyncLoadingController>
inMemorySyncProgress(runtime::ServiceRegistry &registry,
                     std::shared_ptr<platform::PreferencesStore> preferences =
                         std::make_shared<platform::InMemoryPreferencesStore>())
{
    return std::make_shared<SyncLoadingController>(
        registry, SyncLoadingController::Options{.preferences = std::move(preferences), .now = {}});
}

} // namespace tavrolo::integrations::testing
