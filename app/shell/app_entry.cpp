#include "shell/app_entry.h"

#include "app_update/app_update_service.h"
#include "authentication/backend_client.h"
#include "authentication/demo_auth_repository.h"
#include "authentication/hosted_auth_client.h"
#include "authentication/hosted_auth_repository.h"
#include "config/tavrolo_config.h"
#include "http/http_client.h"
#include "http/request_log_provider.h"
#include "logging/log_manager.h"
#include "platform/secure_store.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "shell/crash_reporter.h"
#include "shell/guarded_application.h"
#include "shell/main_window.h"
#include "shell/main_window_frame.h"
#include "shell/restart_widget.h"
#include "shell/tavrolo_app.h"
#include "shell/window_arguments.h"
#include "tavrolo_ui_library/kit/notice/notifier.h"

#include <QApplication>

namespace tavrolo::shell {

namespace {
QCoro::Task<void> restoreHostedSession(std::shared_ptr<authentication::HostedAuthClient> client)
{
    try {
        co_await client->initialize();
    } catch (const std::exception &e) {
        logging::getLogger().error(
            QStringLiteral("Failed to initialize the hosted authentication service client"),
            QString::fromUtf8(e.what()));
    }
}

std::shared_ptr<authentication::AuthRepository> createAuthRepository()
{
    std::shared_ptr<authentication::HostedAuthClient> client;
    if (config::appProfile() != config::AppProfile::IntegrationTest) {
        const auto &configuration = config::TavroloConfig::production();
        authentication::HostedAuthClientOptions options;
        options.url = QUrl(configuration.hostedAuthUrl);
        options.clientKey = configuration.hostedAuthClientKey;
        // The session (with its refresh token) lives in the secure store, never in the
        // preferences.
        options.secureStore = platform::createSecureStore();
        options.autoRefreshToken = true;
        client = std::make_shared<authentication::HostedAuthClient>(options);
        // Restoring reads the secure store asynchronously; the sign-in state waits for it.
        runtime::fireAndForget(restoreHostedSession(client),
                               QStringLiteral("Hosted authentication restore"));
    }
    if (config::suppressIntegrationTestSideEffects() || !client)
        return std::make_shared<authentication::DemoAuthRepository>();
    return std::make_shared<authentication::HostedAuthRepository>(client);
}

// The request log, the authentication repository, the backend client and, in the main
// window, the update service exist before the window and survive a soft restart.
void registerEarlyServices(bool isSecondaryWindow)
{
    auto &registry = runtime::ServiceRegistry::instance();
    auto requestLog = std::make_shared<http::RequestLogProvider>();
    registry.put<http::RequestLogProvider>(requestLog, {}, true);
    auto authRepository = createAuthRepository();
    registry.put<authentication::AuthRepository>(authRepository, {}, true);
    auto backendClient = authentication::createTavroloBackendClient(requestLog, authRepository);
    registry.put<http::HttpClient>(backendClient, {}, true);
    registry.put<kit::Notifier>(std::make_shared<kit::Notifier>(), {}, true);
    if (!isSecondaryWindow) {
        registry.put<app_update::AppUpdateService>(
            std::make_shared<app_update::AppUpdateService>(backendClient), {}, true);
    }
}
} // namespace

void prepareApplication()
{
    QApplication::setApplicationName(QStringLiteral("Tavrolo"));
    QApplication::setOrganizationName(QStringLiteral("Tavrolo"));
    CrashReporter::instance().initialize(config::crashReportDsn());
}

std::unique_ptr<MainWindow> startApplication(const QStringList &arguments)
{
    const WindowArguments window = parseWindowArguments(arguments);
    (void)config::TavroloConfig::production();
    logging::LogManager::instance().initialize(window.isSecondaryWindow);
    installUncaughtErrorLogging();
    logging::getLogger().info(QStringLiteral("TavroloApp: starting ")
                              + (window.isSecondaryWindow ? QStringLiteral("secondary window")
                                                          : QStringLiteral("main window")));
    registerEarlyServices(window.isSecondaryWindow);

    auto *root = new RestartWidget([window](QWidget *parent) -> QWidget * {
        return new TavroloApp(window.windowId, window.windowArgs, parent);
    });
    auto mainWindow = std::make_unique<MainWindow>(root);
    mainWindow->setRemembersGeometry(!window.isSecondaryWindow);
    // Permanent: the top bar and the sidebar drive the same window across soft restarts.
    runtime::ServiceRegistry::instance().put<platform::WindowFrame>(
        std::make_shared<MainWindowFrame>(mainWindow.get()), {}, true);
    return mainWindow;
}

} // namespace tavrolo::shell
