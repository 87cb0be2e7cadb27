/*
 * Supplies the services a navigation shell looks up, built from fakes and light real objects, for
 * tests that show the shell without starting the application. ShellServices registers them in the
 * process-wide registry as it is constructed, so it has to exist before the shell. Tests then
 * change the state through setDark() and signIn(), which return once the event loop has settled.
 * The fake sync controller is separate: a test that needs it registers it itself and fills its
 * fields.
 */
#pragma once

#include "authentication/auth_notifier.h"
#include "features/integrations/integration_services.h"
#include "features/settings/settings_notifier.h"
#include "navigation/command.h"
#include "runtime/service_registry.h"
#include "shell/theme_controller.h"
#include "support/await_task.h"
#include "support/event_turns.h"
#include "support/fake_window_frame.h"
#include "tests/authentication/fake_auth_repository.h"
#include "tests/navigation/command_fakes.h"
#include "ui_kit/kit/theme_service.h"

#include <map>
#include <memory>
#include <vector>

namespace tavrolo::shell::testing {

/// Sync progress that tests set directly; every change is announced.
class FakeSyncLoadingController final : public integrations::SyncLoadingController
{
public:
    FakeSyncLoadingController()
        : SyncLoadingController(runtime::ServiceRegistry::instance())
    {}

    [[nodiscard]] bool isSyncing() const override { return syncing; }

    [[nodiscard]] std::vector<integrations::AvailableIntegration>
    syncingIntegrations() const override
    {
        return integrations;
    }

    // An integration without an entry gives an empty text, so a test can list one as syncing and
    // leave its status out.
    [[nodiscard]] QString syncStatus(const QString &name) const override
    {
        const auto it = statuses.find(name);
        return it == statuses.end() ? QString() : it->second;
    }

    [[nodiscard]] std::map<QString, std::vector<integrations::SyncDataTypeProgress>>
    getAllSyncProgress() const override
    {
        return progress;
    }

    // Assigning to the fields below emits nothing by itself. Call this after changing them while a
    // shell is showing, so that its listeners read them again.
    void announce() { emit changed(); }

    bool syncing = false;
    std::vector<integrations::AvailableIntegration> integrations;
    std::map<QString, QString> statuses;
    std::map<QString, std::vector<integrations::SyncDataTypeProgress>> progress;
};

/// The registry a navigation shell finds in the main window: the dashboards of the given
/// names with the home page and navigation controllers, the dark/light switch driving the
/// kit's theme, the window frame, the sign-in state and the settings.
class ShellServices
{
public:
    explicit ShellServices(std::vector<QString> dashboards = {QStringLiteral("Training")})
        : commands(std::move(dashboards))
    {
        auto &registry = runtime::ServiceRegistry::instance();
        registry.put(theme);
        registry.put(themeService);
        // Carries each later change of the switch over to the kit's theme; the value at
        // construction is not copied. With themeService as the context object, the connection ends
        // when that object is destroyed.
        QObject::connect(&theme->isDarkMode(),
                         &runtime::RxNotifier::changed,
                         themeService.get(),
                         [this] { themeService->setDarkMode(theme->isDarkMode()()); });
        // Registered under its interface, which is how the shell asks for it, while the member
        // keeps the fake's type for the tests.
        registry.put<platform::WindowFrame>(frame);
        registry.put(auth);
        registry.put(settings);
    }

    // Goes through the switch and not straight to themeService, so the connection made above is
    // used as in the application. Widgets have restyled by the time it returns.
    void setDark(bool dark)
    {
        theme->isDarkMode().set(dark);
        tavrolo::testing::settleEvents();
    }

    // Signs in as a start with a saved session would: the session is placed in the repository
    // first, and initialize() then picks it up. Without an email the user is still signed in,
    // which lets tests show that case.
    void signIn(std::optional<QString> email)
    {
        authRepository->session = authentication::AuthSession{
            .accessToken = QStringLiteral("t"),
            .user = authentication::AuthUser{QStringLiteral("u1"), std::move(email)}};
        tavrolo::testing::awaitTask(auth->initialize());
        tavrolo::testing::settleEvents();
    }

    // The members are built in the order written here, so each one passed to another stands before
    // it, as authRepository does before auth.
    navigation::testing::CommandServicesFixture commands;
    std::shared_ptr<ThemeController> theme = std::make_shared<ThemeController>();
    std::shared_ptr<kit::ThemeService> themeService = std::make_shared<kit::ThemeService>(true);
    std::shared_ptr<tavrolo::testing::FakeWindowFrame> frame =
        std::make_shared<tavrolo::testing::FakeWindowFrame>();
    std::shared_ptr<authentication::testing::FakeAuthRepository> authRepository =
        std::make_shared<authentication::testing::FakeAuthRepository>();
    std::shared_ptr<authentication::AuthNotifier> auth =
        std::make_shared<authentication::AuthNotifier>(authRepository);
    std::shared_ptr<settings::SettingsNotifier> settings =
        std::make_shared<settings::SettingsNotifier>(settings::SettingsModel::defaults(), nullptr);
};

} // namespace tavrolo::shell::testing
