/*
 * Gives the process a throwaway home folder and a desktop-sized offscreen screen, and turns away
 * and records requests that reach its refusing proxy. State sits in function-local statics, so it
 * outlasts the objects that fill it: the proxy's handler appends to the host list and the
 * environment's TearDown checks that list after the tests. The home folder has to be made first,
 * since the screen description is written into it.
 */
#include "tests/e2e/e2e_environment.h"

#include "config/tavrolo_config.h"
#include "features/onboarding/onboarding_completion_store.h"
#include "platform/preferences_store.h"
#include "support/fake_http_server.h"
#include "support/private_home.h"

#include <QDir>
#include <QFile>
#include <QNetworkProxy>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstdlib>

namespace tavrolo::e2e {

namespace {
QString &homeSlot()
{
    static QString home;
    return home;
}

// Every home folder made while the process ran: a first start moves to a new one.
QStringList &madeHomes()
{
    static QStringList homes;
    return homes;
}

QStringList &hosts()
{
    static QStringList requested;
    return requested;
}

// TAVROLO_E2E_KEEP_HOME keeps the folder for a look at the stores and the log after a run.
void removeHomes()
{
    if (qEnvironmentVariableIsSet("TAVROLO_E2E_KEEP_HOME"))
        return;
    for (const QString &home : madeHomes())
        QDir(home).removeRecursively();
}
} // namespace

void useFreshHomeFolder(HomeOnboarding onboarding)
{
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/tavrolo-e2e-XXXXXX"));
    // The guard object dies on return and would take the folder with it; removeHomes deletes it at
    // exit instead.
    folder.setAutoRemove(false);
    homeSlot() = folder.path();
    // Asking madeHomes() first constructs its list before the handler is registered. Exit work
    // runs in reverse order, so removeHomes still finds the list alive. Later calls only append,
    // keeping one registration.
    if (madeHomes().isEmpty())
        std::atexit(&removeHomes);
    madeHomes() << folder.path();
    tavrolo::testing::useHomeFolder(folder.path());
    const QByteArray home = QFile::encodeName(folder.path());
    QDir().mkpath(folder.path() + QStringLiteral("/run"));
    // mkpath leaves the mode to the umask, while a runtime directory is expected to be open to its
    // owner alone.
    QFile::setPermissions(folder.path() + QStringLiteral("/run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", home + "/run");
    if (onboarding == HomeOnboarding::completed) {
        platform::SettingsPreferencesStore preferences(platform::defaultPreferencesFilePath());
        preferences.setValue(config::namespacedStorageName(QString::fromLatin1(
                                 onboarding::OnboardingCompletionStore::preferenceKey)),
                             true);
    }
}

void useOffscreenDesktopScreen()
{
    // Only an unset value or plain "offscreen" goes on. After one successful call the variable
    // reads "offscreen:configfile=...", so a repeat returns here and keeps the first file.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && platform != "offscreen")
        return;
    const QString path = homeSlot() + QStringLiteral("/offscreen-screens.json");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(R"({"screens": [{"name": "desktop", "x": 0, "y": 0, "width": 1440, "height": 900,
                  "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(path));
}

QString homeFolder()
{
    return homeSlot();
}

LoopbackOnlyNetwork::LoopbackOnlyNetwork()
    : m_proxy(std::make_unique<testing::FakeHttpServer>())
{
    m_proxy->setHandler([](const testing::RecordedRequest &request) {
        // A tunnel asks "CONNECT host:443"; a plain request names its whole URL.
        const QString target = QString::fromUtf8(request.target);
        // For CONNECT, "tiles.test:443" yields "tiles.test"; QUrl would take that part for a
        // scheme and give an empty host.
        const QString host =
            request.method == "CONNECT" ? target.section(u':', 0, 0) : QUrl(target).host();
        // Null while no test is running, in which case the bare host is recorded.
        const auto *test = ::testing::UnitTest::GetInstance()->current_test_info();
        hosts() << (test ? host + QStringLiteral(" (") + QString::fromUtf8(test->test_suite_name())
                               + u'.' + QString::fromUtf8(test->name()) + u')'
                         : host);
        return testing::ScriptedResponse::text(403, "outside services are not reachable here");
    });
    QNetworkProxy::setApplicationProxy(
        QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), m_proxy->port()));
}

LoopbackOnlyNetwork::~LoopbackOnlyNetwork()
{
    // Runs before m_proxy is destroyed, so new connections are no longer sent to a server that is
    // going away. It sets no proxy rather than restoring an earlier one.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
}

QStringList LoopbackOnlyNetwork::requestedHosts()
{
    return hosts();
}

void NothingBeyondLoopback::TearDown()
{
    EXPECT_TRUE(LoopbackOnlyNetwork::requestedHosts().isEmpty())
        << "requests left for hosts beyond 127.0.0.1:\n"
        << LoopbackOnlyNetwork::requestedHosts().join(u'\n').toStdString();
}

} // namespace tavrolo::e2e
