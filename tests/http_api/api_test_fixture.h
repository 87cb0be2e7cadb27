/*
 * Runs a real server inside the test process and talks to it over a TCP socket. A test calls
 * serve() first, because it sets the port that host() and request() write into the bytes they
 * send. request() opens a new connection for its one exchange, postJson() goes through it, and
 * json() and message() read the answer that comes back.
 */
#pragma once

#include "features/planning/data/planning_registration.h"
#include "http_api/http_api_server.h"
#include "support/app_stores_fixture.h"
#include "support/raw_http_client.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace tavrolo::http_api::testing {

using tavrolo::testing::RawHttpAnswer;

/// A running API over a temporary application folder with the planning services registered,
/// on a free port; requests are written as raw bytes with a loopback Host.
class ApiServerTest : public tavrolo::testing::AppStoresTest
{
protected:
    ApiServerTest() { planning::registerPlanningServices(m_registry, m_database, m_folder.path()); }

    ~ApiServerTest() override
    {
        // Calling stop() on a server that is not running logs a warning, so a test that never
        // served or already stopped skips it.
        if (m_server && m_server->isRunning())
            m_server->stop();
    }

    void serve(std::optional<BasicAuthConfig> auth = std::nullopt)
    {
        // Port 0 leaves the choice to the system, so the real port can be read only after start().
        m_server = std::make_unique<HttpApiServer>(0, std::move(auth), &m_registry);
        m_server->start();
        m_port = static_cast<quint16>(m_server->boundPort());
    }

    [[nodiscard]] QByteArray host() const { return "127.0.0.1:" + QByteArray::number(m_port); }

    RawHttpAnswer request(const QByteArray &method,
                          const QByteArray &target,
                          const QByteArray &extraHeaders = {},
                          const std::optional<QByteArray> &body = std::nullopt)
    {
        // Extra headers must bring their own line ends, since the blank line that closes the head
        // is added directly after them.
        QByteArray bytes =
            method + ' ' + target + " HTTP/1.1\r\nHost: " + host() + "\r\n" + extraHeaders;
        // A body that is present but empty still sends a length of 0; no body sends no such
        // header.
        if (body)
            bytes += "Content-Length: " + QByteArray::number(body->size()) + "\r\n";
        bytes += "\r\n" + body.value_or(QByteArray());
        tavrolo::testing::RawHttpConnection connection(m_port);
        connection.send(bytes);
        return connection.next(std::chrono::seconds(10), method == "HEAD");
    }

    RawHttpAnswer postJson(const QByteArray &target, const nlohmann::ordered_json &body)
    {
        return request("POST",
                       target,
                       "Content-Type: application/json\r\n",
                       QByteArray::fromStdString(body.dump()));
    }

    static nlohmann::ordered_json json(const RawHttpAnswer &answer)
    {
        // With exceptions off, text that is not JSON gives a discarded value, for which message()
        // returns an empty string.
        return nlohmann::ordered_json::parse(answer.body.toStdString(), nullptr, false);
    }

    static std::string message(const RawHttpAnswer &answer)
    {
        const auto parsed = json(answer);
        return parsed.is_object() && parsed.contains("message")
                   ? parsed["message"].get<std::string>()
                   : std::string();
    }

    std::unique_ptr<HttpApiServer> m_server;
    quint16 m_port = 0;
};

} // namespace tavrolo::http_api::testing
