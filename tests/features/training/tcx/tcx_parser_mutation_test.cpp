/*
 * Damages a recorded file in 300 random ways and checks that parseTcx still ends in a session, in
 * none, or in an error with a message. The generator has a fixed seed and std::mt19937 is fully
 * specified, so each run sees the same damage and a failing round can be repeated.
 */
#include "features/training/tcx/tcx_parser.h"
#include "support/file_io.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <random>

namespace tavrolo::tcx {
namespace {

// Damage of the kinds real files show: cut tags, stray characters, lost or doubled pieces.
QByteArray mutated(const QByteArray &original, std::mt19937 &random)
{
    QByteArray bytes = original;
    static const QByteArray kPieces[] = {"<", ">", "</", "&", "\"", "x", "", "\xff", "1.5e400"};
    const int changes = 1 + static_cast<int>(random() % 3);
    // The emptiness check also keeps the modulo below from dividing by zero once a removal has
    // taken the last byte.
    for (int i = 0; i < changes && !bytes.isEmpty(); ++i) {
        const auto at = static_cast<qsizetype>(random() % static_cast<std::uint32_t>(bytes.size()));
        const auto length = static_cast<qsizetype>(random() % 12);
        switch (random() % 3) {
        case 0:
            bytes.remove(at, length);
            break;
        case 1:
            bytes.insert(at, kPieces[random() % std::size(kPieces)]);
            break;
        default:
            // mid() stops at the end of the bytes and returns a copy, so inserting into the same
            // array is well defined.
            bytes.insert(at, bytes.mid(at, length));
            break;
        }
    }
    return bytes;
}

TEST(TcxParserMutationTest, DamagedFilesGiveASessionNoneOrATypedError)
{
    const QByteArray original = tavrolo::testing::readFileBytes(
        tavrolo::testing::fixturePath(QStringLiteral("python-tcxparser/sup_activity_1.tcx")));
    ASSERT_FALSE(original.isEmpty());
    std::mt19937 random(11);
    int sessions = 0;
    int errors = 0;
    for (int round = 0; round < 300; ++round) {
        const auto result = parseTcx(mutated(original, random));
        if (!result) {
            ++errors;
            EXPECT_FALSE(result.error().message.isEmpty());
        } else if (result->has_value()) {
            ++sessions;
            EXPECT_EQ((*result)->sessions().size(), 1U);
        }
    }
    // Both outcomes must occur, or the rounds would show nothing about one of them. Rounds that
    // succeed without a session are counted in neither.
    EXPECT_GT(sessions, 0);
    EXPECT_GT(errors, 0);
}

} // namespace
} // namespace tavrolo::tcx
