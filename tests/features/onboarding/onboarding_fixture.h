/*
 * Gives onboarding tests a self-contained set of services, with a scripted server answering for
 * the backend. The constructor fills the registry, points the HTTP client at the server and waits
 * for the auth notifier to initialize; makeController() then builds a controller on top and runs
 * the event loop until its integration statuses have loaded. Requests are answered from
 * connectedIntegrations, so a test changes the account by changing that list.
 */
#pragma once

#include "authentication/auth_notifier.h"
#include "authentication/backend_client.h"
#include "core/usecases/storage_sync_policy.h"
#include "features/dashboard/dashboard_use_cases.h"
#include "features/onboarding/onboarding_completion_store.h"
#include "features/onboarding/onboarding_controller.h"
#include "features/settings/athlete_settings_notifier.h"
#include "http/http_client.h"
#include "http/request_log_provider.h"
#include "platform/preferences_store.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/event_turns.h"
#include "support/fake_http_server.h"
#include "support/log_capture.h"
#include "tests/authentication/fake_auth_repository.h"
#include "tests/features/home/fake_dashboard_repository.h"
#include "tests/features/settings/settings_fakes.h"

#include <QStringList>

#include <memory>

namespace tavrolo::onboarding::testing {

using tavrolo::testing::RecordedRequest;
using tavrolo::testing::ScriptedResponse;

/// A wizard's world in its own registry: the athlete settings in memory, the dashboards in
/// memory, the completion flag in memory preferences, and an auth notifier whose backend is a
/// scripted fake server (signed out until signIn()).
class OnboardingWorld
{
public:
    explicit OnboardingWorld(bool signedIn = false, QStringList connected = {})
        : connectedIntegrations(std::move(connected))
    {
        // Set before initialize() runs below, so the notifier starts with the session already in
        // the repository.
        if (signedIn)
            authRepository->session =
                authentication::testing::sessionWithToken(QStringLiteral("token"));
        const auto policy = std::make_shared<const usecases::StorageSyncPolicy>(nullptr, nullptr);
        registry.put<settings::AbstractAthleteSettingsRepository>(athleteStore);
        // One fake stands behind both repository arguments, so a test finds in dashboards whatever
        // the use case did through either.
        registry.put(
            std::make_shared<dashboard::SaveDashboardUseCase>(dashboards, dashboards, policy));
        registry.put(completion);
        // The record is built anew for each request, so a changed list shows in the next answer. A
        // DELETE succeeds but leaves the list alone: a test that disconnects an integration must
        // remove the name itself.
        server.setHandler([this](const RecordedRequest &request) {
            if (request.method == "DELETE")
                return ScriptedResponse::json(200, "{}");
            return ScriptedResponse::json(200, userRecord());
        });
        backend =
            authentication::createTavroloBackendClient(std::make_shared<http::RequestLogProvider>(),
                                                       authRepository,
                                                       server.baseUrl(),
                                                       nullptr);
        registry.put<http::HttpClient>(backend);
        authentication::AuthNotifierOptions options;
        // Captures the pointer by value, so the callback keeps the client alive without reaching
        // back into this object.
        options.backendClient = [client = backend] { return client; };
        options.clock = clock;
        auth = std::make_shared<authentication::AuthNotifier>(authRepository, options);
        registry.put(auth);
        tavrolo::testing::awaitTask(auth->initialize());
    }

    ~OnboardingWorld()
    {
        if (auth)
            auth->dispose();
        registry.deleteAll();
    }

    QByteArray userRecord() const
    {
        QByteArray names;
        // Names x and y give "x","y" and an empty list gives [], both valid JSON. Names are not
        // escaped, so they must hold no quotes or backslashes.
        for (const QString &name : connectedIntegrations)
            names += (names.isEmpty() ? "\"" : ",\"") + name.toUtf8() + '"';
        return R"({"user":{"id":"u-1","email":"a@b.fi","displayName":"Aino",)"
               R"("createdAt":"2024-05-01T10:00:00.000Z","updatedAt":"2024-06-01T10:00:00.000Z"},)"
               R"("integrations":[)"
               + names + "]}";
    }

    // The controller gets a bare pointer to the registry, so it must be destroyed before this
    // object.
    std::unique_ptr<OnboardingController> makeController()
    {
        auto controller = std::make_unique<OnboardingController>(athlete, auth, &registry);
        settle(*controller);
        return controller;
    }

    // Gives up after 100 turns if the statuses never load, so a stuck request shows in the test's
    // expectations and not as a hang. The last turn runs in either case, for work still queued
    // once the flag is set.
    static void settle(const OnboardingController &controller)
    {
        for (int i = 0; i < 100 && !controller.integrationStatusesLoaded(); ++i)
            tavrolo::testing::settleEvents();
        tavrolo::testing::settleEvents();
    }

    tavrolo::testing::LogCapture log;
    // Declared ahead of athlete, which is constructed with its address.
    runtime::ServiceRegistry registry;
    /// The auth notifier's: a reload within 30 s of the last one is skipped.
    std::shared_ptr<runtime::ManualClock> clock = std::make_shared<runtime::ManualClock>();
    tavrolo::testing::FakeHttpServer server;
    QStringList connectedIntegrations;
    std::shared_ptr<settings::testing::MemoryAthleteSettingsStore> athleteStore =
        std::make_shared<settings::testing::MemoryAthleteSettingsStore>();
    std::shared_ptr<home::testing::FakeDashboardRepository> dashboards =
        std::make_shared<home::testing::FakeDashboardRepository>();
    std::shared_ptr<platform::InMemoryPreferencesStore> preferences =
        std::make_shared<platform::InMemoryPreferencesStore>();
    // Initialized from preferences, so it must stay below that member.
    std::shared_ptr<OnboardingCompletionStore> completion =
        std::make_shared<OnboardingCompletionStore>(preferences);
    std::shared_ptr<authentication::testing::FakeAuthRepository> authRepository =
        std::make_shared<authentication::testing::FakeAuthRepository>();
    std::shared_ptr<http::HttpClient> backend;
    std::shared_ptr<authentication::AuthNotifier> auth;
    std::shared_ptr<settings::AthleteSettingsNotifier> athlete =
        std::make_shared<settings::AthleteSettingsNotifier>(
            settings::AthleteSettings::defaultSettings(), &registry);
};

} // namespace tavrolo::onboarding::testing
