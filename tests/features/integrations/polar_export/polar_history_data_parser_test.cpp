/*
 * Checks the reading rules the Polar export parsers share: the id taken from a file path, lenient
 * numbers, rounded integers and the cap on JSON nesting. The first three tests run a table of
 * inputs through one function each. The last puts the same deeply nested value inside the file
 * shape of five parsers and expects the same refusal reason from them; four throw it and the
 * activity parser logs it.
 */
#include "features/integrations/polar_export/polar_history_data_parser.h"

#include "features/integrations/polar_export/polar_history_activity_parser.h"
#include "features/integrations/polar_export/polar_history_hr_data_parser.h"
#include "features/integrations/polar_export/polar_history_nightly_recovery_parser.h"
#include "features/integrations/polar_export/polar_history_sleep_data_parser.h"
#include "features/integrations/polar_export/polar_history_training_data_parser.h"
#include "features/training/polar_import/polar_json_reading.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <functional>

namespace tavrolo::polar_export {
namespace {

using Json = nlohmann::ordered_json;

TEST(PolarHistoryDataParser, FileIdsAreTheLowerCaseUuidOrTheNameBeforeTheFirstDot)
{
    // The path is cut after the last slash or backslash, so dots in folder names do not count and
    // a path ending in a slash gives an empty id. An upper-case UUID is not recognised, so the
    // whole name before the first dot is kept, prefix included.
    const struct
    {
        const char *path;
        const char *id;
    } cases[] = {
        {"export/sleep_result_0a1b2c3d-4e5f-6a7b-8c9d-0e1f2a3b4c5d.json",
         "0a1b2c3d-4e5f-6a7b-8c9d-0e1f2a3b4c5d"},
        {"C:\\export\\x_0a1b2c3d-4e5f-6a7b-8c9d-0e1f2a3b4c5d.json",
         "0a1b2c3d-4e5f-6a7b-8c9d-0e1f2a3b4c5d"},
        {"export/x_0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D.json",
         "x_0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D"},
        {"export/training-session-2024-05-03-123.json", "training-session-2024-05-03-123"},
        {"a.b/c\\session.tar.json", "session"},
        {"noextension", "noextension"},
        {"dir.with.dots/", ""},
    };

    for (const auto &each : cases) {
        SCOPED_TRACE(each.path);
        EXPECT_EQ(extractIdFromFilePath(QString::fromUtf8(each.path)), QString::fromUtf8(each.id));
    }
}

TEST(PolarHistoryDataParser, NumericValuesAreFiniteRealsOrZero)
{
    // Text is read as a number with the spaces around it ignored. What is no finite number gives
    // 0.0, so a caller cannot tell such a value from a real zero.
    const struct
    {
        Json value;
        double expected;
    } cases[] = {
        {Json("12.5"), 12.5},
        {Json(" -3 "), -3.0},
        {Json(7), 7.0},
        {Json(2.25), 2.25},
        {Json("abc"), 0.0},
        {Json("inf"), 0.0},
        {Json("nan"), 0.0},
        {Json(true), 0.0},
        {Json(nullptr), 0.0},
        {Json::array({1}), 0.0},
        {Json::object({{"a", 1}}), 0.0},
        {Json(std::numeric_limits<double>::infinity()), 0.0},
    };

    for (const auto &each : cases) {
        // nlohmann writes an infinity as null, so the trace of the last case reads like the
        // nullptr one.
        SCOPED_TRACE(each.value.dump());
        EXPECT_EQ(parseNumeric(each.value), each.expected);
    }
}

TEST(PolarJsonReading, RoundedIntegersForgiveRealsAndFlagWhatIsNoNumber)
{
    // Halves round away from zero: 72.5 gives 73 and -2.5 gives -3. A missing key and null have
    // neither value nor flag; text, booleans, lists and numbers beyond a signed 64-bit integer are
    // flagged, as with 18446744073709551615, which is 2^64 - 1.
    const struct
    {
        const char *json;
        std::optional<std::int64_t> value;
        bool notANumber;
    } cases[] = {
        {R"({"v": 72})", 72, false},
        {R"({"v": 72.0})", 72, false},
        {R"({"v": 72.5})", 73, false},
        {R"({"v": -2.5})", -3, false},
        {R"({"v": 72.49})", 72, false},
        {R"({})", std::nullopt, false},
        {R"({"v": null})", std::nullopt, false},
        {R"({"v": "72"})", std::nullopt, true},
        {R"({"v": true})", std::nullopt, true},
        {R"({"v": [1]})", std::nullopt, true},
        {R"({"v": 1e300})", std::nullopt, true},
        {R"({"v": 18446744073709551615})", std::nullopt, true},
    };

    for (const auto &each : cases) {
        SCOPED_TRACE(each.json);
        const auto read = polar_import::roundedInteger(Json::parse(each.json), "v");
        EXPECT_EQ(read.value, each.value);
        EXPECT_EQ(read.notANumber, each.notANumber);
    }
    // The exercise import's strict read is unchanged.
    EXPECT_THROW((void)polar_import::optionalInteger(Json::parse(R"({"v": 72.0})"), "v"),
                 polar_import::JsonShapeError);
}

// Readers of these values recurse (copies, texts of values): a file nested beyond the cap is
// refused when it is decoded, whichever parser reads it.
TEST(PolarHistoryDataParser, EveryFileNestedDeeperThanTheCapIsRefusedWithItsReason)
{
    // The brackets are balanced, so the texts built from this are well-formed JSON and their depth
    // is the ground for refusing them.
    const QString deep = QString(200'000, u'[') + QString(200'000, u']');
    const auto within = [&deep](const char *before, const char *after) -> QString {
        return QString::fromUtf8(before) + deep + QString::fromUtf8(after);
    };

    const struct
    {
        const char *what;
        QString text;
        std::function<void(const QString &)> parse;
    } cases[] = {
        {"24/7 heart rate",
         within(R"({"deviceDays":[{"date":"2024-01-01","samples":[{"heartRate":)", "}]}]}"),
         [](const QString &text) { (void)parseHrDataFromJsonString({}, {})(text); }},
        {"nightly recovery",
         within(R"([{"night":"2024-01-01","hrv":)", "}]"),
         [](const QString &text) { (void)parseNightlyRecoveryFromJsonStringToMaps({}, {})(text); }},
        {"sleep",
         within(R"([{"night":"2024-01-01","sleepResult":{"hypnogram":)", "}}]"),
         [](const QString &text) {
             (void)parseSleepEntriesWithScoresAndHrFromJsonString(text, PolarSleepInputs{});
         }},
        {"training session",
         within(R"({"startTime":"2024-01-01T10:00:00","exercises":)", "}"),
         [](const QString &text) {
             (void)parseSessionFromJsonFileString(text, QStringLiteral("t.json"), {}, {});
         }},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.parse(c.text);
            // This records a failure without throwing, so the catch below does not see it and the
            // remaining parsers still run.
            ADD_FAILURE() << "the file was read";
        } catch (const std::exception &error) {
            EXPECT_EQ(std::string(error.what()), "JSON is nested deeper than 256 levels");
        }
    }

    // parseActivityFromJsonString does not throw: it returns no day and logs the reason, so the
    // message is looked for in the log.
    testing::LogCapture log;
    EXPECT_FALSE(parseActivityFromJsonString(within(R"({"date":"2024-01-01","samples":)", "}")));
    EXPECT_TRUE(log.errors().contains(QStringLiteral("JSON is nested deeper than 256 levels")))
        << log.errors().toStdString();
}

} // namespace
} // namespace tavrolo::polar_export
