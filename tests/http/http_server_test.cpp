#include "http/http_server.h"

#include "support/raw_http_client.h"
#include "support/wait_for.h"

#include <QTimer>
#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

#include <vector>

namespace tavrolo::http {
namespace {

using testing::RawHttpConnection;
using testing::waitFor;

// "/slow" answers after 150 ms, every other path at once; the body names the path.
QCoro::Task<HttpServerResponse> echoPath(HttpServerRequest request)
{
    if (request.path() == u"/slow") {
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(150);
        co_await timer;
    }
    if (request.path() == u"/throw")
        throw std::runtime_error("handler failed");
    co_return HttpServerResponse{200, {{"content-type", "text/plain"}}, request.path().toUtf8()};
}

HttpServerResponse refusal(int status, const QString &message)
{
    return HttpServerResponse{status, {{"content-type", "application/json"}}, message.toUtf8()};
}

class HttpServerTest : public ::testing::Test
{
protected:
    void start(HttpServerLimits limits = {})
    {
        m_server = std::make_unique<HttpServer>(&echoPath, &refusal, limits);
        ASSERT_TRUE(m_server->listen(QHostAddress::LocalHost, 0));
        m_port = m_server->serverPort();
    }

    std::unique_ptr<HttpServer> m_server;
    quint16 m_port = 0;
};

// Keep-alive: pipelined requests are answered one at a time in the order they were sent, even
// when the first takes longer than the second.
TEST_F(HttpServerTest, AnswersPipelinedRequestsInOrderOnOneConnection)
{
    start();
    RawHttpConnection connection(m_port);
    ASSERT_TRUE(connection.connected());
    connection.send("GET /slow HTTP/1.1\r\nHost: h\r\n\r\nGET /fast HTTP/1.1\r\nHost: h\r\n\r\n"
                    "HEAD /head HTTP/1.1\r\nHost: h\r\n\r\n");
    const auto first = connection.next();
    const auto second = connection.next();
    const auto third = connection.next(std::chrono::seconds(10), true);
    EXPECT_EQ(first.body, "/slow");
    EXPECT_EQ(second.body, "/fast");
    EXPECT_EQ(second.headers.value("connection"), "keep-alive");
    EXPECT_EQ(third.status, 200);
    EXPECT_EQ(third.headers.value("content-length"), "5");
    EXPECT_TRUE(third.body.isEmpty());
    EXPECT_FALSE(third.closed);
}

TEST_F(HttpServerTest, RefusalsAreAnsweredAndCloseTheConnection)
{
    start();
    RawHttpConnection connection(m_port);
    connection.send("POST /x HTTP/1.1\r\nHost: h\r\nContent-Length: 2097152\r\n\r\n");
    const auto answer = connection.next();
    EXPECT_EQ(answer.status, 413);
    EXPECT_EQ(answer.body, "Request body too large");
    EXPECT_TRUE(connection.closedWithin(std::chrono::seconds(3)));

    // A thrown handler error is the server's own plain 500, the connection stays usable.
    RawHttpConnection other(m_port);
    other.send("GET /throw HTTP/1.1\r\nHost: h\r\n\r\nGET /after HTTP/1.1\r\nHost: h\r\n\r\n");
    EXPECT_EQ(other.next().status, 500);
    EXPECT_EQ(other.next().body, "/after");
}

TEST_F(HttpServerTest, SeventeenthConnectionGets503)
{
    start();
    std::vector<std::unique_ptr<RawHttpConnection>> open;
    for (int i = 0; i < 16; ++i) {
        open.push_back(std::make_unique<RawHttpConnection>(m_port));
        ASSERT_TRUE(open.back()->connected());
    }
    ASSERT_TRUE(waitFor([this] { return m_server->connectionCount() == 16; }));
    RawHttpConnection extra(m_port);
    const auto refused = extra.next();
    EXPECT_EQ(refused.status, 503);
    EXPECT_TRUE(extra.closedWithin(std::chrono::seconds(3)));
    // The sixteen are still served, and a closed one frees its place.
    open.front()->send("GET /still HTTP/1.1\r\nHost: h\r\n\r\n");
    EXPECT_EQ(open.front()->next().body, "/still");
    open.pop_back();
    ASSERT_TRUE(waitFor([this] { return m_server->connectionCount() == 15; }));
    RawHttpConnection admitted(m_port);
    admitted.send("GET /in HTTP/1.1\r\nHost: h\r\n\r\n");
    EXPECT_EQ(admitted.next().body, "/in");
}

TEST_F(HttpServerTest, IdleConnectionsCloseAfterTheirTimeout)
{
    HttpServerLimits limits;
    limits.idleTimeout = std::chrono::milliseconds(200);
    start(limits);
    RawHttpConnection silent(m_port);
    ASSERT_TRUE(silent.connected());
    // Half a request line holds the connection no longer than silence does.
    silent.send("GET /half");
    EXPECT_TRUE(silent.closedWithin(std::chrono::seconds(3)));
}

// Stopping refuses new connections but answers the request under way.
TEST_F(HttpServerTest, CloseAnswersTheRequestUnderWay)
{
    start();
    RawHttpConnection busy(m_port);
    busy.send("GET /slow HTTP/1.1\r\nHost: h\r\n\r\n");
    ASSERT_TRUE(waitFor([this] { return m_server->connectionCount() == 1; }));
    testing::waitFor([] { return false; }, std::chrono::milliseconds(30));
    m_server->close();
    EXPECT_FALSE(m_server->isListening());
    const auto answer = busy.next();
    EXPECT_EQ(answer.body, "/slow");
    EXPECT_TRUE(answer.closed || busy.closedWithin(std::chrono::seconds(3)));
    RawHttpConnection late(m_port);
    EXPECT_FALSE(late.connected());
}

} // namespace
} // namespace tavrolo::http
