// The local HTTP API: switched on in the stored settings, it answers on 127.0.0.1, a template
// posted to it shows on the planning page at once, and a soft restart stops and starts it again.
#include "common/navigation_context.h"
#include "features/settings/settings_notifier.h"
#include "features/settings/settings_repository.h"
#include "http_api/http_api_server.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/log_capture.h"
#include "support/raw_http_client.h"
#include "tests/e2e/app_driver.h"
#include "tests/e2e/journey_steps.h"

#include <QTcpServer>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tavrolo::e2e {
namespace {

using namespace std::chrono_literals;

// Listening on port 0 makes the system pick an unused port. The probe closes when it goes out of
// scope, which frees that port for the API server to bind.
quint16 freeLoopbackPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// The settings document with the API switched on at `port`, stored, then the application
// started again over it as a user's restart does.
void storeApiEnabledAndRestart(int port)
{
    auto &registry = runtime::ServiceRegistry::instance();
    const auto notifier = registry.find<settings::SettingsNotifier>();
    settings::HttpServerSettings server;
    server.enabled = true;
    server.port = port;
    // The save is awaited before the restart, so the application starts over settings that already
    // hold the new port.
    const auto stored = tavrolo::testing::awaitTask(
        registry.find<settings::AbstractSettingsRepository>()->saveSettings(
            notifier->settings().copyWith({.httpServer = server})));
    // ASSERT_TRUE returns from this function only: a failed save skips the restart, while the
    // caller runs on to its own checks.
    ASSERT_TRUE(stored.isSuccess());
    RunningApp::restart();
}

tavrolo::testing::RawHttpAnswer localApiRequest(quint16 port,
                                                const QByteArray &method,
                                                const QByteArray &target,
                                                const QByteArray &jsonBody = {})
{
    QByteArray bytes =
        method + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\n";
    // Only a POST announces its body. The length counts the bytes of the QByteArray, not
    // characters, so a title with non-ASCII letters is still framed correctly.
    if (method == "POST")
        bytes += "Content-Type: application/json\r\nContent-Length: "
                 + QByteArray::number(jsonBody.size()) + "\r\n";
    // The empty line ends the headers; for a GET, whose body is empty here, it also ends the
    // request.
    return tavrolo::testing::rawHttpExchange(port, bytes + "\r\n" + jsonBody);
}

class LocalApiJourney : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RunningApp::instance();
        // The process keeps the port of its first start; a journey run before knows it.
        m_port = http_api::isHttpApiServerRunning()
                     ? static_cast<quint16>(http_api::getHttpApiServer(std::nullopt, 0).port())
                     : freeLoopbackPort();
        storeApiEnabledAndRestart(m_port);
        ASSERT_TRUE(waitUntil([] { return http_api::isHttpApiServerRunning(); }));
        // Read back from the running server, so the requests and the expected log line use the
        // port it really has, even if that differs from the one stored.
        m_port = static_cast<quint16>(http_api::getHttpApiServer(std::nullopt, 0).port());
    }

    quint16 m_port = 0;
};

TEST_F(LocalApiJourney, ATemplatePostedToTheApiShowsInThePlanningSidebar)
{
    const auto health = localApiRequest(m_port, "GET", "/health");
    EXPECT_EQ(health.status, 200);
    EXPECT_EQ(health.body, R"({"status": "ok"})");

    // The page is opened before the POST, so the template has to reach a sidebar already on screen
    // rather than be loaded with the page.
    ASSERT_TRUE(openSidebarPage(QStringLiteral("Planning"))) << describeVisible();
    ASSERT_NE(waitForWidget(QStringLiteral("planning-calendar")), nullptr) << describeVisible();
    if (QWidget *month = visibleWidget(QStringLiteral("planning-view-month")))
        click(month);
    QWidget *sidebar = waitForWidget(QStringLiteral("planning-sidebar-slot"));
    ASSERT_NE(sidebar, nullptr) << describeVisible();

    // The title is sent with a space at each end, while the text awaited below has none.
    // "structure" is an array of one step, 1200 seconds or 20 minutes long.
    const nlohmann::ordered_json body = {
        {"title", " Lunch API tempo "},
        {"workoutType", "RUN"},
        {"structure", {{{"name", "Tempo"}, {"length", {{"unit", "second"}, {"value", 1200}}}}}}};
    const auto created = localApiRequest(
        m_port, "POST", "/api/v1/training/templates", QByteArray::fromStdString(body.dump()));
    ASSERT_EQ(created.status, 200) << created.body.toStdString();
    EXPECT_TRUE(waitUntil([sidebar] {
        return showsText(sidebar, QStringLiteral("Lunch API tempo"));
    })) << describeVisible(sidebar);
}

TEST_F(LocalApiJourney, ASoftRestartStopsTheApiBeforeTheStoresCloseAndStartsItAgain)
{
    // Created before the restart, so that the stop and close messages are captured.
    tavrolo::testing::LogCapture log;
    const auto context = runtime::ServiceRegistry::instance().find<common::NavigationContext>();
    tavrolo::testing::awaitTask(context->softRestart(common::AppRestartReturnTo::None));
    // The server is awaited before the messages are copied, since the copy must also hold its
    // start line.
    ASSERT_TRUE(waitUntil([] { return http_api::isHttpApiServerRunning(); }));
    const QStringList lines = log.messages();
    const qsizetype stopped = lines.indexOf(QStringLiteral("HTTP API server stopped"));
    const qsizetype closed = lines.indexOf(QStringLiteral("Soft restart: SQLite closed"));
    // indexOf gives -1 for a missing line, and -1 would pass the order check below (-1 < 5), so
    // both lines must be found first.
    ASSERT_GE(stopped, 0) << lines.join(u'\n').toStdString();
    ASSERT_GE(closed, 0);
    EXPECT_LT(stopped, closed);
    // Matches a whole message, so the server must come back on the same port as before the
    // restart.
    EXPECT_TRUE(lines.contains(
        QStringLiteral("HTTP API server started on http://localhost:%1").arg(m_port)));
    EXPECT_EQ(localApiRequest(m_port, "GET", "/health").status, 200);
}

} // namespace
} // namespace tavrolo::e2e
