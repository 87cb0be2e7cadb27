#include "shell/app_entry.h"

#include "app_update/app_update_service.h"
#include "authentication/backend_client.h"
#include "authentication/demo_auth_repository.h"
#include "authentication/hosted_auth_client.h"
#include "authentication/hosted_auth_repository.h"
#include "config/app_directory.h"
#include "config/tavrolo_config.h"
#include "data/database/tavrolo_database.h"
#include "data/samplestore/duckdb_service.h"
#include "data/samplestore/sample_store_lookup.h"
#include "features/settings/tavrolo_directories.h"
#include "features/training/data/sessions_awaiting_samples.h"
#include "http/http_client.h"
#include "http/request_log_provider.h"
#include "logging/log_manager.h"
#include "platform/deep_link_channel.h"
#include "platform/instance_link.h"
#include "platform/instance_lock.h"
#include "platform/preferences_store.h"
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
#include "ui_kit/kit/notice/notifier.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QSslConfiguration>
#include <QStringDecoder>
#include <QThread>
#include <QThreadPool>
#include <qcoro/qcorotask.h>

#include <cstdio>
#include <optional>

namespace tavrolo::shell {

namespace {
// Each store closes on its own: a failure of one leaves the other to close. A store that
// fails to close loses nothing: its staged rows and its log are taken up at the next opening.
QCoro::Task<void> closeStores(std::shared_ptr<samplestore::AbstractDuckDbService> store,
                              std::shared_ptr<database::TavroloDatabase> database)
{
    if (store) {
        try {
            co_await training::dropNotesOfStoredSamples(store);
            co_await store->close();
        } catch (...) {
            logging::getLogger().error(QStringLiteral("The sample store did not close"),
                                       runtime::describeError(std::current_exception()).message);
        }
    }
    if (database)
        database->close();
}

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

std::shared_ptr<authentication::AuthRepository>
createAuthRepository(const std::shared_ptr<platform::SecureStore> &secureStore)
{
    std::shared_ptr<authentication::HostedAuthClient> client;
    if (config::appProfile() != config::AppProfile::IntegrationTest) {
        const auto &configuration = config::TavroloConfig::production();
        authentication::HostedAuthClientOptions options;
        options.url = QUrl(config::hostedAuthUrl());
        options.clientKey = configuration.hostedAuthClientKey;
        // The session (with its refresh token) lives in the secure store, never in the
        // preferences.
        options.secureStore = secureStore;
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

// The secure store, the request log, the authentication repository, the backend client, the
// channel of forwarded links and, in the main window, the update service exist before the
// window and survive a soft restart.
void registerEarlyServices(bool isSecondaryWindow)
{
    auto &registry = runtime::ServiceRegistry::instance();
    if (!registry.isRegistered<platform::SecureStore>())
        registry.put<platform::SecureStore>(platform::createSecureStore(), {}, true);
    const auto secureStore = registry.find<platform::SecureStore>();
    auto requestLog = std::make_shared<http::RequestLogProvider>();
    registry.put<http::RequestLogProvider>(requestLog, {}, true);
    registry.put<platform::DeepLinkChannel>(
        std::make_shared<platform::DeepLinkChannel>(), {}, true);
    auto authRepository = createAuthRepository(secureStore);
    registry.put<authentication::AuthRepository>(authRepository, {}, true);
    auto backendClient = authentication::createTavroloBackendClient(requestLog, authRepository);
    registry.put<http::HttpClient>(backendClient, {}, true);
    registry.put<kit::Notifier>(std::make_shared<kit::Notifier>(), {}, true);
    if (!isSecondaryWindow) {
        registry.put<app_update::AppUpdateService>(
            std::make_shared<app_update::AppUpdateService>(backendClient), {}, true);
    }
}

// Every reader of the application folder (both stores, the logs, raw copies, backups) follows
// the folder the stored settings name. A folder that cannot be determined leaves the default:
// an empty path would be the working folder.
void useStoredAppDirectory()
{
    auto preferences = runtime::ServiceRegistry::instance().tryFind<platform::PreferencesStore>();
    if (!preferences)
        preferences = std::make_shared<platform::SettingsPreferencesStore>(
            platform::defaultPreferencesFilePath());
    const QString folder = settings::getTavroloAppDirectory(*preferences);
    if (!folder.isEmpty())
        config::setTavroloAppDirectoryOverride(folder);
}

// A later start on this home asked for the window: it comes forward, out of its minimised state.
bool showMainWindow()
{
    logging::getLogger().info(
        QStringLiteral("TavroloApp: another start of Tavrolo asked this instance to show itself"));
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!qobject_cast<MainWindow *>(window))
            continue;
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        window->show();
        window->raise();
        window->activateWindow();
        return true;
    }
    return false;
}

// Only the main window of the first instance receives forwarded links; a later main window
// finds the link taken and starts without it, as a secondary window always does.
void listenForForwardedLinks()
{
    auto &registry = runtime::ServiceRegistry::instance();
    auto link = registry.tryFind<platform::InstanceLink>();
    if (!link) {
        link = platform::createLocalInstanceLink();
        registry.put<platform::InstanceLink>(link, {}, true);
    }
    const std::weak_ptr<platform::DeepLinkChannel> channel =
        registry.find<platform::DeepLinkChannel>();
    if (!link->listen([channel](const QString &forwarded) {
            if (forwarded == QLatin1String(platform::InstanceLink::showRequest))
                return showMainWindow();
            const auto target = channel.lock();
            return target && target->deliver(forwarded);
        }))
        logging::getLogger().info(
            QStringLiteral("TavroloApp: another instance receives forwarded links"));
}

// The main window of this process holds its home's lock, taken by main before anything opened;
// a start that did not come through main (the end-to-end program) takes it here.
void holdInstanceLock()
{
    platform::InstanceLock &lock = processInstanceLock();
    const QString path = platform::defaultInstanceLockPath();
    if (!lock.tryLock(path))
        logging::getLogger().warning(
            QStringLiteral("TavroloApp: another process holds the instance lock of this home"));
}

constexpr char deepLinkScheme[] = "tavrolo://";
constexpr char schemeName[] = "tavrolo:";

void writeDebugLine(const char *line)
{
    std::fputs(line, stderr);
    std::fputc('\n', stderr);
}
} // namespace

QStringList entryArguments(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString argument = decoder.decode(QByteArrayView(argv[i], qstrlen(argv[i])));
        arguments << (decoder.hasError() ? QString() : argument);
    }
    return arguments;
}

QList<QByteArray> entryArgumentBytes(int argc, char **argv)
{
    QList<QByteArray> arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QByteArray(argv[i]);
    return arguments;
}

namespace {

bool beginsWithSchemeInAnyCase(const QByteArray &bytes)
{
    const QByteArray scheme(deepLinkScheme);
    return bytes.size() >= scheme.size() && bytes.left(scheme.size()).toLower() == scheme;
}

// Why a link cannot be handed to the running instance as it is; empty when it can.
QString refusalOf(const QByteArray &bytes)
{
    if (!bytes.startsWith(deepLinkScheme))
        return QStringLiteral("its scheme is not written \"tavrolo://\"");
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoding runs when its result becomes a text.
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return QStringLiteral("it is not valid UTF-8 text");
    if (bytes.size() + 1 > platform::InstanceLink::maxMessageBytes)
        return QStringLiteral("it is longer than %1 bytes")
            .arg(platform::InstanceLink::maxMessageBytes - 1);
    return {};
}

bool beginsWithSchemeNameInAnyCase(const QByteArray &bytes)
{
    const QByteArray name(schemeName);
    return bytes.size() >= name.size() && bytes.left(name.size()).toLower() == name;
}

// The link to hand to the running instance: the first one it can take as it is.
std::optional<QByteArray> forwardableLink(const QList<QByteArray> &arguments)
{
    for (const QByteArray &bytes : arguments) {
        if (beginsWithSchemeInAnyCase(bytes) && refusalOf(bytes).isEmpty())
            return bytes;
    }
    return std::nullopt;
}

void writeEntryLine(const QString &line)
{
    writeDebugLine(line.toUtf8().constData());
}

} // namespace

EntryLinkOutcome claimInstance(const QList<QByteArray> &arguments,
                               platform::InstanceLink &link,
                               platform::InstanceLock &lock,
                               const QString &lockPath,
                               std::chrono::milliseconds handOverWait)
{
    for (const QByteArray &bytes : arguments) {
        // "tavrolo:/oauth/..." names the scheme but no host: no link, and no instance for it.
        if (beginsWithSchemeNameInAnyCase(bytes) && !beginsWithSchemeInAnyCase(bytes)) {
            writeEntryLine(QStringLiteral("Tavrolo did not start: an argument begins with "
                                          "\"tavrolo:\" but is no Tavrolo link (a link begins "
                                          "with \"tavrolo://\")."));
            return EntryLinkOutcome::malformed;
        }
    }
    const EntryLinkOutcome handed = forwardDeepLinkToRunningInstance(arguments, link);
    if (handed == EntryLinkOutcome::forwarded) {
        writeEntryLine(QStringLiteral("Tavrolo is already running; the link was handed to it."));
        return handed;
    }
    if (handed != EntryLinkOutcome::start)
        return handed;
    if (arguments.contains(QByteArrayLiteral("multi_window")) || lock.tryLock(lockPath))
        return EntryLinkOutcome::start;
    // Another process holds this home; it may still be starting, before it listens.
    const std::optional<QByteArray> forwardable = forwardableLink(arguments);
    const QByteArray message =
        forwardable.value_or(QByteArray(platform::InstanceLink::showRequest));
    QDeadlineTimer deadline(handOverWait);
    while (!link.forward(message)) {
        if (deadline.hasExpired()) {
            writeEntryLine(QStringLiteral("Tavrolo is already running on this home; it did not "
                                          "answer, so nothing was handed to it."));
            return EntryLinkOutcome::refused;
        }
        QThread::msleep(100);
    }
    if (forwardable) {
        writeEntryLine(QStringLiteral("Tavrolo is already running; the link was handed to it."));
        return EntryLinkOutcome::forwarded;
    }
    writeEntryLine(QStringLiteral("Tavrolo is already running; its window was brought forward."));
    return EntryLinkOutcome::shown;
}

int entryExitCode(EntryLinkOutcome outcome)
{
    return outcome == EntryLinkOutcome::malformed ? 2 : 0;
}

platform::InstanceLock &processInstanceLock()
{
    static platform::InstanceLock lock;
    return lock;
}

EntryLinkOutcome forwardDeepLinkToRunningInstance(const QList<QByteArray> &arguments,
                                                  platform::InstanceLink &link)
{
    QString refusal;
    for (const QByteArray &bytes : arguments) {
        // Byte for byte; a link in another case is refused below, not handed.
        if (!beginsWithSchemeInAnyCase(bytes))
            continue;
        QString reason = refusalOf(bytes);
        if (reason.isEmpty()) {
            if (link.forward(bytes)) {
                writeDebugLine(
                    "[OAuth] secondary-forwarder delivered deep link to primary process");
                return EntryLinkOutcome::forwarded;
            }
            reason = QStringLiteral("the running instance did not accept it");
        }
        if (refusal.isEmpty())
            refusal = reason;
    }
    // The link itself is never written: its query carries the code and state.
    if (!refusal.isEmpty() && link.anotherInstanceListens()) {
        const QByteArray message =
            (QStringLiteral("Tavrolo is already running and did not take the link: ") + refusal)
                .toUtf8();
        writeDebugLine(message.constData());
        return EntryLinkOutcome::refused;
    }
    writeDebugLine("[OAuth] primary process startup (or no running instance to forward)");
    return EntryLinkOutcome::start;
}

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
    useStoredAppDirectory();
    logging::LogManager::instance().initialize(window.isSecondaryWindow);
    installUncaughtErrorLogging();
    logging::getLogger().info(QStringLiteral("TavroloApp: starting ")
                              + (window.isSecondaryWindow ? QStringLiteral("secondary window")
                                                          : QStringLiteral("main window")));
    registerEarlyServices(window.isSecondaryWindow);
    if (!window.isSecondaryWindow) {
        holdInstanceLock();
        listenForForwardedLinks();
    }
    // The first secure request (a map tile, the update check) loads the TLS backend, about
    // 10 ms: a worker does it while the window is built instead of the turn that shows a map.
    QThreadPool::globalInstance()->start([] { (void)QSslConfiguration::defaultConfiguration(); });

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

void shutDownApplication(std::unique_ptr<MainWindow> window)
{
    window.reset();
    auto &registry = runtime::ServiceRegistry::instance();
    // The registry hands the stores out to whoever asks, and what still holds them at the end
    // (a task left waiting, a cache) is no signal to close them: they are closed here, while
    // the registry still has them. The application's loop has returned, so this one runs at
    // the top, inside no other, until the stores are closed.
    QCoro::waitFor(closeStores(samplestore::openSampleStore(registry),
                               registry.tryFind<database::TavroloDatabase>()));
    registry.deleteAll();
}

} // namespace tavrolo::shell
