/*
 * Checks how the FIT file header and the one-byte record header turn into bytes and back. File
 * header cases mostly start from `header12`, pass through `fromBytes`, and are compared field by
 * field and written again with `toBytes`; range limits are tried through `create`. Record header
 * bytes run from a table that also holds the byte expected on writing, because some bits are read
 * but not written back. Failures are matched by kind, argument name or message, so a change to
 * those breaks these tests.
 */
#include "fit/fit_file_header.h"
#include "fit/record_header.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace tavrolo::fit {
namespace {

// The records length is fixed at the bytes 0x10, 0x02, 0, 0, which read little-endian as 0x0210,
// or 528. `dataType` must point to at least four characters, since exactly four are copied.
Bytes header12(std::uint8_t protocol,
               std::uint8_t profileLow,
               std::uint8_t profileHigh,
               const char *dataType = ".FIT")
{
    Bytes bytes{12, protocol, profileLow, profileHigh, 0x10, 0x02, 0, 0};
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(dataType[i]));
    }
    return bytes;
}

// The profile bytes 0x70 and 0x08 form 0x0870, or 2160, which splits at the hundreds into 21 and
// 60. The protocol byte 0x10 splits at its nibbles into 1 and 0. The log has to stay empty, so a
// warning on a well-formed header fails here.
TEST(FitFileHeader, TwelveByteHeaderRoundTrips)
{
    tavrolo::testing::LogCapture log;
    const Bytes bytes = header12(0x10, 0x70, 0x08);
    const auto header = FitFileHeader::fromBytes(bytes);
    ASSERT_TRUE(header.isSuccess()) << header.error().toString();
    EXPECT_EQ(header->protocolVersion(), (ProtocolVersion{1, 0}));
    EXPECT_EQ(header->profileVersion(), (ProfileVersion{21, 60}));
    EXPECT_EQ(header->recordsLength(), 0x0210u);
    EXPECT_FALSE(header->crc().has_value());
    EXPECT_EQ(header->toBytes(), bytes);
    EXPECT_TRUE(log.messages().isEmpty());
}

TEST(FitFileHeader, FourteenByteHeaderKeepsItsCrcUnchecked)
{
    Bytes bytes = header12(0x23, 0x70, 0x08);
    // The size byte must grow with the two appended bytes, because a header whose size byte
    // differs from its length is refused.
    bytes[0] = 14;
    bytes.push_back(0x01);
    bytes.push_back(0x02);
    const auto header = FitFileHeader::fromBytes(bytes);
    ASSERT_TRUE(header.isSuccess());
    // The bytes 0x01, 0x02 are read little-endian as 0x0201, which is 513.
    EXPECT_EQ(header->crc(), 513);
    EXPECT_EQ(header->size(), 14u);
    EXPECT_EQ(header->toBytes(), bytes);
}

// The comparison is case-sensitive, yet a mismatch costs one warning and not the header.
TEST(FitFileHeader, WrongDataTypeIsLoggedAndDecoded)
{
    tavrolo::testing::LogCapture log;
    const auto header = FitFileHeader::fromBytes(header12(0x23, 0x70, 0x08, ".fit"));
    ASSERT_TRUE(header.isSuccess());
    EXPECT_EQ(log.messages(logging::LogLevel::Warning), QStringList{".FIT not in header"});
}

TEST(FitFileHeader, DefaultHeaderStartsWithTheDefaultVersions)
{
    const auto header = FitFileHeader::create(16);
    ASSERT_TRUE(header.isSuccess());
    const Bytes bytes = header->toBytes();
    ASSERT_EQ(bytes.size(), 12u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{12, 0x23, 0x70, 0x08}));
    EXPECT_EQ(Bytes(bytes.begin() + 8, bytes.end()), (Bytes{'.', 'F', 'I', 'T'}));
}

// An empty `message` means that only the kind of the error is compared.
struct BadHeaderCase
{
    const char *name;
    Bytes bytes;
    FitErrorKind kind;
    std::string message;
};

TEST(FitFileHeader, MalformedHeadersFailWithTypedErrors)
{
    Bytes invalidUtf8 = header12(0x23, 0x70, 0x08);
    // Index 9 is the second character of the data type, which starts at index 8; the byte 0xFF
    // occurs nowhere in UTF-8.
    invalidUtf8[9] = 0xFF;
    const BadHeaderCase cases[] = {
        {"no bytes", {}, FitErrorKind::Range, {}},
        {"size byte disagrees",
         Bytes{14, 0x23, 0x70, 0x08},
         FitErrorKind::InvalidArgument,
         "Size 14 does not match bytes length: 4"},
        {"too short for its size byte", Bytes{4, 0x23, 0x70, 0x08}, FitErrorKind::Range, {}},
        {"data type not UTF-8", invalidUtf8, FitErrorKind::Format, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto header = FitFileHeader::fromBytes(c.bytes);
        ASSERT_FALSE(header.isSuccess());
        EXPECT_EQ(header.error().kind, c.kind);
        if (!c.message.empty()) {
            EXPECT_EQ(header.error().message, c.message);
        }
    }
}

TEST(FitFileHeader, ConstructorChecksRanges)
{
    // One more than the largest unsigned 32-bit value, the width in which the header stores the
    // length.
    const auto tooLong = FitFileHeader::create(4294967296LL);
    ASSERT_FALSE(tooLong.isSuccess());
    EXPECT_EQ(tooLong.error().argumentName, "recordsLength");
    EXPECT_EQ(tooLong.error().message, "not in range [0,4294967295]");
    const auto negative = FitFileHeader::create(-1);
    ASSERT_FALSE(negative.isSuccess());
    EXPECT_EQ(negative.error().argumentName, "recordsLength");
    const auto badCrc = FitFileHeader::create(0, {.crc = 65536});
    ASSERT_FALSE(badCrc.isSuccess());
    EXPECT_EQ(badCrc.error().argumentName, "crc");
    EXPECT_EQ(badCrc.error().message, "not in range [0,65535]");
    // Both upper limits are inclusive.
    EXPECT_TRUE(FitFileHeader::create(4294967295LL, {.crc = 65535}).isSuccess());
}

// `writtenBack` is separate from `byte` because reserved and developer bits are lost on writing,
// as with 0x15, which comes back as 0x05.
struct RecordHeaderCase
{
    std::uint8_t byte;
    bool isTimeCompressed;
    bool isDefinition;
    bool hasDeveloperFields;
    int localId;
    int timeOffsetSeconds;
    std::uint8_t writtenBack;
};

class RecordHeaderBytes : public ::testing::TestWithParam<RecordHeaderCase>
{};

TEST_P(RecordHeaderBytes, DecodesAndWritesBack)
{
    const auto &c = GetParam();
    // The second byte stands for whatever follows in a file; decoding must use the first byte
    // alone.
    const auto header = RecordHeader::fromBytes(Bytes{c.byte, 0xAA});
    ASSERT_TRUE(header.isSuccess());
    EXPECT_EQ(header->isTimeCompressed, c.isTimeCompressed);
    EXPECT_EQ(header->isDefinition, c.isDefinition);
    EXPECT_EQ(header->hasDeveloperFields, c.hasDeveloperFields);
    EXPECT_EQ(header->localId, c.localId);
    EXPECT_EQ(header->timeOffsetSeconds, c.timeOffsetSeconds);
    EXPECT_EQ(header->toByte(), c.writtenBack);
}

// With bit 7 clear, bit 6 marks a definition, bit 5 developer fields, and the low four bits hold
// the local id. With bit 7 set, bits 5 and 6 hold the local id and the low five bits the time
// offset: 0xE7 is 1 11 00111, so local id 3 and offset 7.
INSTANTIATE_TEST_SUITE_P(
    NormalAndCompressed,
    RecordHeaderBytes,
    ::testing::Values(RecordHeaderCase{0x45, false, true, false, 5, 0, 0x45},
                      RecordHeaderCase{0x65, false, true, true, 5, 0, 0x65},
                      RecordHeaderCase{0x05, false, false, false, 5, 0, 0x05},
                      // Bit 4 is reserved and ignored.
                      RecordHeaderCase{0x15, false, false, false, 5, 0, 0x05},
                      // The developer bit of a data header is read but never written.
                      RecordHeaderCase{0x25, false, false, true, 5, 0, 0x05},
                      RecordHeaderCase{0xE7, true, false, false, 3, 7, 0xE7},
                      RecordHeaderCase{0x9F, true, false, false, 0, 31, 0x9F},
                      RecordHeaderCase{0xA0, true, false, false, 1, 0, 0xA0}));

TEST(RecordHeader, ConstructorChecksTheLocalId)
{
    const auto tooLarge = RecordHeader::create(16);
    ASSERT_FALSE(tooLarge.isSuccess());
    EXPECT_EQ(tooLarge.error().argumentName, "localId");
    EXPECT_EQ(tooLarge.error().value, "16");
    // A compressed header has two bits for the local id, so 4 is already too large there, while a
    // normal header takes up to 15.
    EXPECT_FALSE(RecordHeader::create(4, {.isTimeCompressed = true}).isSuccess());
    EXPECT_FALSE(RecordHeader::create(-1).isSuccess());

    const auto compressed = RecordHeader::create(3, {.isTimeCompressed = true});
    ASSERT_TRUE(compressed.isSuccess());
    // `isDefinition` keeps its default of true here, but the byte has no room for it: 0xE0 is only
    // the compressed bit, local id 3 and offset 0.
    EXPECT_TRUE(compressed->isDefinition);
    EXPECT_EQ(compressed->toByte(), 0xE0);
}

TEST(RecordHeader, EmptyInputIsARangeError)
{
    const auto header = RecordHeader::fromBytes({});
    ASSERT_FALSE(header.isSuccess());
    EXPECT_EQ(header.error().kind, FitErrorKind::Range);
}

} // namespace
} // namespace tavrolo::fit
