/*
 * Covers the server from four sides: a server object started and stopped directly, the login made
 * from settings, the process-wide server behind the free functions, and the settings controller
 * that displays all this. Most checks read either the captured log or the observable values of the
 * controller. Servers here are asked for port 0 and so get a free one, except where a port is
 * occupied on purpose. The tests that start a server stop it again, because its running state is
 * shared by the whole process.
 */
#include "http_api/http_api_server.h"

#include "features/settings/service_settings.h"
#include "features/settings/settings_notifier.h"
#include "http_api/advanced_settings_controller.h"
#include "support/log_capture.h"
#include "support/raw_http_client.h"

#include <QTcpServer>

#include <gtest/gtest.h>

namespace tavrolo::http_api {
namespace {

using logging::LogLevel;
using tavrolo::testing::LogCapture;

// Absent and empty are different here: std::nullopt leaves a field unset, while QString() sets it
// to an empty text. The half-login cases below use both.
settings::HttpServerSettings enabledOn(int port,
                                       std::optional<QString> user = std::nullopt,
                                       std::optional<QString> password = std::nullopt)
{
    settings::HttpServerSettings settings;
    settings.enabled = true;
    settings.port = port;
    settings.username = std::move(user);
    settings.password = std::move(password);
    return settings;
}

TEST(HttpApiServer, TakenPortFailsWithItsLogLine)
{
    LogCapture log;
    QTcpServer taken;
    // The listening socket lives until the end of the test, so its port is certain to be taken
    // when the server tries it.
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
    HttpApiServer server(taken.serverPort(), std::nullopt);
    EXPECT_THROW(server.start(), std::runtime_error);
    EXPECT_FALSE(server.isRunning());
    EXPECT_TRUE(log.messages(LogLevel::Error)
                    .contains(QStringLiteral("Failed to start HTTP API server on port %1")
                                  .arg(taken.serverPort())));
}

TEST(HttpApiServer, StartStopAndTheirWarnings)
{
    LogCapture log;
    // Declared before the receiver, so it is destroyed after it. The connection ends with the
    // receiver, and the lambda cannot write to a vector that is gone.
    std::vector<bool> events;
    QObject receiver;
    QObject::connect(&httpApiServerRunningStream(),
                     &HttpApiRunningState::runningChanged,
                     &receiver,
                     [&events](bool running) { events.push_back(running); });
    HttpApiServer server(0, std::nullopt);
    // A stop before the first start gives a warning and no event, as the exact list of events
    // below shows.
    server.stop();
    EXPECT_TRUE(
        log.messages(LogLevel::Warning).contains(QStringLiteral("HTTP API server is not running")));
    server.start();
    // The second start is a warning too, not an exception. Its line names the port that was asked
    // for, 0, while the line of a successful start names the bound one.
    server.start();
    EXPECT_TRUE(log.messages(LogLevel::Warning)
                    .contains(QStringLiteral("HTTP API server is already running on port 0")));
    // Read while the server runs; it is needed again after the stop to try a late connection.
    const int port = server.boundPort();
    EXPECT_TRUE(
        log.messages(LogLevel::Info)
            .contains(QStringLiteral("HTTP API server started on http://localhost:%1").arg(port)));
    server.stop();
    EXPECT_TRUE(log.messages(LogLevel::Info).contains(QStringLiteral("HTTP API server stopped")));
    // Two starts and two stops leave one event of each kind: only real changes of state are sent.
    EXPECT_EQ(events, (std::vector<bool>{true, false}));
    tavrolo::testing::RawHttpConnection late(static_cast<quint16>(port));
    EXPECT_FALSE(late.connected());
}

TEST(HttpApiAuthConfig, MadeOnlyFromBothFields)
{
    EXPECT_FALSE(createAuthConfigFromSettings(enabledOn(1, QStringLiteral("u"))));
    EXPECT_FALSE(createAuthConfigFromSettings(enabledOn(1, std::nullopt, QStringLiteral("p"))));
    const auto both =
        createAuthConfigFromSettings(enabledOn(1, QStringLiteral("u"), QStringLiteral("p")));
    ASSERT_TRUE(both);
    EXPECT_TRUE(both->isValidCredentials(QStringLiteral("u"), QStringLiteral("p")));
    EXPECT_FALSE(both->isValidCredentials(QStringLiteral("u"), QStringLiteral("P")));
    // Swapped fields fail, so the name and the password are each compared with their own
    // counterpart.
    EXPECT_FALSE(both->isValidCredentials(QStringLiteral("p"), QStringLiteral("u")));
}

// The process-wide server: the one test that starts it. Half a login never opens it; the first
// start's port stays; a later start without authentication keeps the earlier one.
TEST(HttpApiProcessServer, SettingsStartItOnceOnTheFirstPort)
{
    LogCapture log;
    startHttpApiServerFromSettings(settings::HttpServerSettings{});
    EXPECT_TRUE(log.messages(LogLevel::Info)
                    .contains(QStringLiteral("HTTP API server is disabled in settings")));

    // A name alone, a name with an empty password, and a password alone. Each is refused with one
    // error line, which makes the three counted below.
    for (const auto &half : {enabledOn(0, QStringLiteral("u")),
                             enabledOn(0, QStringLiteral("u"), QString()),
                             enabledOn(0, std::nullopt, QStringLiteral("p"))}) {
        startHttpApiServerFromSettings(half);
        EXPECT_FALSE(isHttpApiServerRunning());
    }
    EXPECT_EQ(log.messages(LogLevel::Error)
                  .filter(u"authentication needs both a user name and a password")
                  .size(),
              3);

    startHttpApiServerFromSettings(enabledOn(0, QStringLiteral("u"), QStringLiteral("p")));
    ASSERT_TRUE(isHttpApiServerRunning());
    // The server exists already, so both arguments are ignored: it still reports the configured
    // port 0, not 4242, and keeps its login.
    HttpApiServer &server = getHttpApiServer(std::nullopt, 4242);
    EXPECT_EQ(server.port(), 0);
    ASSERT_TRUE(server.auth());
    EXPECT_EQ(server.auth()->username, QStringLiteral("u"));
    stopHttpApiServer();
    EXPECT_FALSE(isHttpApiServerRunning());
    // The reference taken above stays valid over the stop, because the same server object is
    // started again.
    startHttpApiServer(std::nullopt, 4242);
    EXPECT_TRUE(isHttpApiServerRunning());
    EXPECT_EQ(server.port(), 0);
    EXPECT_TRUE(server.auth());
    stopHttpApiServer();
}

class AdvancedSettingsControllerTest : public ::testing::Test
{
protected:
    std::shared_ptr<settings::SettingsNotifier> notifierWith(settings::HttpServerSettings server)
    {
        return std::make_shared<settings::SettingsNotifier>(
            settings::SettingsModel::defaults().copyWith({.httpServer = std::move(server)}),
            nullptr);
    }
};

TEST_F(AdvancedSettingsControllerTest, TypedPortsInRangeOnly)
{
    settings::HttpServerSettings stored;
    stored.port = 80;
    // A stored 80 is shown as it is, although typing 80 is refused below: the range applies to
    // typed text.
    AdvancedSettingsController controller(notifierWith(stored));
    EXPECT_EQ(controller.portText().value(), QStringLiteral("80"));
    EXPECT_EQ(controller.port().value(), 80);
    // The order matters, as all the texts go to one controller and a refused one keeps the last
    // accepted port. After 8080, the texts 80, 65536 and abc therefore leave 8080 in place, while
    // 1024 and 65535 are the two ends of the range and pass.
    for (const auto &[typed, expected] :
         std::vector<std::pair<QString, int>>{{QStringLiteral("8080"), 8080},
                                              {QStringLiteral("80"), 8080},
                                              {QStringLiteral("65536"), 8080},
                                              {QStringLiteral("abc"), 8080},
                                              {QStringLiteral("1024"), 1024},
                                              {QStringLiteral("65535"), 65535}}) {
        controller.setPortText(typed);
        EXPECT_EQ(controller.port().value(), expected) << typed.toStdString();
    }
}

TEST_F(AdvancedSettingsControllerTest, LoginFieldsFollowTheSettings)
{
    auto notifier = notifierWith(enabledOn(19001, QStringLiteral("me")));
    AdvancedSettingsController controller(notifier);
    // A name without a password is no login, so the field shows the default name and not the
    // stored "me".
    EXPECT_EQ(controller.usernameText().value(), QStringLiteral("tavrolo"));
    EXPECT_TRUE(controller.passwordText().value().isEmpty());
    EXPECT_FALSE(controller.useAuthentication().value());
    EXPECT_TRUE(controller.serverEnabled().value());

    notifier->updateSettings(notifier->settings().copyWith(
        {.httpServer = enabledOn(19001, QStringLiteral("me"), QStringLiteral("secret"))}));
    EXPECT_EQ(controller.usernameText().value(), QStringLiteral("me"));
    EXPECT_TRUE(controller.useAuthentication().value());

    // Removing the password clears the switch and leaves the fields' text.
    auto withoutPassword = enabledOn(19001, QStringLiteral("me"));
    // Switched off in the same update, to show that the enabled switch follows the settings as
    // well.
    withoutPassword.enabled = false;
    notifier->updateSettings(notifier->settings().copyWith({.httpServer = withoutPassword}));
    EXPECT_FALSE(controller.useAuthentication().value());
    EXPECT_EQ(controller.passwordText().value(), QStringLiteral("secret"));
    EXPECT_FALSE(controller.serverEnabled().value());
}

TEST_F(AdvancedSettingsControllerTest, ARunningServerShowsEnabled)
{
    LogCapture log;
    AdvancedSettingsController controller(notifierWith(settings::HttpServerSettings{}));
    EXPECT_FALSE(controller.serverEnabled().value());
    // The controller is never handed this server, so it must learn of it through the state shared
    // by the process.
    HttpApiServer server(0, std::nullopt);
    server.start();
    EXPECT_TRUE(controller.serverRunning().value());
    EXPECT_TRUE(controller.serverEnabled().value());
    server.stop();
    EXPECT_FALSE(controller.serverRunning().value());
    // Stopping clears the running state, but the enabled switch that the start turned on stays on.
    EXPECT_TRUE(controller.serverEnabled().value());
}

} // namespace
} // namespace tavrolo::http_api
