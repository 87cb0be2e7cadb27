// What the local API costs: 200 keep-alive "/health" requests on one connection (target: 1 s),
// 10,000 rows of 5 metrics written as the query answer (target: 50 ms) with the window's loop
// never stalled over 16 ms while a worker writes them, and a 1 MiB JSON POST read by the
// request parser and the JSON layer (target: 15 ms).
#include "bench/support/blocking_wait.h"
#include "bench/support/qt_benchmark_main.h"
#include "common/capped_json_parse.h"
#include "http/http_request_parser.h"
#include "http_api/http_api_server.h"
#include "http_api/query_envelopes.h"
#include "runtime/service_registry.h"
#include "runtime/worker_pool.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>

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

} // namespace

BENCHMARK(health200KeepAlive)->Unit(benchmark::kMillisecond);
BENCHMARK(queryAnswerOf10kRows)->Unit(benchmark::kMillisecond);
BENCHMARK(queryAnswerOffTheWindowThread)->Unit(benchmark::kMillisecond);
BENCHMARK(post1MiBParsed)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication(argc, argv);
}
