/*
 * Pins down the HTTP request parser by its states: fed bytes leave it wanting more, holding a
 * complete request or refused. A table of bad inputs checks the refusal statuses, and hand-written
 * requests check exact limits, split reads and pipelining. A seeded fuzz loop then drives the same
 * calls with damaged input. The order of calls matters throughout: a complete request has to be
 * taken before the parser accepts further bytes, so the tests alternate feeding and taking. Each
 * test, case and fuzz round starts with a fresh parser.
 */
#include "http/http_request_parser.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace tavrolo::http {
namespace {

using State = HttpRequestParser::State;

// One row of the refusal table: the bytes go in with a single feed, which must already end in the
// refusal. The name becomes the test's suffix, so it has to be unique and free of spaces and
// punctuation.
struct RefusalCase
{
    const char *name;
    QByteArray bytes;
    int status;
};

class ParserRefusals : public ::testing::TestWithParam<RefusalCase>
{};

// Every limit is checked before the bytes it guards are all in: a client that never ends its
// request line or headers is refused once it passes the limit.
TEST_P(ParserRefusals, RefuseWithTheirStatus)
{
    HttpRequestParser parser;
    EXPECT_EQ(parser.feed(GetParam().bytes), State::Refused);
    EXPECT_EQ(parser.refusal().status, GetParam().status);
    EXPECT_FALSE(parser.refusal().message.isEmpty());
}

// The names run from X-0 to X-(count - 1), so no header repeats. The blank line that ends the
// headers is left to the caller.
QByteArray headerLines(int count)
{
    QByteArray lines;
    for (int i = 0; i < count; ++i)
        lines += "X-" + QByteArray::number(i) + ": v\r\n";
    return lines;
}

// Several rows stop short on purpose. The unended request line is 5 + 8192 = 8197 bytes with no
// line end, and the 2 MiB body is only declared, so its 413 has to come from the headers alone.
// Content-Length values that conflict, are negative or have too many digits give 400, while a POST
// with no length, or a chunked one, gives 411.
INSTANTIATE_TEST_SUITE_P(
    Limits,
    ParserRefusals,
    ::testing::Values(
        RefusalCase{"RequestLine9KiB", "GET /" + QByteArray(9 * 1024, 'a') + " HTTP/1.1\r\n", 414},
        RefusalCase{"RequestLineUnendedPastLimit", "GET /" + QByteArray(8 * 1024, 'a'), 414},
        RefusalCase{"Headers33KiB", "GET / HTTP/1.1\r\nX-Big: " + QByteArray(33 * 1024, 'b'), 431},
        RefusalCase{"Headers101Lines", "GET / HTTP/1.1\r\n" + headerLines(101) + "\r\n", 431},
        RefusalCase{"Body2MiBFromContentLength",
                    "POST /x HTTP/1.1\r\nContent-Length: 2097152\r\n\r\n",
                    413},
        RefusalCase{"PostWithoutLength", "POST /x HTTP/1.1\r\nHost: a\r\n\r\n", 411},
        RefusalCase{"ChunkedBody", "POST /x HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", 411},
        RefusalCase{"TwoDifferentLengths",
                    "POST /x HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n",
                    400},
        RefusalCase{"NegativeLength", "POST /x HTTP/1.1\r\nContent-Length: -1\r\n\r\n", 400},
        RefusalCase{"HugeLengthDigits",
                    "POST /x HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n",
                    400},
        RefusalCase{"NoVersion", "GET /\r\n\r\n", 400},
        RefusalCase{"OtherVersion", "GET / HTTP/2.0\r\n\r\n", 400},
        RefusalCase{"TargetWithoutSlash", "GET http://x/ HTTP/1.1\r\n\r\n", 400},
        RefusalCase{"HeaderWithoutColon", "GET / HTTP/1.1\r\nBroken\r\n\r\n", 400},
        RefusalCase{"HeaderWithControlByte", "GET / HTTP/1.1\r\nX: a\x01z\r\n\r\n", 400}),
    [](const auto &info) { return std::string(info.param.name); });

// The accepting side of the refusal table: 100 headers pass where 101 are refused, and a body of
// exactly 1 MiB passes.
TEST(HttpRequestParser, LimitsAreInclusive)
{
    HttpRequestParser parser;
    // A request line of exactly 8 KiB with its line end passes.
    const QByteArray prefix = "GET /";
    const QByteArray suffix = " HTTP/1.1\r\n";
    // The prefix takes 5 bytes and the suffix 11, line end included, which leaves 8192 - 16 = 8176
    // for the filler.
    const QByteArray line =
        prefix + QByteArray(8 * 1024 - prefix.size() - suffix.size(), 'a') + suffix;
    ASSERT_EQ(line.size(), 8 * 1024);
    EXPECT_EQ(parser.feed(QByteArray(line + headerLines(100) + "\r\n")), State::Complete);
    EXPECT_EQ(parser.takeRequest().headers.size(), 100U);

    HttpRequestParser bodyParser;
    EXPECT_EQ(bodyParser.feed("POST /x HTTP/1.1\r\nContent-Length: 1048576\r\n\r\n"),
              State::NeedMore);
    EXPECT_EQ(bodyParser.feed(QByteArray(1 << 20, 'x')), State::Complete);
}

// Bytes may arrive one at a time and two requests in one read: each comes out whole, in order.
TEST(HttpRequestParser, ReadsSplitAndPipelinedRequests)
{
    const QByteArray two = "POST /a?b=c%20d HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n\r\nhello"
                           "GET /second HTTP/1.1\r\nConnection: close\r\n\r\n";
    HttpRequestParser parser;
    State state = State::NeedMore;
    qsizetype fed = 0;
    // The loop stops on the last byte of "hello", so fed is then the index of the first byte not
    // yet given to the parser.
    while (state == State::NeedMore && fed < two.size())
        state = parser.feed(two.mid(fed++, 1));
    ASSERT_EQ(state, State::Complete);
    HttpServerRequest first = parser.takeRequest();
    EXPECT_EQ(first.method, "POST");
    EXPECT_EQ(first.path(), QStringLiteral("/a"));
    // The query comes out as sent, with %20 still encoded.
    EXPECT_EQ(first.query(), "b=c%20d");
    EXPECT_EQ(first.body, "hello");
    EXPECT_EQ(first.header("HOST"), QByteArray("x"));
    EXPECT_TRUE(first.keepsAlive());
    // The rest of the bytes were fed already or come now.
    if (parser.state() != State::Complete)
        parser.feed(two.mid(fed));
    ASSERT_EQ(parser.state(), State::Complete);
    HttpServerRequest second = parser.takeRequest();
    EXPECT_EQ(second.path(), QStringLiteral("/second"));
    EXPECT_FALSE(second.keepsAlive());
    EXPECT_EQ(parser.state(), State::NeedMore);
}

// A request waiting to be taken holds back what follows: the parser keeps one request and the
// bytes that came with it, never what a client sends while it is handled.
TEST(HttpRequestParser, TakesNoBytesWhileARequestWaits)
{
    HttpRequestParser parser;
    ASSERT_EQ(parser.feed("GET /a HTTP/1.1\r\n\r\nGET /b"), State::Complete);
    // What is held includes "GET /b", the start of the next request, which arrived in the same
    // feed.
    const qsizetype held = parser.bufferedBytes();
    EXPECT_EQ(parser.feed(QByteArray(1 << 20, 'x')), State::Complete);
    EXPECT_EQ(parser.bufferedBytes(), held);
    EXPECT_EQ(parser.takeRequest().path(), QStringLiteral("/a"));
    EXPECT_TRUE(parser.hasPartialRequest());
    // These bytes continue the held "GET /b". Had any of the 1 MiB been kept, they would not form
    // a valid request line with it.
    EXPECT_EQ(parser.feed(" HTTP/1.1\r\nContent-Length: 3\r\n\r\nab"), State::NeedMore);
    // The count is the whole declared length, not the one byte still missing after "ab".
    EXPECT_EQ(parser.awaitedBodyBytes(), qsizetype{3});
    EXPECT_EQ(parser.feed("c"), State::Complete);
    EXPECT_EQ(parser.awaitedBodyBytes(), std::nullopt);
    EXPECT_EQ(parser.takeRequest().body, "abc");
    EXPECT_FALSE(parser.hasPartialRequest());
}

// Random bytes and random damage to a valid request: the parser never crashes, never buffers
// more than its limits allow, and every outcome is one of its three states with a sane status.
TEST(HttpRequestParserFuzz, SurvivesRandomAndMutatedInput)
{
    // A fixed seed gives the same inputs on every run, so a failing round can be repeated.
    std::mt19937 random(20261228);
    const QByteArray valid = "POST /api/v1/training/templates HTTP/1.1\r\nHost: 127.0.0.1:19001\r\n"
                             "Content-Type: application/json\r\nContent-Length: 2\r\n\r\n{}";
    static const char characters[] = "\r\n :/?%GETPOSTHTP1.0Content-Length0123456789\x00\xff";
    // The explicit size keeps the zero byte in the middle, where a plain C string would end, and
    // drops only the terminator.
    const QByteArray alphabet(characters, sizeof(characters) - 1);
    for (int round = 0; round < 3000; ++round) {
        HttpRequestParser parser;
        QByteArray input = valid;
        const int mutations = 1 + static_cast<int>(random() % 8);
        for (int m = 0; m < mutations; ++m) {
            // The position may equal the size, which is valid for an insert at the end. Removing
            // and overwriting need an existing byte, so they skip that position.
            const auto at =
                static_cast<qsizetype>(random() % static_cast<unsigned>(input.size() + 1));
            switch (random() % 3) {
            case 0:
                input.insert(at, alphabet[static_cast<qsizetype>(random() % alphabet.size())]);
                break;
            case 1:
                if (at < input.size())
                    input.remove(at, 1);
                break;
            default:
                if (at < input.size())
                    input[at] = static_cast<char>(random() % 256);
            }
        }
        // Every third round drops the mutated request for 0 to 19999 bytes without a line end, so
        // the longer ones run into the request line limit.
        if (round % 3 == 0)
            input = QByteArray(static_cast<qsizetype>(random() % 20000), 'x');
        qsizetype offset = 0;
        int completed = 0;
        while (offset < input.size() && parser.state() != State::Refused && completed < 50) {
            const auto chunk = static_cast<qsizetype>(1 + random() % 700);
            parser.feed(input.mid(offset, chunk));
            offset += chunk;
            // Taking one request can bring up the next from the same chunk. All must be taken
            // before the next feed, whose bytes would otherwise be ignored while offset moves past
            // them.
            while (parser.state() == State::Complete) {
                const HttpServerRequest request = parser.takeRequest();
                EXPECT_LE(request.body.size(), 1 << 20);
                EXPECT_FALSE(request.method.isEmpty());
                ++completed;
            }
        }
        // Input that merely ends early leaves the parser wanting more, which is also a valid
        // outcome.
        if (parser.state() == State::Refused) {
            const int status = parser.refusal().status;
            EXPECT_TRUE(status == 400 || status == 411 || status == 413 || status == 414
                        || status == 431)
                << status;
        }
    }
}

} // namespace
} // namespace tavrolo::http
