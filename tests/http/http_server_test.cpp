#include "http/http_server.h"

#include "runtime/thread_priority.h"
#include "support/raw_http_client.h"
#include "support/resident_memory.h"
#include "support/wait_for.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <QUrlQuery>
#include <qcoro/qcorotimer.h>

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <thread>
#include <vector>

namespace tavrolo::http {
namespace {

using testing::RawHttpConnection;
using testing::waitFor;

using namespace std::chrono_literals;

// Holds "/hold" requests until a test lets them go.
std::atomic<bool> holdRequests{false};
// The thread each request's handler last ran on.
std::atomic<QThread *> handlerThread{nullptr};

QCoro::Task<void> pause(std::chrono::milliseconds length)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(length);
    co_await timer;
}

// "/slow" answers after 150 ms, "/hold" once let go, "/big?bytes=N" with N bytes, every other
// path at once; the body names the path.
QCoro::Task<HttpServerResponse> echoPath(HttpServerRequest request)
{
    handlerThread = QThread::currentThread();
    if (request.path() == u"/slow")
        co_await pause(150ms);
    while (request.path() == u"/hold" && holdRequests)
        co_await pause(10ms);
    if (request.path() == u"/big") {
        const QUrlQuery query(QString::fromLatin1(request.query()));
        co_return HttpServerResponse{
            200,
            {{"content-type", "text/plain"}},
            QByteArray(query.queryItemValue(QStringLiteral("bytes")).toLongLong(), 'b')};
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

// The sockets are served on a thread of the server's own, but the handler, which reads state of
// the thread that made the server, runs on that thread, request after request.
TEST_F(HttpServerTest, HandlersRunOnTheThreadThatMadeTheServer)
{
    start();
    handlerThread = nullptr;
    RawHttpConnection connection(m_port);
    for (int i = 0; i < 3; ++i) {
        connection.send("GET /where HTTP/1.1\r\nHost: h\r\n\r\n");
        EXPECT_EQ(connection.next().body, "/where");
        EXPECT_EQ(handlerThread.load(), QThread::currentThread());
    }
}

// The nice value of every thread named `name` in this process (from /proc/self/task).
std::vector<int> nicesOfThreads(const QByteArray &name)
{
    std::vector<int> nices;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != name)
            continue;
        errno = 0;
        const int nice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(task.toInt()));
        if (errno == 0)
            nices.push_back(nice);
    }
    return nices;
}

// The sockets' thread, which a flood of connections keeps busy, gives way to the thread that
// runs the handlers (the window's) when both wait for a processor: its priority is a background
// thread's, the handlers' thread keeps its own.
TEST_F(HttpServerTest, TheSocketThreadRunsBelowTheHandlersThread)
{
    errno = 0;
    const int ownNice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()));
    ASSERT_EQ(errno, 0);
    if (ownNice >= 19)
        GTEST_SKIP() << "the test runs at the lowest priority already";
    start();
    RawHttpConnection connection(m_port);
    connection.send("GET /where HTTP/1.1\r\nHost: h\r\n\r\n");
    EXPECT_EQ(connection.next().body, "/where");
    const std::vector<int> nices = nicesOfThreads("HTTP server");
    ASSERT_FALSE(nices.empty()) << "no socket thread found";
    for (const int nice : nices)
        EXPECT_EQ(nice, std::min(ownNice + runtime::backgroundNiceStep, 19));
    errno = 0;
    EXPECT_EQ(::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid())), ownNice);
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

// A client over a plain socket, for byte rates and buffer sizes a QTcpSocket would hide: its
// own writes are never queued in this process.
class PlainSocketClient final
{
public:
    explicit PlainSocketClient(quint16 port, int receiveBufferBytes = 0)
        : m_fd(::socket(AF_INET, SOCK_STREAM, 0))
    {
        if (receiveBufferBytes > 0)
            ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &receiveBufferBytes, sizeof(int));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected =
            ::connect(m_fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0;
    }

    ~PlainSocketClient() { ::close(m_fd); }

    PlainSocketClient(const PlainSocketClient &) = delete;
    PlainSocketClient &operator=(const PlainSocketClient &) = delete;

    [[nodiscard]] bool connected() const { return m_connected; }

    /// Sends until done or until one send has waited `stall`; the bytes sent.
    qint64 sendAll(const QByteArray &bytes, std::chrono::milliseconds stall = 5s)
    {
        setTimeout(SO_SNDTIMEO, stall);
        qint64 sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = ::send(m_fd,
                                     bytes.constData() + sent,
                                     static_cast<std::size_t>(bytes.size() - sent),
                                     MSG_NOSIGNAL);
            if (n <= 0)
                break;
            sent += n;
        }
        return sent;
    }

    /// Up to `most` bytes that came, waiting at most `wait`; empty on silence or at the end.
    QByteArray receive(qint64 most, std::chrono::milliseconds wait)
    {
        setTimeout(SO_RCVTIMEO, wait);
        QByteArray bytes(most, Qt::Uninitialized);
        const ssize_t n = ::recv(m_fd, bytes.data(), static_cast<std::size_t>(most), 0);
        if (n <= 0) {
            m_ended = n == 0;
            return {};
        }
        bytes.truncate(n);
        return bytes;
    }

    [[nodiscard]] bool ended() const { return m_ended; }

private:
    void setTimeout(int option, std::chrono::milliseconds length)
    {
        timeval limit{};
        limit.tv_sec = static_cast<time_t>(length.count() / 1000);
        limit.tv_usec = static_cast<suseconds_t>((length.count() % 1000) * 1000);
        ::setsockopt(m_fd, SOL_SOCKET, option, &limit, sizeof(limit));
    }

    int m_fd;
    bool m_connected = false;
    bool m_ended = false;
};

// Sixteen clients that each drip a byte of their request line keep every place taken; they
// lose their places once their requests have not arrived within the limit, and a waiting
// client gets in then. Retrying while refused, it is served within the limit and a margin.
TEST_F(HttpServerTest, DrippingClientsLoseTheirPlacesAtTheArrivalLimit)
{
    HttpServerLimits limits;
    limits.headerArrivalLimit = 1s;
    start(limits);
    std::vector<std::unique_ptr<RawHttpConnection>> dripping;
    for (int i = 0; i < 16; ++i) {
        dripping.push_back(std::make_unique<RawHttpConnection>(m_port));
        ASSERT_TRUE(dripping.back()->connected());
        dripping.back()->send("G");
    }
    ASSERT_TRUE(waitFor([this] { return m_server->connectionCount() == 16; }));
    // Far more often than the idle limit: silence would not close them.
    QTimer drip;
    drip.setInterval(100);
    QObject::connect(&drip, &QTimer::timeout, [&dripping] {
        for (const auto &client : dripping) {
            if (client->socket().state() == QAbstractSocket::ConnectedState)
                client->send("E");
        }
    });
    drip.start();

    QElapsedTimer waited;
    waited.start();
    int refusedFirst = 0;
    testing::RawHttpAnswer answer;
    while (waited.elapsed() < 6000) {
        RawHttpConnection client(m_port);
        client.send("GET /health HTTP/1.1\r\nHost: h\r\n\r\n");
        answer = client.next(2s);
        if (answer.status == 200)
            break;
        refusedFirst += answer.status == 503 ? 1 : 0;
        waitFor([] { return false; }, 50ms);
    }
    EXPECT_GT(refusedFirst, 0);
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, "/health");
    EXPECT_LT(waited.elapsed(), 1000 + 2000);
    for (const auto &client : dripping) {
        EXPECT_TRUE(client->closedWithin(2s));
        EXPECT_EQ(client->next(100ms).status, 408);
    }
}

// A body gets the arrival limit plus its length at the slowest rate allowed, however steadily
// its bytes come.
TEST_F(HttpServerTest, ADrippedBodyIsRefusedAtItsRate)
{
    HttpServerLimits limits;
    limits.headerArrivalLimit = 300ms;
    limits.minBodyBytesPerSecond = 1000;
    start(limits);
    RawHttpConnection client(m_port);
    client.send("POST /x HTTP/1.1\r\nHost: h\r\nContent-Length: 200\r\n\r\n");
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer drip;
    drip.setInterval(50);
    QObject::connect(&drip, &QTimer::timeout, [&client] { client.send("b"); });
    drip.start();
    const auto answer = client.next(5s);
    EXPECT_EQ(answer.status, 408);
    // 300 ms and 200 bytes at 1,000 a second.
    EXPECT_GE(elapsed.elapsed(), 450);
    EXPECT_TRUE(answer.closed || client.closedWithin(2s));
}

// Nothing is read while a request is handled: what follows it waits in the socket, whose
// buffer is capped, and then in the sender's. 1.5 GiB sent behind a held request stop after a
// few MiB, and the process grows by less than that.
TEST_F(HttpServerTest, BytesBehindAHeldRequestAreNotReadUntilItIsAnswered)
{
    start();
    holdRequests = true;
    PlainSocketClient client(m_port);
    ASSERT_TRUE(client.connected());
    const QByteArray held = "GET /hold HTTP/1.1\r\nHost: h\r\n\r\n";
    ASSERT_EQ(client.sendAll(held), held.size());
    ASSERT_TRUE(waitFor([this] { return m_server->connectionCount() == 1; }));
    const qint64 residentBefore = testing::residentBytes();
    std::atomic<qint64> sent{0};
    std::atomic<bool> done{false};
    std::thread writer([&] {
        const QByteArray chunk(1 << 20, 'x');
        for (int i = 0; i < 1536; ++i) {
            const qint64 n = client.sendAll(chunk, 1s);
            sent += n;
            // A server that read it all would take the machine's memory: stop early then.
            if (n < chunk.size() || testing::residentBytes() - residentBefore > (512 << 20))
                break;
        }
        done = true;
    });
    ASSERT_TRUE(waitFor([&done] { return done.load(); }, 120s));
    writer.join();
    EXPECT_LT(sent.load(), qint64{64} << 20);
    EXPECT_LE(m_server->bufferedRequestBytes(), 2 * HttpServerLimits{}.readChunkBytes);
    EXPECT_LT(testing::residentBytes() - residentBefore, qint64{16} << 20);

    // Let go, the request is answered; the bytes after it are then read and refused.
    holdRequests = false;
    QByteArray received;
    ASSERT_TRUE(waitFor(
        [&] {
            received += client.receive(1 << 16, 10ms);
            return received.contains("\r\n\r\n/hold") || client.ended();
        },
        10s));
    EXPECT_TRUE(received.startsWith("HTTP/1.1 200 OK"));
}

// The idle limit counts silence: an answer that goes out slowly but steadily is not cut.
// 16 MiB read at about 4 MiB a second take far longer than the 1.5 s idle limit (which stays
// above the pauses the kernel's send buffer makes between two writes).
TEST_F(HttpServerTest, ASlowReaderGetsTheWholeAnswer)
{
    HttpServerLimits limits;
    limits.idleTimeout = 1500ms;
    start(limits);
    constexpr qint64 bodyBytes = qint64{16} << 20;
    PlainSocketClient client(m_port, 32 * 1024);
    ASSERT_TRUE(client.connected());
    client.sendAll("GET /big?bytes=" + QByteArray::number(bodyBytes)
                   + " HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n");
    std::atomic<qint64> received{0};
    std::atomic<bool> done{false};
    std::thread reader([&] {
        // 40 KiB every 10 ms: about 4 MiB a second.
        while (!client.ended()) {
            received += client.receive(40 * 1024, 2s).size();
            std::this_thread::sleep_for(10ms);
        }
        done = true;
    });
    QElapsedTimer elapsed;
    elapsed.start();
    ASSERT_TRUE(waitFor([&done] { return done.load(); }, 20s));
    reader.join();
    EXPECT_GT(received.load(), bodyBytes);
    EXPECT_GT(elapsed.elapsed(), 3000);
}

} // namespace
} // namespace tavrolo::http
