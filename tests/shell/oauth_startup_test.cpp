/*
 * Runs the application's dependency start-up with the OAuth parts switched on and checks what it
 * registers with the desktop and in the registry. A fake process runner plays the command that
 * reads and sets the default link handler, and XDG_DATA_HOME points to a temporary folder, so the
 * user's own settings stay as they are. One test then sends a link through the channel and follows
 * it to the intake and the log. The other checks that the test environment leaves all of this out.
 * The environment variable and the test flag are process-wide, so the fixture puts both back.
 */
#include "common/ui_util.h"
#include "data/database/tavrolo_database.h"
#include "features/integrations/oauth/oauth_callback_intake.h"
#include "features/integrations/oauth/oauth_coordinator.h"
#include "platform/deep_link_channel.h"
#include "runtime/service_registry.h"
#include "shell/dependencies.h"
#include "support/await_task.h"
#include "support/event_turns.h"
#include "support/fake_process_runner.h"
#include "tests/shell/startup_fixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavrolo::shell {
namespace {

/// The running application's platform hooks, with the user's XDG folders in a temporary place.
class OAuthStartupTest : public testing::StartupTest
{
protected:
    OAuthStartupTest()
        : m_oldDataHome(qgetenv("XDG_DATA_HOME"))
    {
        qputenv("XDG_DATA_HOME", xdg.path().toUtf8());
        // Answers a "query" with the handler held in defaultHandler and takes anything else as
        // setting it to the second argument. Before the first setting a query therefore yields a
        // bare newline, meaning no handler. value() gives an empty string for a missing argument,
        // so short command lines are no problem.
        runner->answer = [this](const QString &, const QStringList &arguments) {
            runtime::ProcessResult result;
            result.exitCode = 0;
            if (arguments.value(0) == QLatin1String("query"))
                result.standardOutput = defaultHandler + '\n';
            else
                defaultHandler = arguments.value(1).toUtf8();
            return result;
        };
        auto &registry = runtime::ServiceRegistry::instance();
        registry.put<runtime::ProcessRunner>(runner);
        registry.put(channel);
        registry.put<database::TavroloDatabase>(std::make_shared<database::TavroloDatabase>());
        // The start-up skips the OAuth services in the test environment, so the flag has to be off
        // before initializeDependencies() runs.
        common::setTestEnvironment(false);
    }

    ~OAuthStartupTest() override
    {
        common::setTestEnvironment(true);
        // A variable that was not set reads as a null array. It is removed again and not set to an
        // empty value, which would be a different state for later tests.
        if (m_oldDataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", m_oldDataHome);
    }

    QTemporaryDir xdg;
    std::shared_ptr<tavrolo::testing::FakeProcessRunner> runner =
        std::make_shared<tavrolo::testing::FakeProcessRunner>();
    std::shared_ptr<platform::DeepLinkChannel> channel =
        std::make_shared<platform::DeepLinkChannel>();
    QByteArray defaultHandler;

private:
    QByteArray m_oldDataHome;
};

TEST_F(OAuthStartupTest, StartUpRegistersTheSchemeAndAForwardedLinkReachesTheIntakeMasked)
{
    auto &registry = runtime::ServiceRegistry::instance();
    tavrolo::testing::awaitTask(initializeDependencies(registry));

    QFile entry(xdg.filePath(QStringLiteral("applications/tavrolo-url-handler.desktop")));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    // Links in the path are resolved, as the entry is expected to name the real file.
    const QString executable =
        QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    // The newlines at both ends make this match a whole line of the entry. The quotes keep a path
    // with spaces in one piece, and %u is where the desktop puts the link.
    const QByteArray exec = "\nExec=\"" + executable.toUtf8() + "\" %u\n";
    EXPECT_TRUE(entry.readAll().contains(exec));
    // Two runs are expected, the second of them setting the default, since no handler was known at
    // first.
    ASSERT_EQ(runner->ran.size(), 2U);
    EXPECT_EQ(runner->ran[1].second.value(0), QStringLiteral("default"));
    EXPECT_EQ(defaultHandler, QByteArray("tavrolo-url-handler.desktop"));

    const auto intake = registry.tryFind<integrations::OAuthCallbackIntake>();
    ASSERT_NE(intake, nullptr);
    EXPECT_NE(registry.tryFind<integrations::OAuthCoordinator>(), nullptr);
    // As while a Polar flow waits for the provider URL's state "b".
    intake->expectCallback(QStringLiteral("polar"), QStringLiteral("b"));
    EXPECT_TRUE(channel->deliver(QStringLiteral("tavrolo://oauth/callback/polar?code=a&state=b")));
    // The link is handed on through the event loop, so the intake is looked at after a turn of it.
    tavrolo::testing::settleEvents();
    EXPECT_EQ(intake->bufferedCount(QStringLiteral("polar")), 1);
    const QStringList lines = log.messages();
    EXPECT_TRUE(lines.contains(QStringLiteral("[OAuthDeepLinkBridge] Received forwarded deep link: "
                                              "tavrolo://oauth/callback/polar?code=redacted&state="
                                              "redacted")))
        << lines.join(QLatin1Char('\n')).toStdString();
    // Searches the whole log, so the code may not appear in the lines of other parts either.
    EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("code=a")));
}

TEST_F(OAuthStartupTest, TheTestEnvironmentRegistersNoneOfIt)
{
    // The constructor has switched the flag off, so it is turned on again before the start-up
    // reads it.
    common::setTestEnvironment(true);
    auto &registry = runtime::ServiceRegistry::instance();
    tavrolo::testing::awaitTask(initializeDependencies(registry));
    EXPECT_EQ(registry.tryFind<integrations::OAuthCoordinator>(), nullptr);
    EXPECT_EQ(registry.tryFind<integrations::OAuthCallbackIntake>(), nullptr);
    EXPECT_TRUE(runner->ran.empty());
}

} // namespace
} // namespace tavrolo::shell
