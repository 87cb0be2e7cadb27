/*
 * Streams HTTP answers from a scripted fake server through HttpClient::sendStreamed and checks
 * what arrives, when it arrives and how it fails. A test queues its answer first, awaits the head,
 * then pulls pieces with HttpBodyStream::next until one carries an error or the end mark; readAll
 * wraps that loop. The answers come from slowBody, which spreads a body over many timed pieces so
 * that reading and sending overlap. The later tests add interceptors, a hand-driven clock for the
 * receive timeout, and a cancel token used before the head or in the middle of the body.
 */
#include "http/http_cancel_token.h"
#include "http/http_client.h"
#include "runtime/clock.h"
#include "support/await_task.h"
#include "support/fake_http_server.h"

#include <gtest/gtest.h>

namespace tavrolo::http {
namespace {

using tavrolo::testing::BodyFraming;
using tavrolo::testing::FakeHttpServer;
using tavrolo::testing::ScriptedResponse;

struct ReadBody
{
    QByteArray bytes;
    // Counts pieces that brought data; the piece that reports the end or an error is not included.
    int pieces = 0;
    /// How many pieces the server had sent when the first one arrived here.
    int sentAtFirstPiece = -1;
    // Set when the stream failed; bytes then still holds what came before the failure.
    std::optional<HttpError> error;
};

// The coroutine shares ownership of the stream, but holds the server as a plain pointer, so the
// server must outlive the task.
QCoro::Task<ReadBody> readAll(std::shared_ptr<HttpBodyStream> body, const FakeHttpServer *server)
{
    ReadBody read;
    for (;;) {
        HttpBodyPiece piece = co_await HttpBodyStream::next(body);
        // The error is looked at before the end mark, so a piece that had both would count as a
        // failure.
        if (piece.error) {
            read.error = piece.error;
            co_return read;
        }
        if (piece.ended)
            co_return read;
        // The post-increment makes this true for the first piece alone. The server's counter has
        // to be read at that moment, because by the end of the loop it would show the whole body
        // as sent.
        if (read.pieces++ == 0)
            read.sentAtFirstPiece = server->bodyPiecesSent();
        read.bytes += piece.bytes;
    }
}

ScriptedResponse slowBody(const QByteArray &body, BodyFraming framing)
{
    ScriptedResponse response;
    response.headers = {{"Content-Type", "text/event-stream"}};
    // One byte per piece, 5 ms apart: the 22 bytes of the framing test take about 110 ms to send,
    // long enough for a reader to catch the server midway.
    response.bodyPieces = ScriptedResponse::piecesOf(body, 1);
    response.pieceInterval = std::chrono::milliseconds(5);
    response.framing = framing;
    return response;
}

class StreamedFramingTest : public ::testing::TestWithParam<BodyFraming>
{};

TEST_P(StreamedFramingTest, PiecesArriveWhileTheServerIsStillSendingAndAddUpToTheBody)
{
    FakeHttpServer server;
    const QByteArray body = "data: one\n\ndata: two\n\n";
    server.enqueue(slowBody(body, GetParam()));
    HttpClientOptions options;
    options.baseUrl = server.baseUrl();
    HttpClient client(options);

    HttpRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/stream");
    request.body = nlohmann::ordered_json{{"stream", true}};
    auto head = tavrolo::testing::awaitTask(client.sendStreamed(request));

    ASSERT_TRUE(head.isSuccess()) << head.errorOrNull()->message.toStdString();
    EXPECT_EQ(head.dataOrNull()->head.statusCode, 200);
    EXPECT_EQ(head.dataOrNull()->head.headers.value("Content-Type"), "text/event-stream");
    // The head comes without body bytes; they are reachable through the stream only.
    EXPECT_TRUE(head.dataOrNull()->head.rawBody.isEmpty());
    const ReadBody read = tavrolo::testing::awaitTask(readAll(head.dataOrNull()->body, &server));
    ASSERT_FALSE(read.error) << read.error->message.toStdString();
    EXPECT_EQ(read.bytes, body);
    // The exact count is left open, since the network may join several sent pieces into one read.
    EXPECT_GT(read.pieces, 1);
    // The body has 22 one-byte pieces, so a client that buffered the whole answer would see 22
    // here, and one that streams sees fewer.
    EXPECT_LT(read.sentAtFirstPiece, int(body.size()));
    EXPECT_EQ(server.requests().at(0).body, R"({"stream":true})");
}

// The three framings mark the end of a body differently: by a byte count, by a last empty chunk,
// or by closing the connection. The reader must see the same bytes and a proper end in each case.
INSTANTIATE_TEST_SUITE_P(Framings,
                         StreamedFramingTest,
                         ::testing::Values(BodyFraming::contentLength,
                                           BodyFraming::chunked,
                                           BodyFraming::closeDelimited));

TEST(HttpStreamingTest, ARefusedStatusIsReadWholeAndFailsAsSendDoes)
{
    FakeHttpServer server;
    // The refused body also trickles in, so the error can hold all of it only if the client reads
    // to the end before it fails.
    ScriptedResponse refused = slowBody(R"({"error":{"message":"boom"}})", BodyFraming::chunked);
    refused.status = 500;
    // Replaces the event-stream type set by slowBody, since the error's data is expected to be
    // parsed JSON.
    refused.headers = {{"Content-Type", "application/json"}};
    server.enqueue(refused);
    HttpClientOptions options;
    options.baseUrl = server.baseUrl();
    HttpClient client(options);

    HttpRequest request;
    request.path = QStringLiteral("/stream");
    const auto result = tavrolo::testing::awaitTask(client.sendStreamed(request));

    ASSERT_TRUE(result.isFailure());
    const HttpError error = *result.errorOrNull();
    EXPECT_EQ(error.kind, HttpErrorKind::BadResponse);
    // Must stop the test when empty, because the lines below dereference the response.
    ASSERT_TRUE(error.response);
    EXPECT_EQ(error.response->statusCode, 500);
    EXPECT_EQ(error.response->rawBody, R"({"error":{"message":"boom"}})");
    EXPECT_EQ(error.response->data["error"]["message"], "boom");
}

/// Marks requests, notes the heads it sees and answers a refused call in its place.
class StreamProbeInterceptor final : public HttpInterceptor
{
public:
    // Changes the request through the reference, so the header goes out with the call that is
    // about to be sent.
    QCoro::Task<void> onRequest(HttpRequest &request) override
    {
        request.headers.set("X-Seen", "1");
        co_return;
    }

    QCoro::Task<void> onResponse(HttpResponse &response) override
    {
        heads.push_back(response.statusCode);
        co_return;
    }

    // Reads error.response without a check, so it suits only failures that came with an answer,
    // such as the 503 below. Returning Success turns the failed call into a successful one.
    QCoro::Task<HttpResult> onError(HttpError error) override
    {
        HttpResponse replacement = *error.response;
        replacement.statusCode = 200;
        replacement.rawBody = "answered in its place";
        co_return common::Success{std::move(replacement)};
    }

    std::vector<int> heads;
};

TEST(HttpStreamingTest, InterceptorsSeeTheRequestTheHeadAndMayAnswerARefusedCall)
{
    FakeHttpServer server;
    // Answers are served in the order they are queued: the first call streams, the second is
    // refused with 503.
    server.enqueue(slowBody("streamed", BodyFraming::chunked));
    server.enqueue(ScriptedResponse::text(503, "busy"));
    HttpClientOptions options;
    options.baseUrl = server.baseUrl();
    HttpClient client(options);
    auto interceptor = std::make_shared<StreamProbeInterceptor>();
    client.addInterceptor(interceptor);

    HttpRequest request;
    request.path = QStringLiteral("/stream");
    auto accepted = tavrolo::testing::awaitTask(client.sendStreamed(request));
    ASSERT_TRUE(accepted.isSuccess());
    // Checked before the body is read: the interceptor has been given the head by the time
    // sendStreamed returns.
    EXPECT_EQ(interceptor->heads, std::vector<int>{200});
    EXPECT_EQ(server.requests().at(0).header("X-Seen"), "1");
    EXPECT_EQ(tavrolo::testing::awaitTask(readAll(accepted.dataOrNull()->body, &server)).bytes,
              "streamed");

    auto replaced = tavrolo::testing::awaitTask(client.sendStreamed(request));
    ASSERT_TRUE(replaced.isSuccess());
    const ReadBody whole =
        tavrolo::testing::awaitTask(readAll(replaced.dataOrNull()->body, &server));
    EXPECT_EQ(whole.bytes, "answered in its place");
    // The replacement is already whole in memory, so its rawBody comes out of the stream as a
    // single piece followed by the end.
    EXPECT_EQ(whole.pieces, 1);
}

TEST(HttpStreamingTest, ABodyThatFallsSilentEndsInAReceiveTimeoutOnTheClock)
{
    FakeHttpServer server;
    ScriptedResponse stalled = slowBody("data: a\n\n", BodyFraming::chunked);
    // The pieces go out without a pause and then the server falls silent with the body unfinished,
    // so the reader gets neither data nor an end.
    stalled.pieceInterval = std::chrono::milliseconds(0);
    stalled.stallAfterPieces = true;
    server.enqueue(stalled);
    // Time on this clock moves by advance(), so the 30 second limit passes without a real wait.
    auto clock = std::make_shared<runtime::ManualClock>();
    HttpClientOptions options;
    options.baseUrl = server.baseUrl();
    options.clock = clock;
    options.receiveTimeout = std::chrono::seconds(30);
    HttpClient client(options);

    HttpRequest request;
    request.path = QStringLiteral("/stream");
    auto head = tavrolo::testing::awaitTask(client.sendStreamed(request));
    ASSERT_TRUE(head.isSuccess());
    auto body = head.dataOrNull()->body;
    QByteArray received;
    // The text "data: a\n\n" is 9 bytes. All of them must be taken first, or the next read would
    // return data instead of waiting.
    while (received.size() < 9) {
        const HttpBodyPiece piece = tavrolo::testing::awaitTask(HttpBodyStream::next(body));
        ASSERT_FALSE(piece.error || piece.ended);
        received += piece.bytes;
    }
    // Starts the read before the clock moves, so that the wait for data is already running when
    // time passes.
    auto rest = HttpBodyStream::next(body);
    // 29 s is still under the 30 s limit; the 2 s that follow bring the total to 31 and pass it.
    // The short sleep between them uses the shared clock, as the manual one would not move by
    // itself.
    clock->advance(std::chrono::seconds(29));
    tavrolo::testing::awaitTask(runtime::Clock::shared()->sleep(runtime::Milliseconds(20)));
    clock->advance(std::chrono::seconds(2));
    const HttpBodyPiece piece = tavrolo::testing::awaitTask(std::move(rest));

    ASSERT_TRUE(piece.error);
    EXPECT_EQ(piece.error->kind, HttpErrorKind::ReceiveTimeout);
    // The failure stays: a later read says the same.
    const HttpBodyPiece again = tavrolo::testing::awaitTask(HttpBodyStream::next(body));
    ASSERT_TRUE(again.error);
    EXPECT_EQ(again.error->kind, HttpErrorKind::ReceiveTimeout);
}

TEST(HttpStreamingTest, CancellingBeforeTheHeadOrDuringTheBodyFailsAsCancelled)
{
    // The first round cancels while the head is awaited, the second after a piece of the body has
    // arrived.
    for (const bool duringBody : {false, true}) {
        FakeHttpServer server;
        ScriptedResponse answer = slowBody("data: a\n\ndata: b\n\n", BodyFraming::chunked);
        // The 200 ms delay holds the head back, leaving time to cancel before it comes.
        answer.delay = duringBody ? std::chrono::milliseconds(0) : std::chrono::milliseconds(200);
        // The body never ends by itself, so only the cancel can finish the read loop of the second
        // round.
        answer.stallAfterPieces = true;
        server.enqueue(answer);
        HttpClientOptions options;
        options.baseUrl = server.baseUrl();
        HttpClient client(options);
        auto token = std::make_shared<HttpCancelToken>();

        HttpRequest request;
        request.path = QStringLiteral("/stream");
        request.cancelToken = token;
        auto call = client.sendStreamed(request);
        if (!duringBody) {
            // Waits until the server has the request, so the cancel hits a call in flight and not
            // one that has yet to leave.
            ASSERT_TRUE(server.waitForRequests(1));
            token->cancel();
            const auto result = tavrolo::testing::awaitTask(std::move(call));
            ASSERT_TRUE(result.isFailure());
            EXPECT_EQ(result.errorOrNull()->kind, HttpErrorKind::Cancelled);
            EXPECT_FALSE(result.errorOrNull()->response);
            continue;
        }
        const auto head = tavrolo::testing::awaitTask(std::move(call));
        ASSERT_TRUE(head.isSuccess());
        const HttpBodyPiece first =
            tavrolo::testing::awaitTask(HttpBodyStream::next(head.dataOrNull()->body));
        ASSERT_FALSE(first.bytes.isEmpty());
        token->cancel();
        HttpBodyPiece piece;
        // Pieces received before the cancel may still be handed out, so reading goes on until the
        // stream reports an error or its end.
        do {
            piece = tavrolo::testing::awaitTask(HttpBodyStream::next(head.dataOrNull()->body));
        } while (!piece.error && !piece.ended);
        ASSERT_TRUE(piece.error);
        EXPECT_EQ(piece.error->kind, HttpErrorKind::Cancelled);
    }
}

} // namespace
} // namespace tavrolo::http
