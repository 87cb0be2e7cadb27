/*
 * Exercises FitFile decoding on recordings from the fixture folder and on short files written out
 * byte by byte. The main paths are fromBytes for one file and fromChainedBytes for several files
 * in a row; typed messages such as RecordMessage are then made from the decoded data records to
 * read values. The tests cover intact files, damaged and cut ones, values that must read as
 * absent, and writing back to the same bytes. Two further tests cover the profile lookups and the
 * fields of a file id message. The record bytes are in FIT layout, so a size in a definition must
 * match the data bytes after it.
 */
#include "fit/fit_file.h"

#include "fit/messages/file_id_message.h"
#include "fit/messages/lap_message.h"
#include "fit/messages/record_message.h"
#include "fit/messages/session_message.h"
#include "fit/profile/profile_type.h"
#include "fit/utils/crc.h"
#include "fit_record_walker.h"
#include "hand_written_fit_file.h"
#include "support/file_io.h"
#include "support/files_under.h"
#include "support/fixtures.h"
#include "support/log_capture.h"

#include <QDirIterator>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <set>

namespace tavrolo::fit {
namespace {

using testing::fitFileOf;
using testing::singleRecordFile;

// The typed message of a file's one data record; none when the file or the message does not
// decode, so a test can assert before it reads a value.
template<typename Message>
std::optional<Message> onlyMessage(const Bytes &bytes)
{
    // Record 0 is the definition and record 1 the data. The conditions below are tested in this
    // order so that records is read only after a successful decoding, and position 1 only when it
    // exists.
    const auto file = FitFile::fromBytes(bytes);
    EXPECT_TRUE(file.isSuccess()) << file.error().toString();
    if (!file || file->records().size() < 2 || file->records()[1].dataMessage() == nullptr)
        return std::nullopt;
    auto message = Message::from(*file->records()[1].dataMessage());
    if (!message)
        return std::nullopt;
    return std::move(*message);
}

TEST(FitFile, EveryUndamagedFixtureDecodesEverySegment)
{
    TAVROLO_REQUIRE_CORPUS();
    int decoded = 0;
    for (const QString &path :
         tavrolo::testing::filesUnder(tavrolo::testing::fixturePath(QString()), {"*.fit"})) {
        const Bytes bytes = tavrolo::testing::readFileByteVector(path);
        // Runs before the skip below, so the damaged recordings pass through the decoder too,
        // though their result is not checked here.
        const auto files = FitFile::fromChainedBytes(bytes);
        if (testing::damagedRecordings.contains(QFileInfo(path).fileName())) {
            continue;
        }
        SCOPED_TRACE(path.toStdString());
        ASSERT_TRUE(files.isSuccess()) << files.error().toString();
        // Verified decoding keeps the CRC it computed; lenient decoding keeps the stored one.
        const auto stored = FitFile::fromChainedBytes(bytes, {.verifyCrc = false});
        ASSERT_TRUE(stored.isSuccess());
        // Equal counts are needed before the loop, which uses one index for both lists.
        ASSERT_EQ(stored->size(), files->size());
        for (std::size_t i = 0; i < files->size(); ++i) {
            EXPECT_FALSE((*files)[i].records().empty());
            // The computed and the stored CRC come from separate decodings, so equality shows that
            // the check really compared the file's own value.
            EXPECT_EQ((*files)[i].crc(), (*stored)[i].crc()) << "segment " << i;
        }
        ++decoded;
    }
    // Without a lower bound, an empty folder or a skip list that matches too much would pass
    // unnoticed.
    EXPECT_GE(decoded, 30);
}

// What SOURCES.md calls damaged goes through the file decoder as through an importer: a single
// file is all or nothing; of a chain, the files before the damage still read one by one.
TEST(FitFile, DamagedFixturesEndInTypedErrors)
{
    struct Case
    {
        const char *path = nullptr;
        // The first file: nothing when it decodes with a verified CRC, else its error's kind.
        std::optional<FitErrorKind> first;
        // Each row sets this, as the chain fails in each case; the test dereferences it without a
        // check.
        std::optional<FitErrorKind> chain;
        // The first file decodes once the CRC check is off.
        bool decodesWithoutCrcCheck = false;
    };

    // In the rows with an empty first value, the first file is whole and the damage lies behind
    // it, so fromBytes succeeds where fromChainedBytes fails. Where the last column is false, the
    // damage is not just a wrong CRC, and switching the check off does not help.
    const Case cases[] = {
        {"python-fitparse/activity-filecrc.fit", FitErrorKind::Plain, FitErrorKind::Plain, true},
        {"python-fitparse/activity-activity-filecrc.fit", std::nullopt, FitErrorKind::Plain, true},
        {"python-fitparse/activity-settings-corruptheader.fit",
         std::nullopt,
         FitErrorKind::Plain,
         true},
        {"python-fitparse/activity-settings-nodata.fit", std::nullopt, FitErrorKind::Range, true},
        {"python-fitparse/activity-unexpected-eof.fit",
         FitErrorKind::Range,
         FitErrorKind::Range,
         false},
        {"python-fitparse/nick.fit", FitErrorKind::Range, FitErrorKind::Range, false},
        {"python-fitparse/strava-android-app-201.10-b1218918.fit",
         FitErrorKind::InvalidArgument,
         FitErrorKind::InvalidArgument,
         false},
    };
    // All fixtures are looked for before the first one is decoded, so the cases are not left half
    // done when a later file is missing.
    for (const auto &c : cases)
        TAVROLO_REQUIRE_FIXTURE(QString::fromUtf8(c.path));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        const Bytes bytes = tavrolo::testing::readFileByteVector(
            tavrolo::testing::fixturePath(QString::fromUtf8(c.path)));
        // Empty bytes would end in a decoding error as well, and an unreadable fixture could then
        // pass for a damaged one.
        ASSERT_FALSE(bytes.empty());
        const auto first = FitFile::fromBytes(bytes);
        if (c.first) {
            ASSERT_FALSE(first.isSuccess());
            EXPECT_EQ(first.error().kind, *c.first) << first.error().toString();
        } else {
            ASSERT_TRUE(first.isSuccess()) << first.error().toString();
            EXPECT_FALSE(first->records().empty());
        }
        const auto chain = FitFile::fromChainedBytes(bytes);
        ASSERT_FALSE(chain.isSuccess());
        EXPECT_EQ(chain.error().kind, *c.chain) << chain.error().toString();
        // Looks at the first file only, so it also holds for the rows where the damage comes later
        // in the chain.
        EXPECT_EQ(FitFile::fromBytes(bytes, {.verifyCrc = false}).isSuccess(),
                  c.decodesWithoutCrcCheck);
    }
}

TEST(FitFile, CrcMismatchNamesBothValuesAndCanBeIgnored)
{
    Bytes bytes = singleRecordFile(0, {{0, 1, 0}}, {4});
    // Changes the high byte of the stored CRC, since the low byte comes first. The records stay
    // intact, so the CRC is the only thing wrong.
    bytes.back() ^= 0xFF;
    const auto failed = FitFile::fromBytes(bytes);
    ASSERT_FALSE(failed.isSuccess());
    const std::uint16_t stored = bytes[bytes.size() - 2] | (bytes.back() << 8);
    const std::uint16_t computed = crc16(ByteView(bytes).first(bytes.size() - 2));
    char expected[128];
    // The casts match the unsigned int that %x reads from variadic arguments. %x pads nothing, so
    // 0x0012 would appear as 0x12, and the message must be formatted the same way.
    std::snprintf(expected,
                  sizeof expected,
                  "Calculated CRC 0x%x does not match the CRC in the file 0x%x",
                  unsigned(computed),
                  unsigned(stored));
    EXPECT_EQ(failed.error().message, expected);
    const auto lenient = FitFile::fromBytes(bytes, {.verifyCrc = false});
    ASSERT_TRUE(lenient.isSuccess());
    // With the check off, the file keeps the CRC it was read with and not the computed one.
    EXPECT_EQ(lenient->crc(), stored);
}

TEST(FitFile, RoundTripsToTheSameBytes)
{
    const Bytes bytes = singleRecordFile(0, {{0, 1, 0}, {1, 2, 0x84}}, {4, 1, 0});
    const auto file = FitFile::fromBytes(bytes);
    ASSERT_TRUE(file.isSuccess());
    // Compares the whole file, so header and CRC must come back unchanged as well as the records.
    EXPECT_EQ(*file->toBytes(), bytes);
}

TEST(FitFile, MessageGettersReadScaledValues)
{
    // Little-endian 0x0036EE80 is 3600000 and is stored in thousandths of a second, so it reads as
    // 3600.0. 0x0001E240 is 123456 in hundredths of a metre, so 1234.56.
    const auto lap = onlyMessage<LapMessage>(singleRecordFile(
        19, {{7, 4, 0x86}, {9, 4, 0x86}}, {0x80, 0xEE, 0x36, 0x00, 0x40, 0xE2, 0x01, 0x00}));
    ASSERT_TRUE(lap.has_value());
    EXPECT_EQ(lap->totalElapsedTime(), 3600.0);
    EXPECT_EQ(lap->totalDistance(), 1234.56);
    // 0x3B9ACA00 is 1000000000 seconds since the FIT epoch, which lies 631065600 seconds after the
    // Unix epoch. The sum in milliseconds is 1631065600000.
    const auto session =
        onlyMessage<SessionMessage>(singleRecordFile(18, {{2, 4, 0x86}}, {0x00, 0xCA, 0x9A, 0x3B}));
    ASSERT_TRUE(session.has_value());
    EXPECT_EQ(session->startTime(), 1631065600000);
    // Positions are stored in semicircles, where 2^31 stands for 180 degrees: 0x2AAAAAAA is
    // 715827882, a little below 60 degrees. The heart rate byte 0xFF is the invalid value of UINT8
    // and must read as absent, not as 255.
    const auto record = onlyMessage<RecordMessage>(
        singleRecordFile(20, {{0, 4, 0x85}, {3, 1, 2}}, {0xAA, 0xAA, 0xAA, 0x2A, 0xFF}));
    ASSERT_TRUE(record.has_value());
    ASSERT_TRUE(record->positionLat().has_value());
    EXPECT_DOUBLE_EQ(*record->positionLat(), 59.999999944120646);
    EXPECT_FALSE(record->heartRate().has_value());
}

TEST(FitFile, MisalignedFieldIsSkippedAndTheRestReads)
{
    // heart_rate is UINT8 but speed (UINT16) is given 3 bytes.
    const auto record =
        onlyMessage<RecordMessage>(singleRecordFile(20, {{6, 3, 0x84}, {3, 1, 2}}, {1, 2, 3, 150}));
    ASSERT_TRUE(record.has_value());
    EXPECT_FALSE(record->speed().has_value());
    // The value 150 is the fourth data byte, so the reader must step over all three bytes of the
    // speed field although it cannot use them.
    EXPECT_EQ(record->heartRate(), 150);
}

// A developer field whose size is not a whole number of its described type reads as absent
// and the fields after it still read, whether its description comes before or after the
// definition that lists it.
TEST(FitFile, MisalignedDeveloperFieldIsSkippedAndTheRestReads)
{
    // field_description: developer data index, field number, base type (UINT16).
    const Bytes descriptionDefinition{0x40, 0, 0, 206, 0, 3, 0, 1, 2, 1, 1, 2, 2, 1, 2};
    // Both descriptions are for developer index 0; they number their fields 0 and 1, each of type
    // UINT16.
    const Bytes describeFirst{0x00, 0, 0, 0x84};
    const Bytes describeSecond{0x00, 0, 1, 0x84};
    // record: heart_rate, then developer fields 0 (3 bytes: misaligned) and 1 (2 bytes).
    const Bytes recordDefinition{0x61, 0, 0, 20, 0, 1, 3, 1, 2, 2, 0, 3, 0, 1, 2, 0};
    // Heart rate 150, three bytes for field 0 and two for field 1. Three bytes are not a whole
    // number of UINT16 values.
    const Bytes record{0x01, 150, 0xAA, 0xBB, 0xCC, 0x34, 0x12};
    // In the late case the second description comes after the definition that lists field 1, but
    // still before the data that uses it.
    for (const bool describedLate : {false, true}) {
        SCOPED_TRACE(describedLate);
        Bytes records = descriptionDefinition;
        const auto append = [&records](const Bytes &part) {
            records.insert(records.end(), part.begin(), part.end());
        };
        append(describeFirst);
        if (!describedLate) {
            append(describeSecond);
        }
        append(recordDefinition);
        // Local id 0 still belongs to the description's definition, because the record's
        // definition was made under local id 1.
        if (describedLate) {
            append(describeSecond);
        }
        append(record);
        const Bytes bytes = fitFileOf(records);

        const auto file = FitFile::fromBytes(bytes);
        ASSERT_TRUE(file.isSuccess()) << file.error().toString();
        ASSERT_NE(file->records().back().dataMessage(), nullptr);
        const DataMessage &message = *file->records().back().dataMessage();
        EXPECT_EQ(RecordMessage::from(message).value().heartRate(), 150);
        // The misaligned field can still be looked up, but has size 0, which marks it as absent.
        EXPECT_EQ(message.getDeveloperField(0, 0).value().size(), 0u);
        const auto second = message.getDeveloperField(0, 1);
        ASSERT_TRUE(second.has_value());
        // Read from the two bytes behind the misaligned three, low byte first; a wrong step would
        // mix in 0xCC.
        EXPECT_EQ(second->getValue(), FieldValue{std::int64_t{0x1234}});
        // The skipped bytes are kept for writing, although they give no value.
        EXPECT_EQ(*file->toBytes(), bytes);
    }
}

// The record of a decoded file at one position; none when it is not a record message.
std::optional<RecordMessage> recordAt(const FitFile &file, std::size_t index)
{
    // The range is tested first, as indexing past the end would be undefined.
    if (index >= file.records().size() || file.records()[index].dataMessage() == nullptr)
        return std::nullopt;
    return RecordMessage::from(*file.records()[index].dataMessage());
}

// Some writers send data under a local id they never defined: it is read with the definition
// of the earliest defined local id (not the lowest, not the latest), and said once per file.
TEST(FitFile, DataUnderAnUndefinedLocalIdReadsWithTheEarliestDefinitionLoggedOnce)
{
    tavrolo::testing::LogCapture log;
    Bytes records{0x43, 0, 0, 20, 0, 1, 3, 1, 2};                   // local 3: heart_rate
    // Local id 0 is both the lowest and the latest one defined, while 3 is the earliest, so the
    // result tells the three possible rules apart.
    records.insert(records.end(), {0x40, 0, 0, 20, 0, 1, 4, 1, 2}); // local 0: cadence
    // Local ids 5 and 6 have no definition; the last pair uses local id 0, which has one.
    records.insert(records.end(), {0x05, 150, 0x06, 151, 0x00, 90});
    const Bytes bytes = fitFileOf(records);

    const auto file = FitFile::fromBytes(bytes);
    ASSERT_TRUE(file.isSuccess()) << file.error().toString();
    ASSERT_EQ(file->records().size(), 5u);
    // Positions 0 and 1 are the definitions, so the two undefined messages are at 2 and 3 and the
    // defined one at 4.
    for (const std::size_t index : {2u, 3u}) {
        const auto record = recordAt(*file, index);
        ASSERT_TRUE(record.has_value());
        EXPECT_EQ(record->heartRate(), index == 2 ? 150 : 151);
        // Under the definition of local id 0 the byte would have read as cadence.
        EXPECT_FALSE(record->cadence().has_value());
    }
    const auto defined = recordAt(*file, 4);
    ASSERT_TRUE(defined.has_value());
    EXPECT_EQ(defined->cadence(), 90);
    // Two undefined local ids occur, yet there is one warning, and it names the first of them.
    EXPECT_EQ(log.messages(logging::LogLevel::Warning),
              QStringList{QStringLiteral("[FitFile] Data under local id 5 without a definition; "
                                         "read with the definition of local id 3")});
}

TEST(FitFile, CompressedTimestampsFollowTheLastFullTime)
{
    Bytes records{0x40, 0, 0, 20, 0, 2, 253, 4, 0x86, 3, 1, 2};
    records.insert(records.end(), {0x00, 0x3E, 0, 0, 0, 100}); // full time 62
    // This definition, under local id 1, has no timestamp field, so the time of its messages can
    // come only from the record header.
    records.insert(records.end(), {0x41, 0, 0, 20, 0, 1, 3, 1, 2});
    // Bit 7 marks a compressed header, bits 5 and 6 hold the local id and the low five bits the
    // time offset. The offset replaces the low five bits of the last time: 62 is 32 + 30, so 31
    // gives 63. The next offset, 2, is below 31, so 32 seconds are added: 64 + 2 = 66.
    records.insert(records.end(), {0x80 | (1 << 5) | 0x1F, 101}); // offset 31 → 63
    records.insert(records.end(), {0x80 | (1 << 5) | 0x02, 102}); // wraps → 66
    const Bytes bytes = fitFileOf(records);
    const auto file = FitFile::fromBytes(bytes);
    ASSERT_TRUE(file.isSuccess()) << file.error().toString();
    // Gives no time both when the record is missing and when it has no timestamp, so either makes
    // the comparison fail.
    const auto time = [&](std::size_t index) {
        const auto record = recordAt(*file, index);
        return record ? record->timestamp() : std::nullopt;
    };
    // The first term is the FIT epoch in Unix milliseconds, the second the 63 seconds worked out
    // above.
    EXPECT_EQ(time(3), 631065600000 + 63000);
    EXPECT_EQ(time(4), 631065600000 + 66000);
    EXPECT_EQ(*file->toBytes(), bytes);
}

TEST(FitFile, TruncationAtEveryLengthEndsInAnError)
{
    const Bytes bytes = singleRecordFile(0, {{0, 1, 0}, {1, 2, 0x84}}, {4, 1, 0});
    // Runs from no bytes at all up to one byte short of the whole file, so cuts fall inside the
    // header, the definition, the data and the CRC.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        EXPECT_FALSE(FitFile::fromBytes(ByteView(bytes).first(length)).isSuccess());
    }
}

TEST(ProfileTypes, LookupsAndTextForms)
{
    EXPECT_EQ(ManufacturerExt::fromValue(255).value(), Manufacturer::Development);
    EXPECT_EQ(ManufacturerExt::fromValue(5759).value(), Manufacturer::Actigraphcorp);
    // Numbers without an entry, some of them right beside valid ones: 256 follows 255, and 5758
    // and 5760 surround 5759. A lookup that picked the nearest entry would fail here.
    for (const long long missing : {0LL, 256LL, 333LL, 5758LL, 5760LL}) {
        SCOPED_TRACE(missing);
        const auto failed = ManufacturerExt::fromValue(missing);
        ASSERT_FALSE(failed.isSuccess());
        EXPECT_EQ(failed.error().kind, FitErrorKind::InvalidArgument);
        // The error carries the refused number as text, so a caller can name it.
        EXPECT_EQ(failed.error().value, std::to_string(missing));
        // The same lookup without an error: an unknown number gives an empty result.
        EXPECT_FALSE(ManufacturerExt::tryFromValue(missing).has_value());
    }
    EXPECT_EQ(toString(*ManufacturerExt::fromValue(123)), "Manufacturer.polarElectro");
    EXPECT_EQ(toString(*GarminProductExt::fromValue(3113)), "GarminProduct.fr945");
    EXPECT_EQ(GarminProductExt::fromValue(65534).value(), GarminProduct::Connect);
    for (const long long missing : {-1LL, 0LL, 17LL, 21LL, 65533LL}) {
        EXPECT_FALSE(GarminProductExt::tryFromValue(missing).has_value()) << missing;
    }
    EXPECT_EQ(FileTypeExt::fromValue(4).value(), FileType::Activity);
    EXPECT_EQ(FileTypeExt::fromValue(247).value(), FileType::MfgRangeMin);
    // 247 is the last number accepted here; the one after it must be refused.
    EXPECT_FALSE(FileTypeExt::fromValue(248).isSuccess());
}

TEST(FileIdMessage, WrittenFieldsReadBack)
{
    auto fileId = FileIdMessage::create();
    EXPECT_FALSE(fileId.type().has_value());
    ASSERT_TRUE(fileId.setType(5).isSuccess());
    // This is the FIT epoch in Unix milliseconds, so the encoded value below is 0. It shows that a
    // time of 0 is stored as a value and not taken for a missing one.
    ASSERT_TRUE(fileId.setTimeCreated(631065600000).isSuccess());
    EXPECT_EQ(fileId.type(), 5);
    // The type is a one-byte enum, so setting it gives the field size 1.
    EXPECT_EQ(fileId.getField(0).value().size(), 1u);
    EXPECT_EQ(fileId.getField(4).value().encodedValue(0), FieldValue{std::int64_t{0}});
}

} // namespace
} // namespace tavrolo::fit

namespace tavrolo::fit {
namespace {

// Flipped bytes, huge declared sizes and cut files from real recordings: every mutant ends in
// a file or a typed error.
TEST(FitFile, MutatedRecordingsEndInAValueOrAnError)
{
    TAVROLO_REQUIRE_FIXTURE("python-fitparse/Activity.fit");
    const Bytes seed = tavrolo::testing::readFileByteVector(
        tavrolo::testing::fixturePath("python-fitparse/Activity.fit"));
    // The positions and lengths below are taken modulo the size, which must not be 0.
    ASSERT_FALSE(seed.empty());
    // A fixed start value makes the same 300 mutants on each run, so a failure can be repeated.
    std::uint32_t state = 12345;
    // A linear congruential generator that relies on unsigned 32-bit wraparound. The lowest bits
    // of such a generator repeat after few steps, so the low eight are dropped.
    const auto next = [&state] {
        state = state * 1664525U + 1013904223U;
        return state >> 8;
    };
    for (int round = 0; round < 300; ++round) {
        Bytes mutant = seed;
        const int flips = 1 + static_cast<int>(next() % 8);
        for (int i = 0; i < flips; ++i) {
            // The right side of an assignment is evaluated first, so the new byte is drawn before
            // its position. Swapping the draws would change each mutant.
            mutant[next() % mutant.size()] = static_cast<std::uint8_t>(next());
        }
        if (round % 3 == 0) {
            // Records claiming about 4 GiB.
            mutant[4] = mutant[5] = mutant[6] = mutant[7] = 0xFF;
        }
        // The new length is below the old one and may be 0. Rounds divisible by 15 get both the
        // huge size and the cut.
        if (round % 5 == 0) {
            mutant.resize(next() % mutant.size());
        }
        // With the check on, a wrong CRC alone can end the decoding; with it off, the changed
        // bytes get further into the values.
        for (const bool verify : {true, false}) {
            const auto file = FitFile::fromChainedBytes(mutant, {.verifyCrc = verify});
            if (!file) {
                // A refused mutant must still say why.
                EXPECT_FALSE(file.error().message.empty());
                continue;
            }
            for (const auto &segment : *file) {
                for (const auto &record : segment.records()) {
                    if (const auto *data = record.dataMessage()) {
                        for (const auto &field : data->fields()) {
                            // Reading the value also runs the conversion from bytes on damaged
                            // data. The result is dropped, since only getting through matters
                            // here.
                            static_cast<void>(field.getValue());
                        }
                    }
                }
            }
        }
    }
}

} // namespace
} // namespace tavrolo::fit
