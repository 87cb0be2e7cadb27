/*
 * Checks how saving a night divides it between two stores: the figures go to a row in the
 * application database, the heart rate and phase series to the sample store. The tests build a
 * night in memory, wait for saveSleep to finish and read the result back through the tables, a
 * direct query or getSleepById. A test whose series are to be stored has to call openSampleStore
 * before it saves. For Polar nights the last argument of saveSleep decides whether a night already
 * stored is replaced.
 */
#include "features/sleep/save_sleep.h"

#include "data/database/intervals_sleeps_table.h"
#include "features/sleep/sleep_format_error.h"
#include "features/sleep/sleep_queries.h"
#include "tests/features/sleep/sleep_store_fixture.h"
#include "tests/features/sleep/sleep_test_nights.h"

#include <gtest/gtest.h>

namespace tavrolo::sleep {
namespace {

using common::DateTime;
using tavrolo::testing::awaitTask;

using testing::samplesOf;

// Bedtime falls on the evening before the night's date: the night below is dated 5 March, and its
// row and id carry that day, not 4 March.
const DateTime bedtime = DateTime::local(2024, 3, 4, 23, 0);

Sleep polarNightWith(Hypnogram hypnogram, std::int64_t score, IntSamples heartRate = {})
{
    SleepFields f;
    f.integration = QStringLiteral("polar");
    f.date = DateTime::local(2024, 3, 5);
    f.startTime = bedtime;
    f.endTime = DateTime::local(2024, 3, 5, 7, 0);
    f.lightSleepDuration = 14000;
    f.sleepScore = score;
    f.hrAvg = 51;
    f.hypnogram = std::move(hypnogram);
    f.hrSamples = std::move(heartRate);
    return Sleep(std::move(f));
}

// Each phase occurs once, five minutes apart. Awake has to stay last, because the first test joins
// the stored codes into one number and a leading zero would be lost there: 0123 would come back as
// 123.
Hypnogram fourPhases()
{
    return samplesOf<SleepPhase>({{bedtime, SleepPhase::Light},
                                  {bedtime.add(std::chrono::minutes(5)), SleepPhase::Deep},
                                  {bedtime.add(std::chrono::minutes(10)), SleepPhase::Rem},
                                  {bedtime.add(std::chrono::minutes(15)), SleepPhase::Awake}});
}

class SaveSleepTest : public testing::SleepStoreTest
{
protected:
    std::optional<database::PolarSleep> polarRow()
    {
        return awaitTask(m_database->selectFirst(database::PolarSleepsTable{}));
    }

    // Goes through getSleepById, so the night returned joins the row with its stored series. The
    // id is the night's date followed by the provider.
    std::optional<Sleep> storedPolarNight()
    {
        return awaitTask(getSleepById(services(), QStringLiteral("2024-03-05-polar")));
    }
};

TEST_F(SaveSleepTest, APolarNightsPhasesAreStoredAsTheirCodesAndReadBack)
{
    openSampleStore();
    awaitTask(saveSleep(services(), polarNightWith(fourPhases(), 80), true));
    const auto row = polarRow();
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->date, QStringLiteral("2024-03-05"));
    EXPECT_EQ(row->sleepScore, 80);
    // The row's own hypnogram column stays empty; the phases are read back from the sample store.
    EXPECT_EQ(row->hypnogram, std::nullopt);
    // Light, deep, REM and awake as 1, 2, 3 and 0, in time order.
    EXPECT_EQ(sampleStoreInt("SELECT CAST(string_agg(CAST(sleep_phase AS VARCHAR), '' ORDER BY "
                             "\"timestamp\") AS BIGINT) FROM sleep_samples"),
              1230);
    const auto night = storedPolarNight();
    ASSERT_TRUE(night.has_value());
    EXPECT_EQ((*night)->hypnogram, fourPhases());
}

TEST_F(SaveSleepTest, AKeptNightKeepsItsSeriesAndAReplacedOneTakesTheNew)
{
    openSampleStore();
    const IntSamples first =
        samplesOf<int>({{bedtime, 50}, {bedtime.add(std::chrono::minutes(1)), 52}});
    const IntSamples second = samplesOf<int>({{bedtime, 70}});
    awaitTask(saveSleep(services(), polarNightWith({}, 80, first), false));
    // Without replacing, the second save changes nothing: the score stays 80, and the new phases
    // are not added even though the stored night has none.
    awaitTask(saveSleep(services(), polarNightWith(fourPhases(), 60, second), false));
    EXPECT_EQ(polarRow()->sleepScore, 80);
    auto night = storedPolarNight();
    ASSERT_TRUE(night.has_value());
    EXPECT_EQ((*night)->hrSamples, first);
    EXPECT_TRUE((*night)->hypnogram.empty());

    awaitTask(saveSleep(services(), polarNightWith(fourPhases(), 60, second), true));
    EXPECT_EQ(polarRow()->sleepScore, 60);
    night = storedPolarNight();
    // The first series had two samples and the second has one, so equality also shows that the old
    // sample at 23:01 is gone.
    EXPECT_EQ((*night)->hrSamples, second);
    EXPECT_EQ((*night)->hypnogram, fourPhases());
}

TEST_F(SaveSleepTest, ANightWithoutSeriesWritesOnlyItsRow)
{
    openSampleStore();
    // Read after the store was opened, so that opening it cannot count as work of the save. For
    // the same reason the number is compared before the query at the end.
    const int before = m_counting->jobs();
    awaitTask(saveSleep(services(), polarNightWith({}, 80), true));
    EXPECT_TRUE(polarRow().has_value());
    EXPECT_EQ(m_counting->jobs(), before);
    EXPECT_EQ(sampleStoreInt("SELECT count(*) FROM sleep_samples"), 0);
}

TEST_F(SaveSleepTest, WithoutASampleStoreTheRowStaysAndTheSeriesAreLogged)
{
    // The sample store was not opened here. The save must still end without an exception, since
    // one thrown out of awaitTask would fail the test.
    awaitTask(saveSleep(services(), polarNightWith(fourPhases(), 80), true));
    EXPECT_TRUE(polarRow().has_value());
    EXPECT_TRUE(
        m_log.messages(logging::LogLevel::Warning)
            .contains(QStringLiteral("Polar sleep 2024-03-05: DuckDB sample save failed, "
                                     "metadata saved, graphs may be empty for this session")))
        << m_log.messages().join(u'\n').toStdString();
}

TEST_F(SaveSleepTest, AnIntervalsNightIsItsWellnessRecordUpdatedInPlace)
{
    SleepFields f;
    f.integration = QStringLiteral("intervals");
    f.id = QStringLiteral("i2024-03-05");
    f.date = DateTime::local(2024, 3, 5);
    f.data = SleepData(Json{{"sleep_secs", 27000}, {"sleep_score", 81.5}, {"avg_sleeping_hr", 49}});
    awaitTask(saveSleep(services(), Sleep(f), false));
    // The second record takes the place of the first as a whole, even with false as the last
    // argument. The heart rate of 49 is absent from the new data, so its column becomes empty
    // instead of keeping the old value.
    f.data = SleepData(Json{{"sleep_secs", 28000}, {"readiness", 70}});
    awaitTask(saveSleep(services(), Sleep(f), false));
    const auto rows = awaitTask(m_database->select(database::IntervalsSleepsTable{}));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].sleepSecs, 28000);
    EXPECT_EQ(rows[0].readiness, 70.0);
    EXPECT_EQ(rows[0].avgSleepingHR, std::nullopt);
    EXPECT_EQ(rows[0].date, DateTime::local(2024, 3, 5));

    for (const Json &wrong : {Json::array(), Json{{"sleep_secs", "long"}}}) {
        f.data = SleepData(wrong);
        EXPECT_THROW(awaitTask(saveSleep(services(), Sleep(f), false)), SleepFormatError)
            << wrong.dump();
    }
}

TEST_F(SaveSleepTest, AnotherIntegrationIsRefusedAndKeepsTheAverages)
{
    m_averages->store({{QStringLiteral("hr_average"), 50.0}});
    SleepFields f;
    f.integration = QStringLiteral("oura");
    try {
        awaitTask(saveSleep(services(), Sleep(f), true));
        ADD_FAILURE() << "stored an Oura night";
    } catch (const UnknownSleepIntegrationError &error) {
        EXPECT_STREQ(error.what(), "Unknown sleep integration: oura");
    }
    // A refused save leaves the cached averages in place, while the successful one below clears
    // them. That night has no series, so it needs no sample store.
    EXPECT_TRUE(m_averages->fresh(300).has_value());
    awaitTask(saveSleep(services(), polarNightWith({}, 80), true));
    EXPECT_FALSE(m_averages->fresh(300).has_value());
}

} // namespace
} // namespace tavrolo::sleep
