/*
 * Checks the conversion of a metric-query row, a map from dotted keys to values of mixed kinds,
 * into a Sleep. The provider found for the row decides under which prefix the fields are read and
 * in which notation the phases are decoded. The tests settle which deviations are tolerated, such
 * as a missing start time, and which raise SleepFormatError.
 */
#include "features/sleep/sleep_from_map.h"

#include "features/sleep/sleep_format_error.h"
#include "support/log_capture.h"
#include "support/scoped_time.h"
#include "tests/features/sleep/sleep_test_nights.h"

#include <gtest/gtest.h>

namespace tavrolo::sleep {
namespace {

using common::DateTime;
using metric_query::Row;
using metric_query::Value;
using testing::samplesOf;

// The hour is tied to text further down: the Polar phases are keyed "22:00" and a heart rate
// sample "2024-03-05T22:00:00.000", so a change here has to be made there as well.
const DateTime start = DateTime::local(2024, 3, 5, 22, 0);

TEST(SleepFromMapTest, ProviderKeysAreReadUnderTheProvidersPrefix)
{
    const Sleep night = sleepFromMap(Row{{"oura.sleep.integration", "oura"},
                                         {"oura.sleep.start_time", start},
                                         {"oura.sleep.end_time", start.add(std::chrono::hours(8))},
                                         {"oura.sleep.sleep_phase", "12"},
                                         {"oura.sleep.duration", 27000.9},
                                         {"oura.sleep.hr_min", 44},
                                         {"sleep.duration", 1}});
    EXPECT_EQ(night->integration, QStringLiteral("oura"));
    EXPECT_EQ(night->startTime, start);
    // The fraction of 27000.9 is cut off. The bare "sleep.duration" of 1 in the same row is passed
    // over, because this row's fields are read under "oura.sleep.".
    EXPECT_EQ(night->duration, 27000);
    EXPECT_EQ(night->hrMin, 44);
    EXPECT_EQ(night->hypnogram,
              samplesOf<SleepPhase>({{start, SleepPhase::Deep},
                                     {start.add(std::chrono::minutes(5)), SleepPhase::Light}}));
    // Absent here, 0 where the metric-row rebuild would leave no value.
    EXPECT_EQ(night->hrMax, 0);
    EXPECT_EQ(night->deviceId, QString());
}

TEST(SleepFromMapTest, TheProviderIsDetectedInOrder)
{
    // The plain "integration" key names the provider, and so do Garmin-prefixed keys, but a bare
    // "sleep.integration" does not: that night becomes "unknown" and its phases stay unread, as
    // their notation depends on the provider. Phases given as a map instead of text are dropped
    // without an error.
    const struct
    {
        const char *name;
        Row row;
        const char *integration;
        bool phasesRead;
    } cases[] = {
        {"plain keys of a Polar row",
         Row{{"sleep.start_time", start},
             {"sleep.sleep_phase", R"({"22:00": 2})"},
             {"integration", "polar"}},
         "polar",
         true},
        {"empty integration text, Garmin keys",
         Row{{"garmin.sleep.integration", ""},
             {"garmin.sleep.start_time", start},
             {"garmin.sleep.sleep_phase", R"({"0": "deep"})"}},
         "garmin",
         true},
        {"only a bare sleep.integration",
         Row{{"sleep.integration", "oura"},
             {"sleep.start_time", start},
             {"sleep.sleep_phase", "11"}},
         "unknown",
         false},
        {"phases that are no text",
         Row{{"sleep.start_time", start},
             {"integration", "oura"},
             {"sleep.sleep_phase", Row{{"a", 1}}}},
         "oura",
         false},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Sleep night = sleepFromMap(c.row);
        EXPECT_EQ(night->integration, QString::fromUtf8(c.integration));
        EXPECT_EQ(night->hypnogram.size(), c.phasesRead ? 1u : 0u);
        // The three notations differ, yet 2 for Polar and "deep" for Garmin both have to end as
        // the same phase. The check is skipped for empty hypnograms, which have no first entry.
        if (c.phasesRead) {
            EXPECT_EQ(night->hypnogram.valueAt(0), SleepPhase::Deep);
        }
    }
}

TEST(SleepFromMapTest, ARowWithoutStartCountsItsPhasesFromNow)
{
    const DateTime now = DateTime::local(2025, 1, 2, 3, 4);
    // Holds the clock still until the end of the test, so the start time filled in by the
    // conversion can be compared exactly.
    const tavrolo::testing::ScopedNow clock(now);
    const Sleep night = sleepFromMap(Row{{"integration", "oura"}, {"sleep.sleep_phase", "22"}});
    EXPECT_EQ(night->startTime, now);
    // The second character lies one five-minute step after the start, at 03:09 for a clock fixed
    // at 03:04.
    EXPECT_EQ(night->hypnogram.timeAt(1), now.add(std::chrono::minutes(5)));
}

TEST(SleepFromMapTest, SampleMapsAreCopiedWithTheirKinds)
{
    const Sleep night =
        sleepFromMap(Row{{"integration", "garmin"},
                         {"sleep.hr_samples", Row{{"2024-03-05T22:00:00.000", 50}}},
                         {"sleep.breathing_samples", Row{{"2024-03-05T22:00:00.000Z", 14.5}}}});
    EXPECT_EQ(night->hrSamples, samplesOf<int>({{start, 50}}));
    // The trailing Z makes this key a UTC instant, while the heart rate key without it is read as
    // local time.
    EXPECT_EQ(night->breathingSamples, samplesOf<double>({{DateTime::utc(2024, 3, 5, 22), 14.5}}));
}

TEST(SleepFromMapTest, ValuesOfTheWrongKindFailTheConversion)
{
    // Each row holds a single wrong value, so a missing exception points at one rule. Breathing
    // samples must be real numbers, which is why the integer 14 fails where 14.5 is accepted
    // above. A sample key that is no time, "later", fails the whole conversion.
    const Row malformed[] = {
        Row{{"integration", 3}},
        Row{{"integration", "oura"}, {"sleep.device_id", 12}},
        Row{{"integration", "oura"}, {"sleep.duration", "long"}},
        Row{{"integration", "oura"}, {"sleep.type", 1}},
        Row{{"integration", "oura"}, {"sleep.hr_samples", 5}},
        Row{{"integration", "oura"}, {"sleep.hr_samples", Row{{"later", 50}}}},
        Row{{"integration", "oura"},
            {"sleep.breathing_samples", Row{{"2024-03-05T22:00:00.000", 14}}}},
        Row{{"integration", "oura"}, {"sleep.start_time", "yesterday"}},
    };
    for (const Row &row : malformed) {
        SCOPED_TRACE(metric_query::textForm(Value(row)).toStdString());
        EXPECT_THROW((void)sleepFromMap(row), SleepFormatError);
    }
}

} // namespace
} // namespace tavrolo::sleep
