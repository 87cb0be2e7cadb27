#include "built_activity.h"
#include "features/training/fit_parser/fit_parser.h"
#include "fit/utils/crc.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

// Recordings whose bytes are damaged after their last whole message, and recordings without a
// session message: the activity their whole messages hold is imported, and the log says how.
// Its own namespace: the helpers' names would meet those of the other files of the batch.
namespace tavrolo::fit_parser::damaged_files {
namespace {

using common::DateTime;
using testing::BuiltActivity;
using testing::kFileIdMessage;
using testing::kLapMessage;
using testing::kRecordMessage;
using testing::kSessionMessage;

// 2024-05-01 10:00:00 UTC.
constexpr std::int64_t kStart = 1714557600000;
constexpr std::int64_t kSecond = 1000;
constexpr int kRecords = 60;
constexpr std::uint16_t kEventMessage = 21;
constexpr std::uint16_t kSportMessage = 12;

DateTime utc(std::int64_t millis)
{
    return DateTime::fromMillisecondsSinceEpoch(millis, true);
}

BuiltActivity withFileId()
{
    BuiltActivity file;
    // development (255), an activity.
    file.add(kFileIdMessage,
             {{0, std::int64_t{4}}, {1, std::int64_t{255}}, {2, std::int64_t{1}}, {4, kStart}});
    return file;
}

// A record a second from the start: heart rate 120 + i, 5 m/s, power 200 + i.
void addRecords(BuiltActivity &file, int count, int from = 0)
{
    for (int i = from; i < from + count; ++i) {
        file.add(kRecordMessage,
                 {{253, kStart + i * kSecond},
                  {3, std::int64_t{120 + i}},
                  {5, 5.0 * i},
                  {6, 5.0},
                  {7, std::int64_t{200 + i}}});
    }
}

// A ride whose session and lap come first, then its records, as the recorded files that
// are cut off hold them.
BuiltActivity rideWithSummaryFirst()
{
    BuiltActivity file = withFileId();
    file.add(kSessionMessage,
             {{2, kStart},
              {5, std::int64_t{2}},
              {7, static_cast<double>(kRecords - 1)},
              {9, 5.0 * (kRecords - 1)}});
    file.add(kLapMessage, {{2, kStart}, {7, static_cast<double>(kRecords - 1)}});
    addRecords(file, kRecords);
    return file;
}

// Where the record of `index` (counted over every record, definitions too) starts.
std::size_t offsetOfRecord(const fit::Bytes &bytes, std::size_t index)
{
    const auto file = fit::FitFile::fromBytes(bytes);
    std::size_t offset = file->header().size();
    for (std::size_t i = 0; i < index; ++i) {
        fit::Bytes record;
        EXPECT_TRUE(file->records()[i].appendBytes(record).isSuccess());
        offset += record.size();
    }
    return offset;
}

// The index of the data record of the `n`th record message.
std::size_t nthRecordMessage(const fit::Bytes &bytes, int n)
{
    const auto file = fit::FitFile::fromBytes(bytes);
    int seen = 0;
    for (std::size_t i = 0; i < file->records().size(); ++i) {
        const fit::DataMessage *message = file->records()[i].dataMessage();
        if (message != nullptr && message->globalId() == kRecordMessage && seen++ == n) {
            return i;
        }
    }
    throw std::runtime_error("no such record");
}

void setDeclaredLength(fit::Bytes &bytes, std::uint32_t length)
{
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[4 + i] = static_cast<std::uint8_t>(length >> (8 * i));
    }
}

std::uint32_t declaredLength(const fit::Bytes &bytes)
{
    return static_cast<std::uint32_t>(bytes[4] | (bytes[5] << 8) | (bytes[6] << 16)
                                      | (bytes[7] << 24));
}

// A data record of local type 11, which no definition gave, before the record message `n`;
// the header declares 40 bytes more than the file holds, and the CRC is recomputed.
fit::Bytes withUndefinedLocalTypeBefore(fit::Bytes bytes, int n)
{
    const std::size_t at = offsetOfRecord(bytes, nthRecordMessage(bytes, n));
    bytes.insert(bytes.begin() + static_cast<long>(at), 0x0B);
    bytes.resize(bytes.size() - 2);
    setDeclaredLength(bytes, declaredLength(bytes) + 1 + 40);
    fit::appendUnsigned(bytes, fit::crc16(bytes), 2, fit::Endian::Little);
    return bytes;
}

std::size_t heartRateSamples(const training::TrainingSession &session)
{
    std::size_t count = 0;
    for (const auto &subSession : session.sessions()) {
        for (const auto &lap : subSession.laps()) {
            count += lap.hrSamples().size();
        }
    }
    return count;
}

struct DamageCase
{
    const char *name;
    std::function<fit::Bytes()> bytes;
    std::size_t keptRecords;
    QStringList warningParts;
};

TEST(FitParserDamagedFilesTest, TheWholeMessagesBeforeTheDamageAreImported)
{
    const fit::Bytes whole = rideWithSummaryFirst().bytes();
    const auto kept = [](int records) { return static_cast<std::size_t>(records); };
    const std::vector<DamageCase> cases = {
        {"last record cut at the data end",
         [&] {
             fit::Bytes bytes = whole;
             setDeclaredLength(bytes, declaredLength(bytes) - 3);
             return bytes;
         },
         kept(kRecords - 1),
         {QStringLiteral("The file is cut off: its last message, at byte %1 of %2")
              .arg(offsetOfRecord(whole, nthRecordMessage(whole, kRecords - 1)))
              .arg(whole.size()),
          QStringLiteral("the file's checksum does not match"),
          QStringLiteral("imported the %1 records before the damage").arg(kRecords - 1)}},
        {"data of an undefined local type mid-way",
         [&] { return withUndefinedLocalTypeBefore(whole, 30); },
         kept(30),
         {QStringLiteral("Decoding stopped at byte %1 of %2 (")
              .arg(offsetOfRecord(whole, nthRecordMessage(whole, 30)))
              .arg(whole.size() + 1),
          QStringLiteral("localId: 11"),
          QStringLiteral("imported the 30 records before the damage")}},
        {"wrong file checksum",
         [&] {
             fit::Bytes bytes = whole;
             bytes.back() ^= 0x5A;
             return bytes;
         },
         kept(kRecords),
         {QStringLiteral("The file's checksum does not match; imported the %1 records before "
                         "the damage")
              .arg(kRecords)}},
    };
    for (const DamageCase &c : cases) {
        SCOPED_TRACE(c.name);
        const fit::Bytes bytes = c.bytes();
        ASSERT_FALSE(fit::FitFile::fromBytes(bytes).isSuccess());
        QStringList warnings;
        const auto result =
            parseFit(bytes, {.warn = [&warnings](const QString &text) { warnings << text; }});
        ASSERT_TRUE(result.isSuccess()) << result.error().message.toStdString();
        ASSERT_TRUE(result->has_value());
        const training::TrainingSession &session = **result;
        EXPECT_EQ(session.type(), QStringLiteral("cycling"));
        EXPECT_EQ(session.duration(), std::chrono::seconds(kRecords - 1));
        EXPECT_EQ(heartRateSamples(session), c.keptRecords);
        ASSERT_EQ(warnings.size(), 1) << warnings.join(u'\n').toStdString();
        for (const QString &part : c.warningParts) {
            EXPECT_TRUE(warnings.front().contains(part))
                << warnings.front().toStdString() << "\nlacks: " << part.toStdString();
        }
    }
}

// Nothing before the damage holds an activity: the import fails as for an unreadable file,
// with the reason, and gives no session to store.
TEST(FitParserDamagedFilesTest, ADamagedFileWithoutAnActivityBeforeTheDamageIsRefused)
{
    BuiltActivity file = withFileId();
    file.add(kEventMessage, {{253, kStart}, {0, std::int64_t{0}}, {1, std::int64_t{0}}});
    addRecords(file, kRecords);
    file.add(kSessionMessage, {{2, kStart}, {5, std::int64_t{2}}, {7, 59.0}});
    const fit::Bytes bytes = withUndefinedLocalTypeBefore(file.bytes(), 0);

    const auto result = parseFit(bytes);
    ASSERT_FALSE(result.isSuccess());
    EXPECT_EQ(result.error().kind, FitParseErrorKind::Decode);
    EXPECT_TRUE(result.error().message.startsWith(QStringLiteral("Not a readable FIT file: "
                                                                 "Decoding stopped at byte")))
        << result.error().message.toStdString();
    EXPECT_TRUE(result.error().message.contains(QStringLiteral("checksum does not match")));
}

struct BuiltCase
{
    const char *name;
    std::function<BuiltActivity()> file;
    QString type;
    std::size_t laps;
    std::int64_t startMillis;
    std::int64_t endMillis;
};

// A recording without a session message (with or without laps) gets one session over its
// records: its start and end from the first and last record, its distance from the last,
// its averages and maxima from the records, its sport from the sport message, else from the
// first lap, else unknown; the log says so.
TEST(FitParserDamagedFilesTest, AnActivityWithoutASessionMessageGetsOneSessionFromItsRecords)
{
    const std::vector<BuiltCase> cases = {
        {"records and a sport message",
         [] {
             BuiltActivity file = withFileId();
             file.add(kSportMessage, {{0, std::int64_t{1}}});
             addRecords(file, kRecords);
             return file;
         },
         QStringLiteral("running"),
         1,
         kStart,
         kStart + (kRecords - 1) * kSecond},
        {"records and two laps of cycling",
         [] {
             BuiltActivity file = withFileId();
             addRecords(file, 30);
             file.add(kLapMessage,
                      {{253, kStart + 29 * kSecond},
                       {2, kStart},
                       {7, 29.0},
                       {9, 145.0},
                       {11, std::int64_t{20}},
                       {25, std::int64_t{2}}});
             addRecords(file, 30, 30);
             file.add(kLapMessage,
                      {{253, kStart + 59 * kSecond},
                       {2, kStart + 29 * kSecond},
                       {7, 30.0},
                       {9, 150.0},
                       {11, std::int64_t{25}},
                       {25, std::int64_t{2}}});
             return file;
         },
         QStringLiteral("cycling"),
         2,
         kStart,
         kStart + (kRecords - 1) * kSecond},
        {"records without any sport",
         [] {
             BuiltActivity file = withFileId();
             addRecords(file, kRecords);
             return file;
         },
         QStringLiteral("unknown"),
         1,
         kStart,
         kStart + (kRecords - 1) * kSecond},
    };
    for (const BuiltCase &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList warnings;
        const auto result = parseFit(
            c.file().bytes(), {.warn = [&warnings](const QString &text) { warnings << text; }});
        ASSERT_TRUE(result.isSuccess()) << result.error().message.toStdString();
        ASSERT_TRUE(result->has_value());
        const training::TrainingSession &session = **result;
        EXPECT_EQ(warnings,
                  QStringList{QStringLiteral("The activity has no session message; its session "
                                             "was built from its laps and records")});
        ASSERT_EQ(session.sessions().size(), 1U);
        const training::TrainingSubSession &subSession = session.sessions().front();
        EXPECT_EQ(session.type(), c.type);
        EXPECT_EQ(subSession.laps().size(), c.laps);
        EXPECT_EQ(session.startTime(), utc(c.startMillis));
        EXPECT_EQ(session.endTime(), utc(c.endMillis));
        EXPECT_EQ(session.duration(), std::chrono::seconds(kRecords - 1));
        EXPECT_DOUBLE_EQ(session.totalDistance(), 5.0 * (kRecords - 1));
        // Heart rates 120 to 179, power 200 to 259.
        EXPECT_EQ(session.hrAverage(), 149);
        EXPECT_EQ(session.hrMax(), 179);
        EXPECT_DOUBLE_EQ(session.powerAverage(), 229.5);
        EXPECT_DOUBLE_EQ(session.powerMax(), 259.0);
        EXPECT_DOUBLE_EQ(session.speedAvg(), 5.0);
        EXPECT_DOUBLE_EQ(session.paceAverage(), 200.0);
        EXPECT_EQ(heartRateSamples(session), static_cast<std::size_t>(kRecords));
        if (c.laps == 2) {
            EXPECT_EQ(session.caloriesTotal(), 45);
            EXPECT_DOUBLE_EQ(subSession.laps()[1].totalDistance(), 150.0);
        } else {
            EXPECT_DOUBLE_EQ(subSession.laps().front().totalDistance(), 5.0 * (kRecords - 1));
            EXPECT_EQ(subSession.laps().front().hrAverage(), 149);
        }
    }
}

// Without records that span some time there is nothing to build a session from.
TEST(FitParserDamagedFilesTest, AFileWithoutASessionOrRecordsOverTimeHasNoSession)
{
    for (const int records : {0, 1}) {
        SCOPED_TRACE(records);
        BuiltActivity file = withFileId();
        addRecords(file, records);
        const auto result = parseFit(file.bytes());
        ASSERT_FALSE(result.isSuccess());
        EXPECT_EQ(result.error().kind, FitParseErrorKind::NoSession);
    }
}

} // namespace
} // namespace tavrolo::fit_parser::damaged_files
