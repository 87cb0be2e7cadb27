/*
 * Gives each test its own database and service registry, with default athlete settings registered
 * before the test body runs. Saves and reads go through that database and registry, so settings
 * changed with useSettings apply to later calls. The sample store stays closed until a test asks
 * for it, and is closed again at the end.
 */
#pragma once

#include "data/database/tavrolo_database.h"
#include "data/samplestore/duckdb_service.h"
#include "features/training/data/athlete_settings.h"
#include "features/training/data/queries/get_sessions.h"
#include "features/training/data/save_session.h"
#include "runtime/service_registry.h"
#include "session_fixture.h"
#include "support/await_task.h"
#include "support/memory_athlete_settings.h"
#include "support/registered_sample_store.h"
#include "support/temp_app_folder.h"

#include <gtest/gtest.h>

#include <memory>

namespace tavrolo::training::testing {

/// A database and, when asked, a sample store in a temporary folder, with athlete settings.
class StoredSessionsTest : public ::testing::Test
{
protected:
    void SetUp() override { useSettings(AthleteSettings::defaultSettings()); }

    void TearDown() override
    {
        if (m_store) {
            tavrolo::testing::awaitTask(m_store->close());
        }
    }

    // The old repository is removed first, so a test can call this again after SetUp has
    // registered the defaults.
    void useSettings(AthleteSettings settings)
    {
        m_registry.remove<AbstractAthleteSettingsRepository>();
        m_registry.put<AbstractAthleteSettingsRepository>(
            tavrolo::testing::athleteSettingsHolding(std::move(settings)));
    }

    void openSampleStore() { m_store = tavrolo::testing::openRegisteredSampleStore(m_registry); }

    // Overriding is allowed, so saving an id a second time updates the stored session.
    void save(const TrainingSession &session)
    {
        tavrolo::testing::awaitTask(
            saveTrainingSession(m_database, m_registry, session, {.shouldOverride = true}));
    }

    [[nodiscard]] SessionReadContext context() { return {m_database, m_registry}; }

    // Members are destroyed in reverse order, so the store and the database are gone before the
    // temporary folder.
    tavrolo::testing::TempAppFolder m_folder;
    database::TavroloDatabase m_database;
    runtime::ServiceRegistry m_registry;
    std::shared_ptr<samplestore::DuckDBService> m_store;
};

} // namespace tavrolo::training::testing
