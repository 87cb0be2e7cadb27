/*
 * Checks the functions that map decoded FIT messages to sport text, file validity, product names,
 * devices and session ids. The plain mappers are called with literal values. Device and id cases
 * build a FitTestFile, turn it into bytes and read it back through FitFile::fromBytes, so the
 * mappers see what a real import would decode.
 */
#include "features/training/fit_parser/fit_message_mappers.h"

#include "fit_test_file.h"

#include <gtest/gtest.h>

namespace tavrolo::fit_parser {
namespace {

using testing::FitTestFile;

constexpr std::uint64_t kActivity = 4;
constexpr std::uint64_t kGarmin = 1;
constexpr std::uint64_t kPolar = 123;
constexpr std::uint64_t kFenix7 = 3906;
// Milliseconds, but a multiple of 1000: FIT date-times hold whole seconds, so a finer value would
// not come back unchanged.
constexpr std::int64_t kCreated = 1714545000000;

fit::FitFile decoded(const FitTestFile &file)
{
    auto decodedFile = fit::FitFile::fromBytes(file.bytes());
    // The streamed text is evaluated only when the expectation fails, so error() is not called on
    // a successful result.
    EXPECT_TRUE(decodedFile.isSuccess()) << decodedFile.error().toString();
    return *decodedFile;
}

TEST(FitMessageMappersTest, SportTextIsTheLastPartInLowerCase)
{
    EXPECT_EQ(parseFitSport(QStringLiteral("Run")), QStringLiteral("run"));
    EXPECT_EQ(parseFitSport(QStringLiteral("Trail Run")), QStringLiteral("trail run"));
    EXPECT_EQ(parseFitSport(QStringLiteral("Sport.CYCLING")), QStringLiteral("cycling"));
    // The text after the last dot is empty here, and the result is empty too rather than falling
    // back to "b".
    EXPECT_EQ(parseFitSport(QStringLiteral("a.b.")), QString());
}

TEST(FitMessageMappersTest, OnlyActivityAndWorkoutFilesAreValid)
{
    struct Case
    {
        std::optional<std::int64_t> type;
        bool valid;
    };

    const std::vector<Case> cases = {
        {std::nullopt, false}, {4, true}, {5, true}, {6, false}, {15, false}, {200, false}};
    for (const auto &c : cases) {
        // Labels the case without a file type as -1 in the failure trace.
        SCOPED_TRACE(c.type.value_or(-1));
        EXPECT_EQ(isValidFile(c.type), c.valid);
    }
}

TEST(FitMessageMappersTest, ProductNamesAreKnownOnlyForGarmin)
{
    EXPECT_EQ(parseProductName(3906, 1), QStringLiteral("GarminProduct.fenix7"));
    // Product numbers count only together with their maker: 3906 has a name under maker 1 and none
    // under maker 123 or without a maker.
    EXPECT_EQ(parseProductName(3906, 123), QStringLiteral("unknown"));
    EXPECT_EQ(parseProductName(3906, std::nullopt), QStringLiteral("unknown"));
    // A product newer than the profile must not stop an import.
    EXPECT_EQ(parseProductName(65000, 1), QStringLiteral("unknown"));
    EXPECT_EQ(parseProductName(-1, 1), QStringLiteral("unknown"));
}

// The product name in the file id takes precedence over the product number, and whatever cannot be
// named becomes "unknown" instead of an error. Maker 32 shows that this also covers manufacturers
// other than the two named in the expectations.
TEST(FitMessageMappersTest, DeviceComesFromTheFileId)
{
    struct Case
    {
        const char *name;
        FitTestFile file;
        QString manufacturer;
        QString product;
    };

    const std::vector<Case> cases = {
        {"garmin product",
         FitTestFile().fileId(kActivity, kGarmin, kFenix7),
         "garmin",
         "GarminProduct.fenix7"},
        {"product name wins",
         FitTestFile().fileId(kActivity, kPolar, 1, kCreated, 7, "Vantage V2"),
         "polar",
         "Vantage V2"},
        {"other maker", FitTestFile().fileId(kActivity, 32, 1), "unknown", "unknown"},
        {"maker unknown to the profile",
         FitTestFile().fileId(kActivity, 9999, 1),
         "unknown",
         "unknown"},
        {"no maker", FitTestFile().fileId(kActivity, std::nullopt), "unknown", "unknown"},
        {"garmin without product", FitTestFile().fileId(kActivity, kGarmin), "garmin", "unknown"},
        {"no file id", FitTestFile().message(21, {{0, testing::Enum, 0}}), "unknown", "unknown"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const training::Device device = parseDevice(decoded(c.file));
        EXPECT_EQ(device.manufacturer(), c.manufacturer);
        EXPECT_EQ(device.product(), c.product);
        // Holds for every case, including the one whose file id carries serial 7: the serial
        // number of the file is not passed on to the device.
        EXPECT_EQ(device.serialNumber(), QStringLiteral("-1"));
        EXPECT_EQ(device.deviceType(), QStringLiteral("unknown"));
        EXPECT_FALSE(device.id().has_value());
    }
}

TEST(FitMessageMappersTest, SessionIdDependsOnTheMaker)
{
    // The same instant as kCreated, which is why the expected sub-session id ends in
    // 1714545000000.
    const common::DateTime start = common::DateTime::utc(2024, 5, 1, 6, 30);
    training::TrainingSubSessionOptions run;
    run.type = QStringLiteral("run");
    // The sub-session's own id is run_1, yet the expected session id is run_1714545000000: the
    // type "run" joined with the time, not the id extended.
    const std::vector<training::TrainingSubSession> subSessions{
        training::TrainingSubSession(QStringLiteral("run_1"), start, start, {}, run)};

    struct Case
    {
        const char *name;
        FitTestFile file;
        std::optional<QString> id;
    };

    // Maker 1 uses the creation time alone, maker 123 puts the sub-session type in front, and the
    // others append the serial number. Without a serial the file type takes its place, so
    // kActivity gives the suffix _4. A file with messages but no file id gives no id at all.
    const std::vector<Case> cases = {
        {"garmin: time created",
         FitTestFile().fileId(kActivity, kGarmin, kFenix7, kCreated, 42),
         "1714545000000"},
        {"polar: first sub-session",
         FitTestFile().fileId(kActivity, kPolar, 1, kCreated),
         "run_1714545000000"},
        {"other: with serial",
         FitTestFile().fileId(kActivity, 32, 1, kCreated, 42),
         "1714545000000_42"},
        {"other: file type without serial",
         FitTestFile().fileId(kActivity, 32, 1, kCreated),
         "1714545000000_4"},
        {"unknown maker counts as other",
         FitTestFile().fileId(kActivity, 9999, 1, kCreated, 7),
         "1714545000000_7"},
        {"no file id", FitTestFile().message(21, {{0, testing::Enum, 0}}), std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(createIdFromFileIdMessage(decoded(c.file), subSessions), c.id);
    }
}

} // namespace
} // namespace tavrolo::fit_parser
