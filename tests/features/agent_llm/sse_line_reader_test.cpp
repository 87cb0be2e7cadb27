#include "features/agent/llm/sse_line_reader.h"

#include <gtest/gtest.h>

namespace tavrolo::agent_llm {
namespace {

TEST(SseLineReaderTest, LinesAreHandedOutOnceTheirEndArrivesWhateverThePieces)
{
    const QByteArray stream = "data: {\"a\":1}\n\n: keep-alive\r\ndata: last";
    for (int size : {1, 2, 5, 64}) {
        SseLineReader reader;
        QStringList lines;
        for (qsizetype at = 0; at < stream.size(); at += size)
            lines += reader.feed(stream.mid(at, size));
        EXPECT_EQ(
            lines,
            QStringList(
                {QStringLiteral("data: {\"a\":1}"), QString(), QStringLiteral(": keep-alive\r")}))
            << size;
        EXPECT_EQ(reader.pending(), QStringLiteral("data: last")) << size;
    }
}

TEST(SseLineReaderTest, ACodePointSplitBetweenPiecesIsDecodedOnce)
{
    // U+1F600 is four bytes; every split point inside it.
    const QByteArray stream = "data: \xF0\x9F\x98\x80!\n";
    for (int cut = 7; cut <= 9; ++cut) {
        SseLineReader reader;
        QStringList lines = reader.feed(stream.left(cut));
        EXPECT_TRUE(lines.isEmpty());
        ASSERT_NO_THROW(lines = reader.feed(stream.mid(cut)));
        EXPECT_EQ(lines, QStringList({QStringLiteral("data: \U0001F600!")})) << cut;
    }
}

TEST(SseLineReaderTest, BytesThatAreNotUtf8FailTheStream)
{
    SseLineReader reader;
    EXPECT_THROW((void)reader.feed("data: \xC3\x28\n"), MalformedStreamError);
}

} // namespace
} // namespace tavrolo::agent_llm
