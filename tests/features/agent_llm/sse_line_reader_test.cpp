/*
 * Cuts small event streams at awkward byte positions and checks which lines the reader releases,
 * what it holds back and when it throws.
 */
#include "features/agent/llm/sse_line_reader.h"

#include <gtest/gtest.h>

namespace tavrolo::agent_llm {
namespace {

// The size must be positive or the loop never advances; mid() shortens the last piece.
std::vector<QByteArray> feedAll(SseLineReader &reader, const QByteArray &stream, int size)
{
    std::vector<QByteArray> lines;
    for (qsizetype at = 0; at < stream.size(); at += size) {
        for (QByteArray &line : reader.feed(stream.mid(at, size)))
            lines.push_back(std::move(line));
    }
    return lines;
}

TEST(SseLineReaderTest, LinesAreHandedOutOnceTheirEndArrivesWhateverThePieces)
{
    // Only \n ends a line: the \r stays in the third one, and the unterminated tail waits in
    // pending().
    const QByteArray stream = "data: {\"a\":1}\n\n: keep-alive\r\ndata: last";
    for (int size : {1, 2, 5, 64}) {
        SseLineReader reader;
        EXPECT_EQ(feedAll(reader, stream, size),
                  (std::vector<QByteArray>{"data: {\"a\":1}", "", ": keep-alive\r"}))
            << size;
        EXPECT_EQ(reader.pending(), "data: last") << size;
    }
}

TEST(SseLineReaderTest, ACodePointSplitBetweenPiecesIsDecodedOnce)
{
    // U+1F600 is four bytes; every split point inside it.
    const QByteArray stream = "data: \xF0\x9F\x98\x80!\n";
    // "data: " is six bytes, so the cuts fall after one, two and three bytes of the emoji.
    for (int cut = 7; cut <= 9; ++cut) {
        SseLineReader reader;
        EXPECT_TRUE(reader.feed(stream.left(cut)).empty());
        std::vector<QByteArray> lines;
        ASSERT_NO_THROW(lines = reader.feed(stream.mid(cut))) << cut;
        ASSERT_EQ(lines.size(), 1U);
        EXPECT_EQ(QString::fromUtf8(lines[0]), QStringLiteral("data: \U0001F600!")) << cut;
    }
}

TEST(SseLineReaderTest, BytesThatAreNotUtf8FailTheStream)
{
    SseLineReader reader;
    // 0xC3 opens a two-byte sequence, which 0x28 cannot continue.
    EXPECT_THROW((void)reader.feed("data: \xC3\x28\n"), MalformedStreamError);
}

} // namespace
} // namespace tavrolo::agent_llm
