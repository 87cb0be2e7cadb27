/*
 * Damages real FIT recordings in memory and decodes the result, to show that broken input ends in
 * values or in a reported error. A seed recording is mutated or cut short, walkChain turns the
 * bytes into files of records, and readEverything then reads those records, since part of the
 * decoding waits until a value is asked for. The outcome is taken from the last file of the chain,
 * through isValid or its error. One random generator runs through the seeds of a test, so adding
 * or reordering seeds changes the mutants that follow.
 */
#include "fit_record_walker.h"
#include "support/file_io.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <random>

namespace tavrolo::fit {
namespace {

using tavrolo::testing::readFileByteVector;
using testing::walkChain;

// Touches every value of every decoded record the way a caller would, so lazily decoded paths
// run over hostile bytes too.
void readEverything(const std::vector<testing::WalkedFile> &files)
{
    for (const auto &file : files) {
        for (const auto &record : file.records) {
            if (record.isDefinition()) {
                static_cast<void>(record.definition().toBytes());
                continue;
            }
            const auto &message = record.data();
            for (const auto &field : message.fields()) {
                static_cast<void>(field.getValue(field.getValidSubField(message)));
                static_cast<void>(field.getValues());
            }
            for (const auto &field : message.developerFields()) {
                static_cast<void>(field.getValues());
            }
            static_cast<void>(message.toBytes());
        }
    }
}

// Works on a copy, so each call starts from the intact seed and damage does not pile up between
// iterations. The result can be empty, or equal to the seed when a random byte matches the one it
// replaces.
Bytes mutate(const Bytes &seed, std::mt19937 &random)
{
    Bytes bytes = seed;
    std::uniform_int_distribution<int> kind(0, 5);
    std::uniform_int_distribution<int> byte(0, 255);
    // Uses the size at the moment of the call, so the index stays in range after an earlier step
    // shortened or lengthened the buffer. With an empty buffer size() - 1 would wrap around, which
    // the loop condition prevents.
    const auto at = [&]() {
        return std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(random);
    };
    const int mutations = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < mutations && !bytes.empty(); ++i) {
        switch (kind(random)) {
        case 0:
            bytes[at()] = static_cast<std::uint8_t>(byte(random));
            break;
        case 1:
            bytes[at()] ^= static_cast<std::uint8_t>(1u << (random() % 8));
            break;
        case 2:
            // The new length is at most size() - 1, so this always shortens, possibly to nothing,
            // which ends the loop.
            bytes.resize(at());
            break;
        case 3:
            // Huge sizes and counts: every size and count byte of a definition at its maximum.
            bytes[at()] = 0xFF;
            break;
        case 4:
            // Shifts the bytes from that position on by one, so what follows is read out of step.
            bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at()),
                         static_cast<std::uint8_t>(byte(random)));
            break;
        default:
            // A records length claiming 4 GiB.
            if (bytes.size() >= 8) {
                // Bytes 4 to 7 of a FIT header hold the data size, hence the check for eight
                // bytes.
                std::fill(bytes.begin() + 4, bytes.begin() + 8, 0xFF);
            }
            break;
        }
    }
    return bytes;
}

// Mutates each seed 400 times; most mutations break a file, none may crash or hang, which
// returning shows.
void expectMutantsEndInValuesOrTypedErrors(const std::vector<const char *> &seeds)
{
    // The fixed seed repeats the same sequence on each run, so a failing iteration can be
    // reproduced.
    std::mt19937 random(20261216);
    std::size_t failures = 0;
    std::size_t runs = 0;
    for (const char *seedPath : seeds) {
        SCOPED_TRACE(seedPath);
        const Bytes seed =
            readFileByteVector(tavrolo::testing::fixturePath(QString::fromUtf8(seedPath)));
        ASSERT_FALSE(seed.empty());
        for (int iteration = 0; iteration < 400; ++iteration) {
            const Bytes bytes = mutate(seed, random);
            const auto files = walkChain(bytes);
            readEverything(files);
            ++runs;
            failures += files.empty() || !files.back().isValid() ? 1 : 0;
        }
    }
    // Shows that the mutations really do damage: three seeds give 1200 runs, of which at least 601
    // must fail.
    EXPECT_GT(failures, runs / 2);
}

TEST(MutationFuzz, MutatedCarriedRecordingsEndInValuesOrTypedErrors)
{
    expectMutantsEndInValuesOrTypedErrors({"python-fitparse/antfs-dump.63.fit",
                                           "python-fitparse/garmin-fenix-5-run.fit",
                                           "muktihari-fit/valid_only_contain_fileid.fit"});
}

TEST(MutationFuzz, MutatedCorpusRecordingsEndInValuesOrTypedErrors)
{
    const std::vector<const char *> seeds{
        "python-fitparse/Activity.fit",
        "python-fitparse/WorkoutCustomTargetValues.fit",
        "muktihari-fit/activity_multisport.fit",
        "muktihari-fit/activity_poolswim.fit",
    };
    for (const char *seed : seeds)
        TAVROLO_REQUIRE_FIXTURE(QString::fromUtf8(seed));
    expectMutantsEndInValuesOrTypedErrors(seeds);
}

TEST(MutationFuzz, EveryTruncationOfARecordedFileFails)
{
    const Bytes seed =
        readFileByteVector(tavrolo::testing::fixturePath("python-fitparse/garmin-fenix-5-run.fit"));
    ASSERT_FALSE(seed.empty());
    // Stops one byte short of the full length, since the complete file is not a truncation.
    for (std::size_t length = 0; length < seed.size(); ++length) {
        SCOPED_TRACE(length);
        const auto files =
            walkChain(Bytes(seed.begin(), seed.begin() + static_cast<std::ptrdiff_t>(length)));
        readEverything(files);
        if (length == 0) {
            EXPECT_TRUE(files.empty());
            continue;
        }
        ASSERT_FALSE(files.empty());
        EXPECT_TRUE(files.back().error.has_value());
    }
}

} // namespace
} // namespace tavrolo::fit
