/*
 * Checks the Sleep model itself: provider keys and labels, the calendar date, the plain and the
 * domain-prefixed written forms, rebuilding from the prefixed form, and equality. A night is
 * filled as SleepFields, wrapped in a Sleep and written as JSON, and from the prefixed form it can
 * be read back. That way loses integration data and device details, so the round trip is compared
 * with an adjusted copy. Key names, key order and phase numbers are part of what is tested, so
 * changing one of them in the model means changing it here.
 */
#include "common/sample_utils.h"
#include "features/sleep/sleep.h"
#include "features/sleep/sleep_format_error.h"
#include "features/sleep/sleep_provider.h"
#include "support/json_object_keys.h"
#include "support/scoped_time.h"
#include "tests/features/sleep/sleep_test_nights.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <utility>

namespace tavrolo::sleep {
namespace {

using common::DateTime;
using tavrolo::testing::keysOf;
using testing::fullNight;
using testing::samplesOf;

TEST(SleepProviderTest, KeysAndLabelsOfProviders)
{
    // In a key, a run of other characters becomes one underscore and none is left at the end, so
    // "Garmin  Connect!!" gives "Garmin_Connect" and "!!" gives nothing after the colon. Labels
    // keep such text but turn each underscore into a blank, so "my__source" becomes "My  Source"
    // with two. For Apple Health a blank source id counts as missing and the source name takes its
    // place.
    const struct
    {
        const char *integration;
        std::optional<QString> sourceId, sourceName;
        const char *key, *label;
    } cases[] = {
        {"oura", {}, {}, "integration:oura", "Oura"},
        {"", {}, {}, "integration:unknown", "Unknown"},
        {"apple_health", {}, {}, "apple_health:unknown", "Apple Health / Unknown Source"},
        {"apple_health",
         "watch-1",
         "  My Watch ",
         "apple_health:watch-1",
         "Apple Health / My Watch"},
        {"apple_health", "  ", "Watch", "apple_health:Watch", "Apple Health / Watch"},
        {"Garmin  Connect!!", {}, {}, "integration:Garmin_Connect", "Garmin  Connect!!"},
        {"!!", {}, {}, "integration:", "!!"},
        {"my__source", {}, {}, "integration:my_source", "My  Source"},
        {"Garmin", {}, {}, "integration:Garmin", "Garmin"},
    };

    for (const auto &c : cases) {
        const QString integration = QString::fromUtf8(c.integration);
        SCOPED_TRACE(c.integration);
        EXPECT_EQ(buildSleepProviderKey(integration, c.sourceId, c.sourceName),
                  QString::fromUtf8(c.key));
        EXPECT_EQ(buildSleepProviderLabel(integration, c.sourceId, c.sourceName),
                  QString::fromUtf8(c.label));
    }
    // A night without overrides names its provider by its integration.
    SleepFields f;
    f.integration = QStringLiteral("oura");
    EXPECT_EQ(Sleep(f).providerKey(), QStringLiteral("integration:oura"));
    EXPECT_EQ(Sleep(f).providerLabel(), QStringLiteral("Oura"));
    // An override takes the place of the label built from the integration.
    f.providerLabelOverride = QStringLiteral("Ring");
    EXPECT_EQ(Sleep(f).providerLabel(), QStringLiteral("Ring"));
}

TEST(SleepProviderTest, CalendarDateIsTheDateTimesOwnDay)
{
    // The same clock time is given once as local and once as UTC time. Both must yield 5 March, as
    // neither is converted to the other zone before the day is taken.
    EXPECT_EQ(sleepCalendarDateString(DateTime::local(2024, 3, 5, 23, 30)),
              QStringLiteral("2024-03-05"));
    EXPECT_EQ(sleepCalendarDateString(DateTime::utc(2024, 3, 5, 23, 30)),
              QStringLiteral("2024-03-05"));
    // The year is padded to four digits.
    EXPECT_EQ(sleepCalendarDateString(DateTime::local(812, 1, 9)), QStringLiteral("0812-01-09"));
    // The days of the zone's changes, on both sides of the change and at the day's ends.
    for (const auto &[year, month, day] : {std::array{2024, 3, 31}, std::array{2024, 10, 27}}) {
        // The expected text comes from QDate, which knows no zones, so a shift by the change of
        // clocks cannot affect both sides of the comparison.
        const QString text = QDate(year, month, day).toString(Qt::ISODate);
        // In Central European Time 02:59 is skipped on 31 March and happens twice on 27 October.
        // However such a time is resolved, it must stay on the same day.
        for (const auto &[hour, minute] : {std::pair{0, 0}, {2, 59}, {4, 0}, {23, 59}})
            EXPECT_EQ(sleepCalendarDateString(DateTime::local(year, month, day, hour, minute)),
                      text)
                << hour << ':' << minute;
        // One second before midnight has to belong to the day before, which for 31 March is 30
        // March.
        const DateTime midnight = DateTime::local(year, month, day);
        EXPECT_EQ(sleepCalendarDateString(midnight.subtract(std::chrono::seconds(1))),
                  QDate(year, month, day).addDays(-1).toString(Qt::ISODate));
    }
}

TEST(SleepModelTest, PlainFormWritesTheFiftySevenKeysInOrder)
{
    const Json map = fullNight().toMap();
    // The keys are taken in the order they were written. The positions tested below are samples
    // from that order, so a key added in front of one of them moves it and the number has to
    // follow.
    const std::vector<std::string> keys = keysOf(map);
    ASSERT_EQ(keys.size(), 57u);
    EXPECT_EQ(
        std::vector<std::string>(keys.begin(), keys.begin() + 8),
        (std::vector<std::string>{
            "data", "integration", "id", "type", "date", "start_time", "end_time", "duration"}));
    EXPECT_EQ(keys[14], "integration_data");
    EXPECT_EQ(keys[31], "stress_avg");
    EXPECT_EQ(keys[46], "device_id");
    EXPECT_EQ(keys.back(), "end_time_from_midnight_hours");
    // Dates are written as milliseconds since the epoch, unlike the sample maps, whose times are
    // text.
    EXPECT_EQ(map["date"], DateTime::local(2024, 3, 5).millisecondsSinceEpoch());
    EXPECT_EQ(map["integration_data"], (Json{{"continuity", 2.5}}));
    // Sample maps are keyed by ISO 8601 text; a hypnogram holds phase indexes.
    EXPECT_EQ(map["hr_samples"],
              (Json{{"2024-03-04T23:10:00.250", 55}, {"2024-03-04T23:15:00.250", 53}}));
    // These indexes are not the codes of the sample store. There light is 1 and deep is 2; here 1
    // is deep, as the rebuild test shows. Numbers must not be passed from one to the other
    // unconverted.
    EXPECT_EQ(map["hypnogram"],
              (Json{{"2024-03-04T23:10:00.250", 2}, {"2024-03-04T23:15:00.250", 1}}));
    EXPECT_EQ(fullNight().toJson(), QString::fromStdString(map.dump()));
}

TEST(SleepModelTest, SampleKeysCarryMicrosecondsAndTheUtcMark)
{
    SleepFields f;
    // The last two arguments are 4 milliseconds and 5 microseconds, written together as .004005. A
    // time without microseconds gets three digits, so the local one ends in .000 and, not being
    // UTC, has no Z.
    f.hrSamples = samplesOf<int>({{DateTime::utc(2024, 3, 5, 1, 2, 3, 4, 5), 60}});
    f.spo2Samples = samplesOf<int>({{DateTime::local(2024, 3, 5, 1, 2, 3), 98}});
    const Json map = Sleep(f).toMap();
    EXPECT_EQ(map["hr_samples"], (Json{{"2024-03-05T01:02:03.004005Z", 60}}));
    EXPECT_EQ(map["spo2_samples"], (Json{{"2024-03-05T01:02:03.000", 98}}));
}

TEST(SleepModelTest, DomainFormLetsIntegrationDataReplaceFieldsAndEndsWithTheCalendarDate)
{
    SleepFields f = fullNight().fields();
    // One key matches a field of the night and one does not. The first replaces the field's value
    // under "sleep.duration", the second is added under the same prefix.
    f.integrationData = Json{{"duration", 111}, {"sleep_charge", 3}};
    const Json map = Sleep(f).toMapDomainPrefixed();
    const std::vector<std::string> keys = keysOf(map);
    EXPECT_EQ(keys.front(), "domainType");
    EXPECT_EQ(map["domainType"], "sleep");
    EXPECT_EQ(map["sleep.duration"], 111);
    EXPECT_EQ(map["sleep.sleep_charge"], 3);
    // The calendar date stays last even when integration data has added keys of its own.
    EXPECT_EQ(keys.back(), "sleep.calendar_date");
    EXPECT_EQ(map["sleep.calendar_date"], "2024-03-05");
    EXPECT_EQ(map["sleep.device_id"], 7);
    // The two forms name this figure differently: the plain one writes "stress_avg".
    EXPECT_EQ(map["sleep.stress_average"], 21);
    EXPECT_EQ(map["sleep.garmin_sleep_score_duration"], "GOOD");
}

TEST(SleepModelTest, RoundTripKeepsTheFieldsTheRowCarries)
{
    const Sleep night = fullNight();
    const Sleep rebuilt = Sleep::fromDomainPrefixedMap(night.toMapDomainPrefixed());
    SleepFields expected = night.fields();
    // The row carries no integration data; the rebuilt device knows only its id.
    expected.integrationData.reset();
    expected.device = training::Device(training::DeviceFields{.id = 7});
    EXPECT_EQ(rebuilt.fields(), expected) << rebuilt.toString().toStdString();
    EXPECT_EQ(rebuilt, Sleep(expected));
    // Equal nights must have equal hashes, or QHash and QSet would fail to find one by the other.
    EXPECT_EQ(qHash(rebuilt), qHash(Sleep(expected)));

    // Without a device the id has no value, and without overrides the written key and label
    // come back as overrides.
    SleepFields plain;
    plain.integration = QStringLiteral("polar");
    const Sleep back = Sleep::fromDomainPrefixedMap(Sleep(plain).toMapDomainPrefixed());
    EXPECT_EQ(back->deviceId, std::nullopt);
    // The missing id must not come back as a device without content; both the id and the device
    // stay without a value.
    EXPECT_EQ(back->device, std::nullopt);
    EXPECT_EQ(back->providerKeyOverride, QStringLiteral("integration:polar"));
    EXPECT_EQ(back->providerLabelOverride, QStringLiteral("Polar"));
}

TEST(SleepModelTest, RebuildReadsDefaultsAndRefusesMalformedValues)
{
    // A row without a date takes the current time, so the clock is held still to make that
    // comparable.
    const tavrolo::testing::ScopedNow now(DateTime::local(2025, 1, 2, 8, 0));
    const Sleep empty = Sleep::fromDomainPrefixedMap(Json{{"sleep.integration", "oura"}});
    EXPECT_EQ(empty->date, DateTime::local(2025, 1, 2, 8, 0));
    // Absent minutes and hours read as 0, while figures such as the highest heart rate stay
    // without a value, so a reader can tell "not measured" from 0.
    EXPECT_EQ(empty->startTimeFromMidnightMinutes, 0);
    EXPECT_EQ(empty->endTimeFromMidnightHours, 0);
    EXPECT_EQ(empty->hrMax, std::nullopt);
    EXPECT_EQ(empty->unrecognizedSleepDuration, std::nullopt);
    EXPECT_EQ(empty->id, QString());

    // A key that is no date-time is skipped; a real duration is cut to whole seconds.
    const Sleep lenient = Sleep::fromDomainPrefixedMap(
        Json{{"sleep.duration", 99.9},
             {"sleep.start_time", "1709676000000"},
             {"sleep.hypnogram", {{"2024-03-05T22:00:00.000", 1}, {"soon", 2}}}});
    EXPECT_EQ(lenient->duration, 99);
    // Text made of digits is read as milliseconds since the epoch, so a date may arrive as a
    // number in quotes.
    EXPECT_EQ(lenient->startTime, DateTime::fromMillisecondsSinceEpoch(1709676000000));
    EXPECT_EQ(lenient->hypnogram,
              samplesOf<SleepPhase>({{DateTime::local(2024, 3, 5, 22), SleepPhase::Deep}}));

    // Each row has one fault. 4 is refused as a phase index, and a heart rate sample of 60.5 is
    // refused where a fractional duration would be cut. Text such as "yesterday" is neither digits
    // nor a date.
    const Json malformed[] = {
        {{"sleep.hypnogram", {{"2024-03-05T22:00:00.000", 4}}}},
        {{"sleep.duration", "long"}},
        {{"sleep.id", 12}},
        {{"sleep.hr_samples", {{"2024-03-05T22:00:00.000", 60.5}}}},
        {{"sleep.date", "yesterday"}},
    };
    for (const Json &row : malformed) {
        SCOPED_TRACE(row.dump());
        EXPECT_THROW((void)Sleep::fromDomainPrefixedMap(row), SleepFormatError);
    }
}

TEST(SleepModelTest, EqualityComparesMapsByEntriesNotOrder)
{
    const DateTime t = DateTime::local(2024, 3, 5, 22);
    SleepFields a;
    a.hrSamples = samplesOf<int>({{t, 50}, {t.add(std::chrono::minutes(1)), 51}});
    SleepFields b;
    // The same two samples as above, added in reverse order. The nights must still be equal.
    b.hrSamples = samplesOf<int>({{t.add(std::chrono::minutes(1)), 51}, {t, 50}});
    EXPECT_EQ(Sleep(a), Sleep(b));
    // The instants match the first night and only the second value differs, 52 against 51, so
    // comparing the times alone would not be enough.
    b.hrSamples = samplesOf<int>({{t, 50}, {t.add(std::chrono::minutes(1)), 52}});
    EXPECT_NE(Sleep(a), Sleep(b));
    // A repeated instant keeps its first place and takes the later value.
    EXPECT_EQ(samplesOf<int>({{t, 1}, {t.add(std::chrono::minutes(1)), 2}, {t, 3}}),
              samplesOf<int>({{t, 3}, {t.add(std::chrono::minutes(1)), 2}}));
    EXPECT_EQ(common::maxIntSample(a.hrSamples), 51);
}

} // namespace
} // namespace tavrolo::sleep
