/*
 * Gives planning state tests a complete surrounding: real repositories on one database, a fake
 * HTTP server behind the backend client, and a recorder for what the page is told to show. A test
 * usually stores rows, calls startState(), queues server replies and then compares the stores, the
 * state's lists and calls(). Work on the state runs as coroutines in the Qt event loop, so results
 * are awaited or polled with waitFor().
 */
#pragma once

#include "authentication/backend_client.h"
#include "authentication/fake_auth_repository.h"
#include "common/navigation_context.h"
#include "data/database/tavrolo_database.h"
#include "features/planning/data/planning_use_cases.h"
#include "features/planning/data/session_links/session_link_repository.h"
#include "features/planning/data/session_links/session_linking_service.h"
#include "features/planning/data/sqlite_planned_training_session_repository.h"
#include "features/planning/data/sqlite_training_session_template_repository.h"
#include "features/planning/state/planning_state.h"
#include "http/http_client.h"
#include "http/request_log_provider.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/fake_http_server.h"
#include "support/log_capture.h"
#include "support/recording_navigation_context.h"
#include "support/temp_app_folder.h"
#include "tests/features/planning/state/planning_state_services.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>

namespace tavrolo::planning::testing {

using tavrolo::testing::RecordingNavigationContext;

/// Runs the event loop until `done` holds or five seconds pass.
inline bool waitFor(const std::function<bool()> &done)
{
    // Steady, so a change of the wall clock neither shortens nor stretches the wait.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The condition is tested before the deadline, so one that already holds returns true without
    // running an event. On false the caller has to fail the test itself.
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Pauses between rounds so that polling does not keep a whole core from other threads.
        QThread::msleep(1);
    }
    return true;
}

inline TrainingSessionTemplate
workoutTemplate(const QString &id, const QString &title, WorkoutType type = WorkoutType::run)
{
    TrainingSessionTemplate made;
    made.id = id;
    made.title = title;
    made.workoutType = type;
    made.createdDate = common::DateTime::local(2026, 1, 1);
    return made;
}

inline PlannedTrainingSession
plannedOn(const QString &id, const QString &templateId, const common::DateTime &when)
{
    PlannedTrainingSession made;
    made.id = id;
    made.templateId = templateId;
    made.scheduledDate = when;
    made.createdDate = common::DateTime::local(2026, 1, 1);
    return made;
}

/// A planning state over real stores in memory, a scripted backend for the Garmin calls and
/// a recording navigation context.
class PlanningStateFixture : public ::testing::Test
{
protected:
    PlanningStateFixture()
    {
        m_auth->session = authentication::AuthSession{QStringLiteral("token-1"), std::nullopt};
        // A client looked up in the registry gets the fake server's address, which is how calls()
        // comes to see the Garmin requests.
        m_registry.put<http::HttpClient>(authentication::createTavroloBackendClient(
            std::make_shared<http::RequestLogProvider>(), m_auth, m_server.baseUrl(), nullptr));
        m_registry.put<database::TavroloDatabase>(m_database);
        // Registered under the interface, as lookups go by type; the fixture keeps the recorder's
        // own type to read from.
        m_registry.put<common::NavigationContext>(m_navigation);
    }

    ~PlanningStateFixture() override
    {
        if (m_state)
            m_state->dispose();
    }

    PlanningStateServices services()
    {
        PlanningStateServices made = servicesOverStores(m_templates, m_sessions, m_linking);
        // Copies the shared pointer, so the loader reads the settings at call time: startState()
        // may still change them after services() has returned.
        const auto settings = m_settings;
        made.loadSettings = [settings]() -> QCoro::Task<PlanningSettings> { co_return *settings; };
        made.appDirectory = [path = m_appFolder.path()] { return path; };
        // A borrowed pointer: the registry must outlive the state.
        made.registry = &m_registry;
        return made;
    }

    /// A state whose settings have loaded and whose lists hold what the stores hold.
    PlanningState &startState(PlanningSettings settings = {})
    {
        return startState(services(), std::move(settings));
    }

    /// The same over `made`, which a test builds from services() with a store of its own.
    PlanningState &startState(PlanningStateServices made, PlanningSettings settings = {})
    {
        *m_settings = settings;
        // The settings have to be in place by now, since the state starts loading them on its own.
        m_state = std::make_unique<PlanningState>(std::move(made));
        // Default settings match before anything is loaded, so the loading flag is checked as
        // well. EXPECT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(waitFor(
            [this] { return m_state->settings() == *m_settings && !m_state->isLoading(); }));
        tavrolo::testing::awaitTask(m_state->refresh());
        return *m_state;
    }

    // Writes to the repository directly, past the state and its use cases, so storing a row sends
    // no Garmin request.
    void storeTemplate(const TrainingSessionTemplate &stored)
    {
        tavrolo::testing::awaitTask(m_templates->saveTemplate(stored));
    }

    void storeSession(const PlannedTrainingSession &stored)
    {
        tavrolo::testing::awaitTask(m_sessions->savePlannedSession(stored));
    }

    // Reads the store, not the state's list, which may lag behind a save.
    std::vector<PlannedTrainingSession> storedSessions()
    {
        return tavrolo::testing::awaitTask(m_sessions->getPlannedSessions());
    }

    std::vector<TrainingSessionTemplate> storedTemplates()
    {
        return tavrolo::testing::awaitTask(m_templates->getTemplates());
    }

    /// "METHOD path" of every backend request so far.
    [[nodiscard]] std::vector<QString> calls() const
    {
        std::vector<QString> seen;
        for (const auto &request : m_server.requests())
            seen.push_back(QString::fromLatin1(request.method) + u' ' + request.path());
        return seen;
    }

    // First: the database file lives in it.
    tavrolo::testing::TempAppFolder m_appFolder;
    tavrolo::testing::LogCapture m_logs;
    tavrolo::testing::FakeHttpServer m_server;
    std::shared_ptr<authentication::testing::FakeAuthRepository> m_auth =
        std::make_shared<authentication::testing::FakeAuthRepository>();
    runtime::ServiceRegistry m_registry;
    std::shared_ptr<database::TavroloDatabase> m_database =
        std::make_shared<database::TavroloDatabase>();
    std::shared_ptr<SqliteTrainingSessionTemplateRepository> m_templates =
        std::make_shared<SqliteTrainingSessionTemplateRepository>(m_database, QString());
    std::shared_ptr<SqlitePlannedTrainingSessionRepository> m_sessions =
        std::make_shared<SqlitePlannedTrainingSessionRepository>(m_database, QString());
    // Built from m_sessions, m_database and m_registry, so it must be declared after them: members
    // are initialised in declaration order.
    std::shared_ptr<SessionLinkingService> m_linking = std::make_shared<SessionLinkingService>(
        std::make_shared<DatabaseSessionLinkRepository>(m_database),
        m_sessions,
        m_database,
        m_registry);
    std::shared_ptr<RecordingNavigationContext> m_navigation =
        std::make_shared<RecordingNavigationContext>();
    std::shared_ptr<PlanningSettings> m_settings = std::make_shared<PlanningSettings>();
    // Last, so it is destroyed first, while the registry and stores it uses still exist.
    std::unique_ptr<PlanningState> m_state;
};

} // namespace tavrolo::planning::testing
