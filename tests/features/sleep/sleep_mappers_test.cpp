/*
 * Checks the mapping of stored provider rows to the common Sleep model, and of a Sleep back to a
 * Polar row. A row is mapped alone or together with the series loaded from the sample store, and
 * the tests settle for each provider which of the two supplies a figure and what stands in when
 * neither does. Helpers build a typical row or a set of series, and each test changes just the
 * fields it is about. Oura nights are also mapped in bulk on a worker pool, where order and errors
 * have to survive the move between threads.
 */
#include "features/sleep/sleep_mappers.h"

#include "features/sleep/hydrated_sleep_samples.h"
#include "features/sleep/sleep_format_error.h"
#include "runtime/worker_pool.h"
#include "support/await_task.h"
#include "support/log_capture.h"
#include "tests/features/sleep/sleep_test_nights.h"

#include <gtest/gtest.h>

namespace tavrolo::sleep {
namespace {

using common::DateTime;
using testing::samplesOf;

// The times span 7 h 29 min 30 s, or 26970 seconds, while the duration column says 27000. The gap
// lets a test tell whether a duration was copied from the column or worked out from the times.
database::GarminSleep garminRow()
{
    database::GarminSleep row;
    row.summaryId = QStringLiteral("g-1");
    row.calendarDate = QStringLiteral("2024-03-05");
    row.startTime = DateTime::local(2024, 3, 4, 23, 15, 30);
    row.endTime = DateTime::local(2024, 3, 5, 6, 45);
    row.durationInSeconds = 27000;
    row.remSleepInSeconds = 5400;
    row.sleepScore = 80;
    row.sleepScoreDuration = QStringLiteral("GOOD");
    return row;
}

// Only the bedtime varies; the day and the end stay on 5 March, so a test can move the start
// across midnight without touching the rest.
database::OuraSleep ouraRow(DateTime bedtimeStart)
{
    database::OuraSleep row;
    row.id = QStringLiteral("o-1");
    row.day = QStringLiteral("2024-03-05");
    row.type = QStringLiteral("long_sleep");
    row.bedtimeStart = bedtimeStart;
    row.bedtimeEnd = DateTime::local(2024, 3, 5, 7, 0);
    row.averageHeartRate = 52.9;
    row.lowestHeartRate = 44;
    row.averageHrv = 55;
    row.totalSleepDuration = 25000;
    row.sleepPhase5Min = QStringLiteral("4412");
    return row;
}

// Fills heart rate and HRV series only, keyed by microseconds since the epoch. The phases stay
// empty, which matters to tests that look at the hypnogram. Called with an empty list it returns
// an object whose series are all empty, not a null pointer.
std::shared_ptr<const samplestore::SleepSamplesData>
storeSamples(std::initializer_list<std::pair<DateTime, int>> hr,
             std::initializer_list<std::pair<DateTime, int>> hrv = {})
{
    auto data = std::make_shared<samplestore::SleepSamplesData>();
    for (const auto &[time, value] : hr)
        data->hrSamples.append(time.microsecondsSinceEpoch(), value);
    for (const auto &[time, value] : hrv)
        data->hrvSamples.append(time.microsecondsSinceEpoch(), value);
    return data;
}

TEST(SleepMappersTest, AGarminNightWithoutSeriesHasNoHeartRateFigures)
{
    const Sleep night = sleepFromGarmin(garminRow());
    EXPECT_EQ(night->integration, QStringLiteral("garmin"));
    EXPECT_EQ(night->id, QStringLiteral("g-1"));
    EXPECT_EQ(night->type, QStringLiteral("long_sleep"));
    EXPECT_EQ(night->date, DateTime::local(2024, 3, 5));
    // Weekdays count from Monday as 1, and 5 March 2024 was a Tuesday.
    EXPECT_EQ(night->weekdayNumber, 2);
    // Without samples or row figures the average and the maximum fall back to 0, but the minimum
    // has no value. Code that reads these figures has to treat the two cases differently.
    EXPECT_EQ(night->hrAvg, 0);
    EXPECT_EQ(night->hrMax, 0);
    EXPECT_EQ(night->hrMin, std::nullopt);
    EXPECT_EQ(night->hrvMax, 0);
    EXPECT_EQ(night->breathingAvg, 0.0);
    EXPECT_TRUE(night->hrSamples.empty());
    EXPECT_TRUE(night->hypnogram.empty());
    EXPECT_EQ(night->duration, 27000);
    EXPECT_EQ(night->totalTimeInBed, 27000);
    EXPECT_EQ(night->startTimeFromMidnightMinutes, 23 * 60 + 15);
    // The three fields count the same span in their own units: 23:15:30 gives 1395 minutes, 83730
    // seconds and 23 hours, with the remainder dropped.
    EXPECT_EQ(night->startTimeFromMidnightSeconds, 23 * 3600 + 15 * 60 + 30);
    EXPECT_EQ(night->startTimeFromMidnightHours, 23);
    EXPECT_EQ(night->endTimeFromMidnightMinutes, 6 * 60 + 45);
    EXPECT_EQ(night->sleepScoreDuration, QStringLiteral("GOOD"));
    EXPECT_EQ(night.providerKey(), QStringLiteral("integration:garmin"));
    // The source row stays reachable in two forms, as JSON under its column names and as the typed
    // row itself.
    EXPECT_EQ(night->data.toJson()["summaryId"], "g-1");
    ASSERT_NE(night->data.row<database::GarminSleep>(), nullptr);
}

TEST(SleepMappersTest, GarminHrvFiguresComeFromTheSeriesOnlyWithoutTheRowsExtremes)
{
    const DateTime t = DateTime::local(2024, 3, 4, 23, 30);
    const auto samples = storeSamples(
        {{t, 50}, {t.add(std::chrono::minutes(1)), 57}},
        {{t, 40}, {t.add(std::chrono::minutes(1)), 50}, {t.add(std::chrono::minutes(2)), 61}});
    const Sleep fromSeries = sleepFromGarmin(garminRow(), samples);
    EXPECT_EQ(fromSeries->hrvMin, 40);
    EXPECT_EQ(fromSeries->hrvMax, 61);
    // The mean is rounded to the nearest whole number: 151 / 3 is 50.33 and gives 50, while the
    // heart rates 50 and 57 average 53.5 and give 54.
    EXPECT_EQ(fromSeries->hrvAvg, 50);
    EXPECT_EQ(fromSeries->hrMin, 50);
    EXPECT_EQ(fromSeries->hrMax, 57);
    EXPECT_EQ(fromSeries->hrAvg, 54);
    EXPECT_EQ(fromSeries->hrSamples.size(), 2u);

    database::GarminSleep row = garminRow();
    // The row now has a minimum but no maximum. The series is then left aside for all three HRV
    // figures, so the maximum is 0 and not the 61 found among the samples.
    row.hrvMin = 35;
    row.hrvAverage = 45;
    const Sleep fromRow = sleepFromGarmin(row, samples);
    EXPECT_EQ(fromRow->hrvMin, 35);
    EXPECT_EQ(fromRow->hrvMax, 0);
    EXPECT_EQ(fromRow->hrvAvg, 45);
}

TEST(SleepMappersTest, AnOuraBedtimeAfterMidnightCountsFromThePreviousMidnight)
{
    // Minutes and hours run on past midnight, so that bedtimes around it stay in order: 00:20 is
    // 1440 + 20 = 1460 minutes and 24 hours, later than 1420 for 23:40. The seconds field is
    // counted from the day's own midnight, 20 * 60 = 1200.
    const struct
    {
        DateTime start;
        std::int64_t minutes, hours, seconds;
    } cases[] = {
        {DateTime::local(2024, 3, 4, 23, 40), 1420, 23, 85200},
        {DateTime::local(2024, 3, 5, 0, 20), 1460, 24, 1200},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.minutes);
        const Sleep night = sleepFromOura(ouraRow(c.start));
        EXPECT_EQ(night->startTimeFromMidnightMinutes, c.minutes);
        EXPECT_EQ(night->startTimeFromMidnightHours, c.hours);
        EXPECT_EQ(night->startTimeFromMidnightSeconds, c.seconds);
        // The end time is not shifted: 07:00 is 420 minutes in both cases.
        EXPECT_EQ(night->endTimeFromMidnightMinutes, 7 * 60);
    }
}

TEST(SleepMappersTest, AnOuraNightTakesTheStoresSeriesOverItsPhaseText)
{
    const DateTime bedtime = DateTime::local(2024, 3, 4, 23, 0);
    const Sleep fromText = sleepFromOura(ouraRow(bedtime));
    EXPECT_EQ(fromText->hypnogram.size(), 4u);
    // The third character of "4412" is 1, which stands for deep sleep in Oura's text.
    EXPECT_EQ(fromText->hypnogram.valueAt(2), SleepPhase::Deep);
    EXPECT_TRUE(fromText->hrSamples.empty());
    EXPECT_EQ(fromText->hrMax, 0);
    EXPECT_EQ(fromText->hrvMax, 0);
    EXPECT_EQ(fromText->hrvMin, std::nullopt);
    // The row's average of 52.9 is cut to 52, not rounded to 53.
    EXPECT_EQ(fromText->hrAvg, 52);
    EXPECT_EQ(fromText->hrMin, 44);
    EXPECT_EQ(fromText->hrvAvg, 55);
    EXPECT_EQ(fromText->unrecognizedSleepDuration, 0);
    EXPECT_EQ(fromText.providerLabel(), QStringLiteral("Oura"));

    // This store has heart rates but no phases. One filled series is enough for the phase text of
    // the row to be ignored, so the hypnogram is empty although the row still carries "4412".
    const auto heartRateOnly =
        storeSamples({{bedtime, 58}, {bedtime.add(std::chrono::minutes(5)), 61}});
    const Sleep fromStore = sleepFromOura(ouraRow(bedtime), heartRateOnly);
    EXPECT_TRUE(fromStore->hypnogram.empty());
    EXPECT_EQ(fromStore->hrMax, 61);
    EXPECT_EQ(fromStore->hrSamples,
              samplesOf<int>({{bedtime, 58}, {bedtime.add(std::chrono::minutes(5)), 61}}));
    // Series that are all empty count as none.
    EXPECT_EQ(sleepFromOura(ouraRow(bedtime), storeSamples({}))->hypnogram.size(), 4u);
}

TEST(SleepMappersTest, AStoredDayThatIsNoDateFailsTheMapping)
{
    // The day must be in ISO form, year first. Both mappers throw instead of guessing a date or
    // falling back to the bedtime.
    database::OuraSleep row = ouraRow(DateTime::local(2024, 3, 4, 23, 0));
    row.day = QStringLiteral("5.3.2024");
    EXPECT_THROW((void)sleepFromOura(row), SleepFormatError);
    database::GarminSleep garmin = garminRow();
    garmin.calendarDate.clear();
    EXPECT_THROW((void)sleepFromGarmin(garmin), SleepFormatError);
}

TEST(SleepMappersTest, OuraNightsAreMappedOnThePoolInTheirOrder)
{
    // Has to exist before the mapping starts, or warnings raised during it would be missed.
    const tavrolo::testing::LogCapture log;
    auto pool = std::make_shared<runtime::WorkerPool>();
    std::vector<database::OuraSleep> rows;
    for (int i = 0; i < 40; ++i) {
        database::OuraSleep row = ouraRow(DateTime::local(2024, 3, 4, 23, 0).addCalendarDays(i));
        // The id repeats the position in the list, which lets the check below find any night that
        // changed places while several workers ran.
        row.id = QString::number(i);
        // The x is no known phase and causes one warning per night, which gives the 40 warnings
        // counted below. The valid 1 before it does not.
        row.sleepPhase5Min = QStringLiteral("1x");
        rows.push_back(row);
    }
    const std::vector<Sleep> nights = tavrolo::testing::awaitTask(sleepsFromOura(pool, rows));
    ASSERT_EQ(nights.size(), 40u);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(nights[static_cast<std::size_t>(i)]->id, QString::number(i));
    // The workers' warnings reach the log on the application's thread.
    QCoreApplication::processEvents();
    EXPECT_EQ(log.messages(logging::LogLevel::Warning).size(), 40);

    // One bad night among forty fails the whole batch, and the exception has to travel from the
    // worker to the waiting caller. This run comes after the warnings were counted, because its
    // rows carry the same faulty phase text.
    rows[7].day = QStringLiteral("not a day");
    EXPECT_THROW((void)tavrolo::testing::awaitTask(sleepsFromOura(pool, rows)), SleepFormatError);
}

TEST(SleepMappersTest, APolarNightTakesItsExtremesFromTheSeriesOnly)
{
    database::PolarSleep row;
    row.date = QStringLiteral("2024-03-04");
    row.startTime = DateTime::local(2024, 3, 3, 23, 0);
    row.endTime = DateTime::local(2024, 3, 4, 6, 30, 30);
    // These two extremes are set so that they would show up if the mapper used them. It does not:
    // without a series the maximum is 0 and the minimum has no value.
    row.heartRateMin = 30;
    row.heartRateMax = 99;
    row.totalInterruptionDuration = 900;
    row.nightlyRechargeStatus = 4;
    const Sleep withoutSeries = sleepFromPolar(row);
    EXPECT_EQ(withoutSeries->id, QStringLiteral("2024-03-04-polar"));
    EXPECT_EQ(withoutSeries->type, QStringLiteral("sleep"));
    EXPECT_EQ(withoutSeries->weekdayNumber, 1);
    // Polar rows give no duration here, so it follows from the times: 23:00:00 to 06:30:30 is
    // 27030 seconds.
    EXPECT_EQ(withoutSeries->duration, 7 * 3600 + 30 * 60 + 30);
    EXPECT_EQ(withoutSeries->hrAvg, 0);
    EXPECT_EQ(withoutSeries->hrMax, 0);
    EXPECT_EQ(withoutSeries->hrMin, std::nullopt);
    EXPECT_EQ(withoutSeries->hrvMax, 0);
    EXPECT_EQ(withoutSeries->breathingMax, 0.0);
    EXPECT_EQ(withoutSeries->breathingMin, std::nullopt);
    // The total interruption time of the row becomes the awake time, and the nightly recharge
    // status below becomes the readiness score.
    EXPECT_EQ(withoutSeries->awakeDuration, 900);
    EXPECT_EQ(withoutSeries->readinessScore, 4);

    const DateTime t = row.startTime;
    const Sleep withSeries = sleepFromPolar(
        row,
        storeSamples(
            {{t, 50}, {t.add(std::chrono::minutes(1)), 51}, {t.add(std::chrono::minutes(2)), 53}}));
    // 154 / 3, cut toward zero.
    EXPECT_EQ(withSeries->hrAvg, 51);
    // Both extremes now come from the samples, although the row still says 30 and 99.
    EXPECT_EQ(withSeries->hrMin, 50);
    EXPECT_EQ(withSeries->hrMax, 53);
}

TEST(SleepMappersTest, AnAppleHealthNightReadsItsColumnsAndHealthData)
{
    const tavrolo::testing::LogCapture log;
    database::AppleHealthSleep row;
    row.id = QStringLiteral("ah-1");
    row.day = QStringLiteral("2024-03-10");
    row.bedtimeStart = DateTime::local(2024, 3, 9, 23, 45, 30);
    row.bedtimeEnd = DateTime::local(2024, 3, 10, 7, 0);
    row.totalSleepDuration = 25000;
    row.heartRateMin = 41;
    row.awakePercentage = 4.5;
    row.sourceDeviceId = QStringLiteral("watch-7");
    row.sourceName = QStringLiteral(" Watch ");
    row.healthDataJson = QStringLiteral(R"({"efficiency": 91})");
    const Sleep night = sleepFromAppleHealth(row);
    EXPECT_EQ(night->startTimeFromMidnightMinutes, 1425);
    // 1425 full minutes are 85500 seconds, and the 30 seconds past 23:45 make 85530.
    EXPECT_EQ(night->startTimeFromMidnightSeconds, 85530);
    EXPECT_EQ(night->startTimeFromMidnightHours, 23);
    EXPECT_EQ(night->hrAvg, 0);
    EXPECT_EQ(night->hrMax, 0);
    EXPECT_EQ(night->hrMin, 41);
    EXPECT_EQ(night->weekday, QStringLiteral("Sunday"));
    EXPECT_EQ(night->weekdayNumber, 7);
    EXPECT_EQ(night->deviceId, QStringLiteral("watch-7"));
    // The key is built from the device id, the label from the source name with its outer blanks
    // removed.
    EXPECT_EQ(night.providerKey(), QStringLiteral("apple_health:watch-7"));
    EXPECT_EQ(night.providerLabel(), QStringLiteral("Apple Health / Watch"));
    EXPECT_EQ(night->data.toJson(), (Json{{"efficiency", 91}}));
    // The percentage column is merged into the integration data only; the data compared above
    // holds nothing but the stored health JSON.
    EXPECT_EQ(night->integrationData, (Json{{"efficiency", 91}, {"awake_sleep_percentage", 4.5}}));

    // Health data that is no object costs only itself, with the night named in the log.
    for (const char *text : {"[1, 2]", "{broken"}) {
        row.healthDataJson = QString::fromLatin1(text);
        const Sleep lenient = sleepFromAppleHealth(row);
        EXPECT_EQ(lenient->data.toJson(), Json::object()) << text;
    }
    const QStringList warnings = log.messages(logging::LogLevel::Warning);
    // The first text is valid JSON but an array, the second cannot be parsed. Each adds one
    // warning, so a count of two also shows that the well-formed row before them logged nothing.
    ASSERT_EQ(warnings.size(), 2);
    EXPECT_TRUE(warnings.front().contains(QStringLiteral("ah-1")));
}

TEST(SleepMappersTest, APolarRowFromANightWithoutIntegrationDataHasTheDefaults)
{
    SleepFields f;
    f.integration = QStringLiteral("polar");
    // The time of day is set late on purpose of the check below: the row keeps the calendar day
    // and drops 23:30.
    f.date = DateTime::local(2024, 3, 5, 23, 30);
    f.startTime = DateTime::local(2024, 3, 4, 23, 0);
    f.endTime = DateTime::local(2024, 3, 5, 7, 0);
    f.lightSleepDuration = 10000;
    f.hrAvg = 51;
    f.hrMin = 44;
    f.hrvAvg = 60;
    f.breathingAvg = 14.5;
    const database::PolarSleep row = polarSleepFromSleepModel(Sleep(f));
    EXPECT_EQ(row.date, QStringLiteral("2024-03-05"));
    EXPECT_EQ(row.deviceId, QString());
    EXPECT_EQ(row.continuity, 0.0);
    EXPECT_EQ(row.lightSleep, 10000);
    // Two kinds of gaps are told apart from here on: some columns fall back to 0 when the night
    // has no figure, others, such as the rating and the cycles, stay without a value.
    EXPECT_EQ(row.deepSleep, 0);
    EXPECT_EQ(row.unrecognizedSleep, 0);
    EXPECT_EQ(row.totalInterruptionDuration, 0);
    EXPECT_EQ(row.sleepCharde, 0);
    EXPECT_EQ(row.sleepGoal, 0);
    EXPECT_EQ(row.sleepRating, std::nullopt);
    EXPECT_EQ(row.sleepCycles, std::nullopt);
    EXPECT_EQ(row.groupDurationScore, std::nullopt);
    EXPECT_EQ(row.beatToBeatAvg, std::nullopt);
    EXPECT_EQ(row.ansChargeStatus, std::nullopt);
    EXPECT_EQ(row.hypnogram, std::nullopt);
    EXPECT_EQ(row.heartRateAvg, 51);
    EXPECT_EQ(row.heartRateMin, 44);
    EXPECT_EQ(row.hrvAvg, 60);
    EXPECT_EQ(row.breathingRateAvg, 14.5);

    f.integrationData = Json{{"continuity", 2.75}, {"sleep_charge", 4}, {"ans_charge", -1.5}};
    const database::PolarSleep withData = polarSleepFromSleepModel(Sleep(f));
    EXPECT_EQ(withData.continuity, 2.75);
    // The column's name differs from the key it is filled from, which is "sleep_charge".
    EXPECT_EQ(withData.sleepCharde, 4);
    EXPECT_EQ(withData.ansCharge, -1.5);
    // Kinds are checked strictly: continuity has to be a real number, so the integer 3 is refused
    // although 2.75 was taken, and a goal given as text is refused as well.
    for (const Json &wrong : {Json{{"continuity", 3}}, Json{{"sleep_goal", "8h"}}}) {
        f.integrationData = wrong;
        EXPECT_THROW((void)polarSleepFromSleepModel(Sleep(f)), SleepFormatError) << wrong.dump();
    }
}

} // namespace
} // namespace tavrolo::sleep
