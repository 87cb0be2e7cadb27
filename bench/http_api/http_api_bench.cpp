// What the local API costs: 200 keep-alive "/health" requests on one connection (target: 1 s),
// 10,000 rows of 5 metrics written as the query answer (target: 50 ms) with the window's loop
// never stalled over 16 ms while a worker writes them, a 1 MiB JSON POST read by the request
// parser and the JSON layer (target: 15 ms), and, over the application's own start-up with
// 1,000 planned sessions stored, their list answered in at most 1 ms a request (a client on a
// thread of its own asking one after another) and the window's loop never stalled over 16 ms
// while 64 connections of other threads ask for it as fast as they are answered.
#include "bench/support/app_composition.h"
#include "bench/support/blocking_wait.h"
#include "bench/support/qt_benchmark_main.h"
#include "bench/support/shared_fixture.h"
#include "common/capped_json_parse.h"
#include "common/uuid.h"
#include "features/planning/planning_repositories.h"
#include "http/http_request_parser.h"
#include "http_api/http_api_server.h"
#include "http_api/query_envelopes.h"
#include "runtime/service_registry.h"
#include "runtime/worker_pool.h"
#include "tests/support/temp_app_folder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace tavrolo;
using metric_query::Row;
using metric_query::Rows;

// Reads answers until `count` have come, from the event loop that also runs the server.
bool awaitAnswers(QTcpSocket &socket, int count)
{
    QByteArray buffer;
    int answered = 0;
    QElapsedTimer limit;
    limit.start();
    while (answered < count && limit.elapsed() < 10'000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        buffer += socket.readAll();
        qsizetype end = 0;
        while ((end = buffer.indexOf("\r\n\r\n")) >= 0) {
            const qsizetype lengthAt = buffer.indexOf("content-length: ");
            const qsizetype lengthEnd = buffer.indexOf("\r\n", lengthAt);
            const qsizetype length =
                buffer.mid(lengthAt + 16, lengthEnd - lengthAt - 16).toLongLong();
            if (buffer.size() < end + 4 + length)
                break;
            buffer.remove(0, end + 4 + length);
            ++answered;
        }
    }
    return answered == count;
}

void health200KeepAlive(benchmark::State &state)
{
    runtime::ServiceRegistry registry;
    http_api::HttpApiServer server(0, std::nullopt, &registry);
    server.start();
    const QByteArray request = "GET /health HTTP/1.1\r\nHost: 127.0.0.1:"
                               + QByteArray::number(server.boundPort()) + "\r\n\r\n";
    for (auto _ : state) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(server.boundPort()));
        socket.waitForConnected(3000);
        // One request at a time, each sent when the answer before it is in.
        for (int i = 0; i < 200; ++i) {
            socket.write(request);
            if (!awaitAnswers(socket, 1)) {
                state.SkipWithError("an answer did not come");
                break;
            }
        }
    }
    server.stop();
}

Rows metricRows(int count)
{
    const QString keys[] = {QStringLiteral("training.date"),
                            QStringLiteral("training.distance"),
                            QStringLiteral("training.duration"),
                            QStringLiteral("training.calories"),
                            QStringLiteral("training.sport")};
    const common::DateTime start = common::DateTime::local(2024, 1, 1, 7);
    Rows rows;
    rows.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        Row row;
        row.reserve(5);
        row.append(keys[0], start.add(std::chrono::hours(6 * i)));
        row.append(keys[1], 5000.0 + i);
        row.append(keys[2], 1800 + i % 600);
        row.append(keys[3], 400.5 + i % 300);
        row.append(keys[4], QStringLiteral("running"));
        rows.push_back(std::move(row));
    }
    return rows;
}

void queryAnswerOf10kRows(benchmark::State &state)
{
    const Rows rows = metricRows(10'000);
    const http_api::ApiQueryMetadata metadata{12, 10'000, {QStringLiteral("garmin")}};
    for (auto _ : state)
        benchmark::DoNotOptimize(http_api::queryResponseJsonText(rows, metadata));
}

// The window's loop while a worker writes the answer: its longest gap between two ticks.
void queryAnswerOffTheWindowThread(benchmark::State &state)
{
    const Rows rows = metricRows(10'000);
    const http_api::ApiQueryMetadata metadata{12, 10'000, {QStringLiteral("garmin")}};
    auto pool = std::make_shared<runtime::WorkerPool>();
    qint64 longestGap = 0;
    for (auto _ : state) {
        QElapsedTimer sinceTick;
        sinceTick.start();
        QTimer ticker;
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longestGap = std::max(longestGap, sinceTick.restart());
        });
        ticker.start();
        benchmark::DoNotOptimize(bench::blockingWait(
            runtime::runOnPool(pool, &http_api::queryResponseJsonText, rows, metadata)));
        ticker.stop();
    }
    state.counters["longest_gui_gap_ms"] = static_cast<double>(longestGap);
    pool->shutdown();
}

void post1MiBParsed(benchmark::State &state)
{
    nlohmann::ordered_json body = {
        {"title", "Long"}, {"workoutType", "run"}, {"notes", nlohmann::ordered_json::array()}};
    // Each note adds 37 bytes; a little under 1 MiB in all.
    for (std::size_t i = 0; i < ((std::size_t{1} << 20) - 256) / 37; ++i)
        body["notes"].push_back("a note of some length for the body");
    const QByteArray text = QByteArray::fromStdString(body.dump());
    const QByteArray request =
        "POST /api/v1/training/templates HTTP/1.1\r\nHost: 127.0.0.1:19001\r\n"
        "Content-Type: application/json\r\nContent-Length: "
        + QByteArray::number(text.size()) + "\r\n\r\n" + text;
    if (text.size() > (1 << 20) || text.size() < (1 << 20) - 4096) {
        state.SkipWithError("the body is not about 1 MiB");
        return;
    }
    for (auto _ : state) {
        http::HttpRequestParser parser;
        // As a socket hands it over: 64 KiB reads.
        for (qsizetype at = 0; at < request.size(); at += 65536)
            parser.feed(QByteArrayView(request).sliced(
                at, std::min<qsizetype>(65536, request.size() - at)));
        const http::HttpServerRequest parsed = parser.takeRequest();
        benchmark::DoNotOptimize(common::parseCappedJson(std::string_view(
            parsed.body.constData(), static_cast<std::size_t>(parsed.body.size()))));
    }
}

// The application's start-up over a new application folder, 1,000 planned sessions stored
// through its planning repository, and the API served from its registry.
struct PlannedSessionsServed
{
    PlannedSessionsServed()
    {
        app = std::make_unique<bench::AppComposition>();
        auto repository =
            app->registry().find<planning::AbstractPlannedTrainingSessionRepository>();
        const common::DateTime first = common::DateTime::local(2025, 1, 1, 7);
        for (int i = 0; i < 1000; ++i) {
            planning::PlannedTrainingSession session;
            session.id = common::generateUuidV4();
            session.templateId = QStringLiteral("template-%1").arg(i % 20);
            session.scheduledDate = first.addCalendarDays(i);
            session.notes = QStringLiteral("Easy aerobic, keep it conversational");
            session.createdDate = first;
            bench::blockingWait(repository->savePlannedSession(std::move(session)));
        }
        server = std::make_unique<http_api::HttpApiServer>(0, std::nullopt, &app->registry());
        server->start();
        request = "GET /api/v1/training/sessions HTTP/1.1\r\nHost: 127.0.0.1:"
                  + QByteArray::number(server->boundPort()) + "\r\n\r\n";
    }

    ~PlannedSessionsServed()
    {
        server->stop();
        // The closed server's connections go before the stores do.
        QCoreApplication::processEvents();
        server.reset();
        app.reset();
    }

    PlannedSessionsServed(const PlannedSessionsServed &) = delete;
    PlannedSessionsServed &operator=(const PlannedSessionsServed &) = delete;

    [[nodiscard]] quint16 port() const { return static_cast<quint16>(server->boundPort()); }

    // First, so that the stores open in it and are gone before it.
    tavrolo::testing::TempAppFolder folder;
    std::unique_ptr<bench::AppComposition> app;
    std::unique_ptr<http_api::HttpApiServer> server;
    QByteArray request;
};

PlannedSessionsServed &served()
{
    return bench::sharedFixture<PlannedSessionsServed>();
}

// A keep-alive client over a plain socket, for threads other than the window's.
class LoadClient final
{
public:
    explicit LoadClient(quint16 port)
        : m_port(port)
    {}

    ~LoadClient() { disconnect(); }

    LoadClient(const LoadClient &) = delete;
    LoadClient &operator=(const LoadClient &) = delete;

    /// The status of one answer to `request`, or 0 when the connection failed; a closed
    /// connection (a refusal, the server's "Connection: close") is opened again next time.
    int exchange(const QByteArray &request)
    {
        if (m_fd < 0 && !connectAgain())
            return 0;
        if (::send(
                m_fd, request.constData(), static_cast<std::size_t>(request.size()), MSG_NOSIGNAL)
            != request.size()) {
            disconnect();
            return 0;
        }
        const int status = readAnswer();
        if (status == 0 || m_closing)
            disconnect();
        return status;
    }

private:
    bool connectAgain()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(m_port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(m_fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0) {
            disconnect();
            return false;
        }
        m_buffer.clear();
        return true;
    }

    void disconnect()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

    bool fill()
    {
        char chunk[65536];
        const ssize_t n = ::recv(m_fd, chunk, sizeof(chunk), 0);
        if (n <= 0)
            return false;
        m_buffer.append(chunk, n);
        return true;
    }

    int readAnswer()
    {
        qsizetype end = -1;
        while ((end = m_buffer.indexOf("\r\n\r\n")) < 0) {
            if (!fill())
                return 0;
        }
        const QByteArray head = m_buffer.left(end).toLower();
        const qsizetype lengthAt = head.indexOf("content-length: ");
        const qsizetype length =
            lengthAt < 0 ? 0
                         : head.mid(lengthAt + 16, head.indexOf('\r', lengthAt) - lengthAt - 16)
                               .toLongLong();
        while (m_buffer.size() < end + 4 + length) {
            if (!fill())
                return 0;
        }
        m_closing = head.contains("connection: close");
        const int status = head.mid(9, 3).toInt();
        m_buffer.remove(0, end + 4 + length);
        return status;
    }

    quint16 m_port;
    int m_fd = -1;
    QByteArray m_buffer;
    bool m_closing = false;
};

// One request after another from a thread of its own; the window's thread only serves, waiting
// in its event loop between requests as the application's does (a spinning loop would answer
// without ever being woken). The iteration's time is the answer's as the client saw it.
void plannedSessionList1000(benchmark::State &state)
{
    PlannedSessionsServed &s = served();
    LoadClient client(s.port());
    // The client sleeps until it is asked.
    std::mutex mutex;
    std::condition_variable askedChanged;
    int asked = 0;
    bool stop = false;
    std::atomic<qint64> lastNanos{0};
    std::atomic<int> failures{0};
    // The window's loop of the request under way; the client ends it once it has the answer.
    QObject window;
    QEventLoop *waiting = nullptr;
    std::thread asking([&] {
        int done = 0;
        while (true) {
            {
                std::unique_lock lock(mutex);
                askedChanged.wait(lock, [&] { return stop || asked != done; });
                if (stop)
                    break;
            }
            const auto started = std::chrono::steady_clock::now();
            if (client.exchange(s.request) != 200)
                ++failures;
            lastNanos = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            std::chrono::steady_clock::now() - started)
                            .count();
            ++done;
            QMetaObject::invokeMethod(&window, [&waiting] { waiting->quit(); });
        }
    });
    int sent = 0;
    for (auto _ : state) {
        QEventLoop loop;
        waiting = &loop;
        {
            const std::lock_guard lock(mutex);
            asked = ++sent;
        }
        askedChanged.notify_one();
        // Every request ends exactly one loop: the one it started.
        loop.exec();
        state.SetIterationTime(static_cast<double>(lastNanos.load()) / 1e9);
    }
    {
        const std::lock_guard lock(mutex);
        stop = true;
    }
    askedChanged.notify_one();
    asking.join();
    if (failures > 0)
        state.SkipWithError("an answer was not 200");
}

// The window's thread's own time, as the kernel counts it (/proc/thread-self/schedstat): the
// processor time it has had and the time it has waited for a processor while it could run.
class ThreadTimes final
{
public:
    /// Counts the times of the calling thread.
    ThreadTimes()
        : m_file(::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC))
    {}

    ~ThreadTimes()
    {
        if (m_file >= 0)
            ::close(m_file);
    }

    ThreadTimes(const ThreadTimes &) = delete;
    ThreadTimes &operator=(const ThreadTimes &) = delete;

    struct Sample
    {
        double runningMs = 0;
        double waitingMs = 0;
    };

    [[nodiscard]] Sample now() const
    {
        Sample sample;
        char text[128] = {};
        if (m_file < 0 || ::pread(m_file, text, sizeof(text) - 1, 0) <= 0)
            return sample;
        unsigned long long running = 0;
        unsigned long long waiting = 0;
        if (std::sscanf(text, "%llu %llu", &running, &waiting) == 2) {
            sample.runningMs = static_cast<double>(running) / 1e6;
            sample.waitingMs = static_cast<double>(waiting) / 1e6;
        }
        return sample;
    }

private:
    int m_file;
};

// The window's loop running as the application's does: waiting for events, not spinning, so
// that the scheduler treats its thread as it treats the window's (a thread that sleeps until
// it has something to do), for `ms` milliseconds.
void runWindowLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// 64 connections of other threads ask for the list as fast as they are answered (those beyond
// the server's 16 places are refused and come again) for two seconds, while a timer of the
// window's loop ticks every millisecond: its longest gap is the longest stall of the window.
// Within that gap, the processor time the window's thread had (its own work) and the time it
// waited for a processor while it could have run (the machine's cores taken by others).
void windowStallUnder64Connections(benchmark::State &state)
{
    PlannedSessionsServed &s = served();
    for (auto _ : state) {
        std::atomic<bool> stop{false};
        std::atomic<qint64> ok{0};
        std::atomic<qint64> refused{0};
        std::atomic<int> finished{0};
        std::vector<std::thread> clients;
        clients.reserve(64);
        for (int i = 0; i < 64; ++i) {
            clients.emplace_back([&] {
                {
                    LoadClient client(s.port());
                    while (!stop) {
                        const int status = client.exchange(s.request);
                        (status == 200 ? ok : refused) += 1;
                    }
                }
                ++finished;
            });
        }
        const ThreadTimes times;
        QElapsedTimer sinceTick;
        QElapsedTimer running;
        double longestGap = 0;
        int gapsOverFrame = 0;
        ThreadTimes::Sample inLongestGap;
        ThreadTimes::Sample atTick = times.now();
        QTimer ticker;
        ticker.setTimerType(Qt::PreciseTimer);
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const double gap = static_cast<double>(sinceTick.nsecsElapsed()) / 1e6;
            sinceTick.restart();
            const ThreadTimes::Sample sample = times.now();
            gapsOverFrame += gap > 16.0 ? 1 : 0;
            if (gap > longestGap) {
                longestGap = gap;
                inLongestGap = {sample.runningMs - atTick.runningMs,
                                sample.waitingMs - atTick.waitingMs};
            }
            atTick = sample;
        });
        // The stores and the first connections settle before the stall is measured.
        runWindowLoop(300);
        ok = 0;
        refused = 0;
        sinceTick.start();
        atTick = times.now();
        const ThreadTimes::Sample atStart = atTick;
        ticker.start();
        running.start();
        runWindowLoop(2000);
        ticker.stop();
        const double windowWorkMs = times.now().runningMs - atStart.runningMs;
        const double seconds = static_cast<double>(running.elapsed()) / 1000.0;
        stop = true;
        // The clients' last requests are answered while they finish.
        while (finished.load() < 64)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        for (std::thread &client : clients)
            client.join();
        state.counters["longest_gui_gap_ms"] = longestGap;
        state.counters["gui_busy_in_longest_gap_ms"] = inLongestGap.runningMs;
        state.counters["gui_waiting_for_core_in_longest_gap_ms"] = inLongestGap.waitingMs;
        // Neither working nor waiting for a processor: asleep past its timer (a processor of
        // the machine woken late).
        state.counters["gui_asleep_in_longest_gap_ms"] =
            std::max(0.0, longestGap - inLongestGap.runningMs - inLongestGap.waitingMs);
        state.counters["gui_gaps_over_16ms"] = gapsOverFrame;
        // The window's thread's processor time a list answered (its ticks included).
        state.counters["gui_ms_per_list"] =
            ok.load() > 0 ? windowWorkMs / static_cast<double>(ok.load()) : 0.0;
        state.counters["lists_per_second"] = static_cast<double>(ok.load()) / seconds;
        state.counters["refused_per_second"] = static_cast<double>(refused.load()) / seconds;
    }
}

} // namespace

BENCHMARK(plannedSessionList1000)
    ->Name("PlannedSessionList/1000")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK(windowStallUnder64Connections)
    ->Name("WindowStall/64connections/PlannedSessionList1000")
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(health200KeepAlive)->Unit(benchmark::kMillisecond);
BENCHMARK(queryAnswerOf10kRows)->Unit(benchmark::kMillisecond);
BENCHMARK(queryAnswerOffTheWindowThread)->Unit(benchmark::kMillisecond);
BENCHMARK(post1MiBParsed)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication(
        argc, argv, [] { tavrolo::bench::dropSharedFixture<PlannedSessionsServed>(); });
}
