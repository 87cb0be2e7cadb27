/*
 * Decodes a small hand-written recording damaged in several ways, with and without the option
 * keepMessagesBeforeDamage. The helpers build the records and work out byte offsets, and each
 * table row holds a way to make the file and the damage report expected for it. One loop runs the
 * rows through both decodings, counts the data records that were kept and compares the report. The
 * offsets rest on the exact layout that recordBytes writes, so the size constants must change with
 * it.
 */
#include "fit/fit_file.h"
#include "hand_written_fit_file.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

// Its own namespace: the helpers' names would meet those of the other files of the batch.
namespace tavrolo::fit::damage_test {
namespace {

using testing::fitFileOf;

// Only rows that give fitFileOf no header checksum use offsets built on this size.
constexpr std::size_t kHeaderSize = 12;
// One header byte, five fixed bytes and three bytes for each of the two fields.
constexpr std::size_t kDefinitionSize = 12;
// A data record with its header byte.
constexpr std::size_t kDataRecordSize = 6;
constexpr int kDataRecords = 5;

// Takes the width in bytes. Little-endian matches the zero in the third byte of the definition
// below, which states the byte order.
void appendLe(Bytes &out, std::uint64_t value, int width)
{
    appendUnsigned(out, value, static_cast<std::size_t>(width), Endian::Little);
}

// Records of a recording: one definition of record (timestamp, heart rate) and five data
// records under local id 0.
Bytes recordBytes()
{
    Bytes records{0x40, 0, 0, 20, 0, 2, 253, 4, 0x86, 3, 1, 2};
    for (int i = 0; i < kDataRecords; ++i) {
        records.push_back(0x00);
        appendLe(records, 1'000'000'000U + static_cast<std::uint32_t>(i), 4);
        // Heart rates run from 120 to 124, so a value tells which record it came from; the test
        // relies on this to see that the first records were kept, in order.
        records.push_back(static_cast<std::uint8_t>(120 + i));
    }
    return records;
}

// Offset of a data record's header byte from the start of the file: index 2 gives 12 + 12 + 2 * 6
// = 36 and index 4 gives 48.
std::size_t dataRecordAt(int index)
{
    return kHeaderSize + kDefinitionSize + static_cast<std::size_t>(index) * kDataRecordSize;
}

struct Case
{
    const char *name;
    // Run inside the loop. The rows capture the test's records by reference, so those must outlive
    // the table.
    std::function<Bytes()> bytes;
    // Whether decoding without options accepts the file. A wrong header checksum alone does not
    // make it refuse.
    bool readByDefault;
    /// Data records kept.
    std::size_t kept;
    // Empty when no damage is to be reported. The file size is left out here, as the loop fills it
    // in.
    std::optional<FitFileDamage> damage;
    // When set, the reason needs only to contain this text; when empty, the whole reason must
    // equal the one in damage.
    const char *reasonPart = "";
};

// A damaged recording keeps every whole message before the damage with the lenient option, and
// the default decoding still refuses it.
TEST(FitFileDamage, TheLenientDecodingKeepsTheWholeMessagesBeforeTheDamage)
{
    const Bytes records = recordBytes();
    const std::vector<Case> cases = {
        {"whole file", [&] { return fitFileOf(records); }, true, kDataRecords, std::nullopt},
        {"wrong file checksum",
         [&] {
             Bytes bytes = fitFileOf(records);
             bytes.back() ^= 0x5A;
             return bytes;
         },
         false,
         kDataRecords,
         FitFileDamage{.fileCrcMismatch = true}},
        {"header's data end 3 bytes inside the last message",
         [&] {
             // The recording was cut off after the header and the CRC were written.
             Bytes bytes = fitFileOf(records);
             // The records take 42 bytes and the header now declares 39, so the data ends at
             // offset 51, three bytes into the message that starts at 48. The two bytes found
             // there as CRC belong to that message, hence the mismatch.
             const Bytes header =
                 FitFileHeader::create(static_cast<long long>(records.size()) - 3)->toBytes();
             std::copy(header.begin(), header.end(), bytes.begin());
             return bytes;
         },
         false,
         kDataRecords - 1,
         FitFileDamage{.fileCrcMismatch = true,
                       .cutAtDataEnd = true,
                       .stoppedAt = dataRecordAt(kDataRecords - 1),
                       .reason = "the message runs past the data end"}},
        {"data of an undefined local type mid-way, more data declared than the file holds",
         [&] {
             // Offsets count from the start of the file, so the header size is taken off to index
             // into the records: the first 24 bytes are the definition and two data records.
             Bytes damaged(records.begin(),
                           records.begin() + static_cast<long>(dataRecordAt(2) - kHeaderSize));
             // A data header for local id 11, which has no definition. Read with the definition of
             // local id 0, it would swallow the next five bytes, and the heart rate 122 (0x7A)
             // would then be taken for a header with the definition bit set.
             damaged.push_back(0x0B);
             damaged.insert(damaged.end(),
                            records.begin() + static_cast<long>(dataRecordAt(2) - kHeaderSize),
                            records.end());
             // The file holds 43 bytes of records but declares 83, so its end comes before the
             // declared data end.
             return fitFileOf(damaged, static_cast<long long>(damaged.size()) + 40);
         },
         false,
         2,
         FitFileDamage{.fileCrcMismatch = true, .stoppedAt = dataRecordAt(2)},
         "localId: 11"},
        {"wrong header checksum",
         [&] { return fitFileOf(records, std::nullopt, 0x1234); },
         true,
         kDataRecords,
         FitFileDamage{.headerCrcMismatch = true}},
        {"header checksum 0 (none computed)",
         [&] { return fitFileOf(records, std::nullopt, 0); },
         true,
         kDataRecords,
         std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = c.bytes();
        EXPECT_EQ(FitFile::fromBytes(bytes).isSuccess(), c.readByDefault);

        // Created after the default decoding, so that warnings from that reading do not count
        // here.
        tavrolo::testing::LogCapture log;
        const auto file = FitFile::fromBytes(bytes, {.keepMessagesBeforeDamage = true});
        ASSERT_TRUE(file.isSuccess()) << file.error().toString();
        // The data the first reading took under another local id's definition is not kept.
        EXPECT_TRUE(log.messages().filter(QStringLiteral("without a definition")).isEmpty())
            << log.messages().join(u'\n').toStdString();
        std::size_t data = 0;
        for (const FitRecord &record : file->records()) {
            if (const DataMessage *message = record.dataMessage()) {
                // A gap or a wrongly read record would break the run 120, 121, 122.
                EXPECT_EQ(message->integerValue(3), 120 + static_cast<std::int64_t>(data));
                ++data;
            }
        }
        EXPECT_EQ(data, c.kept);
        if (!c.damage) {
            EXPECT_FALSE(file->damage().has_value());
            continue;
        }
        ASSERT_TRUE(file->damage().has_value());
        FitFileDamage expected = *c.damage;
        // The size depends on the bytes the row made, so it is known only now.
        expected.fileSize = bytes.size();
        FitFileDamage found = *file->damage();
        EXPECT_NE(found.reason.find(c.reasonPart), std::string::npos) << found.reason;
        // The partial match was checked above; clearing the text lets the comparison below cover
        // the other members.
        if (*c.reasonPart != '\0') {
            found.reason.clear();
        }
        EXPECT_EQ(found, expected) << found.reason;
    }
}

} // namespace
} // namespace tavrolo::fit::damage_test
