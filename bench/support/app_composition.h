#pragma once

// The application's own start-up for benchmarks that stand for one of its roads: the stores,
// the worker pool, every registration of the start-up table and the notifiers (the athlete's
// settings among them), over the application folder in force, with preferences kept in memory.
// The process-wide registry then holds what the running application holds.

#include "bench/support/blocking_wait.h"
#include "data/database/tavrolo_database.h"
#include "data/duckdb/duckdb_service.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"
#include "shell/app_initializer.h"
#include "shell/app_runtime_disposables.h"

#include <memory>
#include <optional>
#include <stdexcept>

namespace tavrolo::bench {

class AppComposition final
{
public:
    AppComposition()
    {
        shell::StartupSteps steps;
        steps.createPreferences = [] {
            return std::make_shared<platform::InMemoryPreferencesStore>();
        };
        shell::AppInitializer initializer(std::move(steps));
        m_data = blockingWait(initializer.initializeApp());
        if (m_data->usesDefaults)
            throw std::runtime_error("the application's start-up failed; see its log");
    }

    // As the soft restart ends a run: the notifiers, then the stores, then the registry.
    ~AppComposition()
    {
        blockingWait(shell::AppRuntimeDisposables::instance().disposeAll());
        auto &registry = runtime::ServiceRegistry::instance();
        if (const auto samples = registry.tryFind<samplestore::AbstractDuckDbService>())
            blockingWait(samples->close());
        if (const auto database = registry.tryFind<database::TavroloDatabase>())
            database->close();
        registry.deleteAll();
    }

    AppComposition(const AppComposition &) = delete;
    AppComposition &operator=(const AppComposition &) = delete;

    [[nodiscard]] runtime::ServiceRegistry &registry() const
    {
        return runtime::ServiceRegistry::instance();
    }

    [[nodiscard]] database::TavroloDatabase &database() const
    {
        return *registry().find<database::TavroloDatabase>();
    }

private:
    std::optional<shell::AppInitializationData> m_data;
};

} // namespace tavrolo::bench
