/*
 * Feeds the parser files with random byte changes and random truncations, and checks that it
 * answers with a session, no session or an error that has a message. Mutants get a matching
 * checksum, while the truncated copies made from them do not. One seeded generator drives all
 * changes, so the order of the originals decides which mutants each one gets.
 */
#include "features/training/fit_parser/fit_parser.h"
#include "fit/fit_file_header.h"
#include "fit/utils/crc.h"
#include "fit_activity_builder.h"
#include "support/file_io.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <random>

namespace tavrolo::fit_parser {
namespace {

fit::Bytes fixture(const char *name)
{
    fit::Bytes bytes =
        tavrolo::testing::readFileByteVector(tavrolo::testing::fixturePath(QLatin1String(name)));
    EXPECT_FALSE(bytes.empty()) << name;
    return bytes;
}

// Twenty records a second apart, two laps of 10 s that follow each other and one session over
// both, so that damage can hit each kind of message.
fit::Bytes smallActivity()
{
    using namespace testing;
    FitTestFile file;
    file.fileId(kActivityFile, kGarmin, 3906, 1714557600000);
    for (std::int64_t i = 0; i < 20; ++i) {
        addRecord(file, {.millis = 1714557600000 + i * 1000, .heartRate = 100, .speed = 2.0});
    }
    addLap(file, {.startMillis = 1714557600000, .elapsedSeconds = 10, .sport = 1});
    addLap(file, {.startMillis = 1714557610000, .elapsedSeconds = 10, .sport = 1});
    addSession(file, {.startMillis = 1714557600000, .elapsedSeconds = 20, .sport = 1});
    return file.bytes();
}

// Changes bytes after the header and writes a matching file CRC, so that the damage reaches
// the messages instead of stopping at the CRC check.
fit::Bytes mutated(const fit::Bytes &original, std::mt19937 &random)
{
    fit::Bytes bytes = original;
    // The first byte of a FIT file is the length of its header.
    const std::size_t headerSize = bytes.empty() ? 0 : bytes[0];
    // At least one byte must lie between the header and the two CRC bytes, or the range below is
    // reversed. With a header of 14, a file of 17 bytes leaves only position 14.
    if (bytes.size() < headerSize + 3) {
        return bytes;
    }
    std::uniform_int_distribution<std::size_t> position(headerSize, bytes.size() - 3);
    // One to four changes. Positions may repeat and a new byte may equal the old one, so a mutant
    // can match its original.
    const int changes = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < changes; ++i) {
        bytes[position(random)] = static_cast<std::uint8_t>(random());
    }
    // The old CRC must go first, as the new one is computed over all the bytes that remain.
    bytes.resize(bytes.size() - 2);
    fit::appendUnsigned(bytes, fit::crc16(bytes), 2, fit::Endian::Little);
    return bytes;
}

void expectMutantsGiveASessionNoneOrATypedError(const std::vector<fit::Bytes> &originals)
{
    // A fixed seed repeats the same mutants on each run with the same standard library.
    std::mt19937 random(7);
    int sessions = 0;
    int errors = 0;
    for (const fit::Bytes &original : originals) {
        for (int round = 0; round < 250; ++round) {
            const fit::Bytes bytes = mutated(original, random);
            const auto result = parseFit(bytes);
            if (!result) {
                ++errors;
                EXPECT_FALSE(result.error().message.isEmpty());
            } else if (result->has_value()) {
                ++sessions;
            }
            // Truncations too.
            const auto cut = parseFit(fit::ByteView(bytes).first(random() % bytes.size()));
            // The cut is always shorter than the mutant and may be empty. An error or no session
            // is fine, but a session must hold at least one sub-session.
            EXPECT_TRUE(!cut || !cut->has_value() || !(*cut)->sessions().empty());
        }
    }
    // Shows that the mutations are neither all harmless nor all fatal; otherwise the loop would
    // prove little.
    EXPECT_GT(sessions, 0);
    EXPECT_GT(errors, 0);
}

TEST(FitParserMutationTest, DamagedFilesGiveASessionNoneOrATypedError)
{
    expectMutantsGiveASessionNoneOrATypedError(
        {smallActivity(), fixture("python-fitparse/garmin-fenix-5-run.fit")});
}

TEST(FitParserMutationTest, DamagedCorpusFilesGiveASessionNoneOrATypedError)
{
    TAVROLO_REQUIRE_FIXTURE("python-fitparse/Activity.fit");
    TAVROLO_REQUIRE_FIXTURE("muktihari-fit/activity_multisport.fit");
    expectMutantsGiveASessionNoneOrATypedError({fixture("python-fitparse/Activity.fit"),
                                                fixture("muktihari-fit/activity_multisport.fit")});
}

} // namespace
} // namespace tavrolo::fit_parser
