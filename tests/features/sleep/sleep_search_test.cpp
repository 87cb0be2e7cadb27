#include "features/sleep/sleep_search.h"

#include "features/sleep/save_sleep.h"
#include "runtime/clock.h"
#include "tests/features/sleep/sleep_store_fixture.h"

#include <gtest/gtest.h>

namespace tavrolo::sleep {
namespace {

using common::DateTime;
using tavrolo::testing::awaitTask;

using testing::appleHealthNight;
using testing::garminNight;
using testing::ouraNight;
using testing::polarNight;

TEST(SleepSearchResultTest, TheMapFormNamesItsResultType)
{
    const SleepSessionSearchResult result{.id = QStringLiteral("2024-03-05-polar"),
                                          .type = QStringLiteral("sleep"),
                                          .date = DateTime::local(2024, 3, 5),
                                          .duration = 25000,
                                          .integration = QStringLiteral("polar")};
    const nlohmann::ordered_json map = result.toMap();
    std::vector<std::string> keys;
    for (const auto &[key, value] : map.items())
        keys.push_back(key);
    EXPECT_EQ(keys.size(), 17u);
    EXPECT_EQ(keys.front(), "id");
    EXPECT_EQ(keys.back(), "resultType");
    EXPECT_EQ(map["date"], "2024-03-05T00:00:00.000");
    EXPECT_TRUE(map["startTime"].is_null());
    EXPECT_EQ(map["providerKey"], "integration:polar");
    EXPECT_EQ(map["providerLabel"], "Polar");
    EXPECT_EQ(map["resultType"], "sleep");
}

class SleepSearchTest : public testing::SleepStoreTest
{
protected:
    void SetUp() override { runtime::Clock::setShared(m_clock); }

    void TearDown() override
    {
        runtime::Clock::setShared(nullptr);
        SleepStoreTest::TearDown();
    }

    SleepFieldAverages averages(QStringList names)
    {
        return awaitTask(getAverageForSleepFields(services(), std::move(names)));
    }

    // A night ending `daysAgo` days before the clock's now.
    DateTime daysAgo(int days, int hour = 7) const
    {
        const DateTime today = DateTime::fromQDateTime(m_clock->now()).startOfDay();
        return today.addCalendarDays(-days).add(std::chrono::hours(hour));
    }

    QString dayText(int days) const { return daysAgo(days).date().toString(Qt::ISODate); }

    std::shared_ptr<runtime::ManualClock> m_clock =
        std::make_shared<runtime::ManualClock>(DateTime::local(2024, 6, 15, 12, 0).toQDateTime());
};

TEST_F(SleepSearchTest, EveryNightOfEveryProviderLatestDayFirst)
{
    store(ouraNight(QStringLiteral("o1"),
                    QStringLiteral("2024-03-06"),
                    DateTime::local(2024, 3, 5, 23, 0),
                    DateTime::local(2024, 3, 6, 7, 0)));
    store(polarNight(QStringLiteral("2024-03-05"),
                     DateTime::local(2024, 3, 4, 23, 0),
                     DateTime::local(2024, 3, 5, 7, 0)));
    store(garminNight(QStringLiteral("g1"),
                      QStringLiteral("2024-03-07"),
                      DateTime::local(2024, 3, 6, 23, 0),
                      DateTime::local(2024, 3, 7, 7, 0)));
    database::AppleHealthSleep unknownSource = appleHealthNight(QStringLiteral("a1"),
                                                                QStringLiteral("2024-03-04"),
                                                                DateTime::local(2024, 3, 3, 23, 0),
                                                                DateTime::local(2024, 3, 4, 7, 0));
    unknownSource.sourceName = QStringLiteral("  ");
    store(unknownSource);

    const auto results = awaitTask(getSleepSearchResults(m_database));
    ASSERT_EQ(results.size(), 4u);
    EXPECT_EQ(results[0].id, QStringLiteral("g1"));
    EXPECT_EQ(results[1].id, QStringLiteral("o1"));
    const SleepSessionSearchResult &polar = results[2];
    EXPECT_EQ(polar.id, QStringLiteral("2024-03-05-polar"));
    EXPECT_EQ(polar.type, QStringLiteral("sleep"));
    EXPECT_EQ(polar.date, DateTime::local(2024, 3, 5));
    EXPECT_EQ(polar.duration, 5000 + 14000 + 6000);
    EXPECT_EQ(polar.hrAvg, 50);
    EXPECT_EQ(results[1].hrAvg, 52);
    EXPECT_EQ(results[1].type, QStringLiteral("long_sleep"));
    EXPECT_EQ(results[1].readinessScore, 77);
    EXPECT_EQ(results[0].hrAvg, std::nullopt);
    EXPECT_EQ(results[3].providerLabel(), QStringLiteral("Apple Health / Unknown Source"));
    EXPECT_EQ(results[3].providerKey(), QStringLiteral("apple_health:unknown"));
}

TEST_F(SleepSearchTest, AveragesAreReusedForFiveMinutesAndDroppedByStoringANight)
{
    database::OuraSleep oura =
        ouraNight(QStringLiteral("o1"), dayText(2), daysAgo(3, 23), daysAgo(2));
    oura.averageHeartRate = 50;
    store(oura);
    EXPECT_EQ(averages({QStringLiteral("hr_average"), QStringLiteral("steps")}),
              (SleepFieldAverages{{QStringLiteral("hr_average"), 50.0}}));

    // Stored behind the cache's back: not seen within five minutes.
    database::OuraSleep second =
        ouraNight(QStringLiteral("o2"), dayText(1), daysAgo(2, 23), daysAgo(1));
    second.averageHeartRate = 60;
    store(second);
    m_clock->advance(std::chrono::seconds(299));
    EXPECT_EQ(averages({QStringLiteral("hr_average")}),
              (SleepFieldAverages{{QStringLiteral("hr_average"), 50.0}}));

    // Storing a night drops them.
    SleepFields polar;
    polar.integration = QStringLiteral("polar");
    polar.date = daysAgo(5).startOfDay();
    polar.startTime = daysAgo(6, 23);
    polar.endTime = daysAgo(5);
    polar.hrAvg = 70;
    awaitTask(saveSleep(services(), Sleep(polar), false));
    EXPECT_EQ(averages({QStringLiteral("sleep_score"), QStringLiteral("hr_average")}),
              (SleepFieldAverages{{QStringLiteral("sleep_score"), 82.0 * 2 / 3},
                                  {QStringLiteral("hr_average"), 60.0}}));

    // And so does their age.
    database::OuraSleep third =
        ouraNight(QStringLiteral("o3"), dayText(3), daysAgo(4, 23), daysAgo(3));
    third.averageHeartRate = 80;
    store(third);
    m_clock->advance(std::chrono::seconds(301));
    EXPECT_EQ(averages({QStringLiteral("hr_average")}),
              (SleepFieldAverages{{QStringLiteral("hr_average"), 65.0}}));
}

TEST_F(SleepSearchTest, NightsWithoutHeartRateSeriesLeaveTheAveragesAlone)
{
    database::OuraSleep oura =
        ouraNight(QStringLiteral("o1"), dayText(2), daysAgo(3, 23), daysAgo(2));
    oura.averageHeartRate = 52;
    oura.averageHrv = 0;
    store(oura);
    // A Garmin night without series counts 0 beats per minute and 0 breaths.
    store(garminNight(QStringLiteral("g1"), dayText(1), daysAgo(2, 23), daysAgo(1)));
    const SleepFieldAverages answer = averages({QStringLiteral("hr_average"),
                                                QStringLiteral("hrv_average"),
                                                QStringLiteral("breathing_average"),
                                                QStringLiteral("sleep_score")});
    EXPECT_EQ(answer,
              (SleepFieldAverages{{QStringLiteral("hr_average"), 52.0},
                                  {QStringLiteral("hrv_average"), 0.0},
                                  {QStringLiteral("breathing_average"), 14.5},
                                  {QStringLiteral("sleep_score"), (82.0 + 75.0) / 2}}));
}

TEST(SleepAverageTest, AKeysNumbersAndMapsCount)
{
    using Json = nlohmann::ordered_json;
    const std::vector<Json> rows{Json{{"hr", 50}},
                                 Json{{"hr", {{"a", 40}, {"b", "x"}, {"c", 60}}}},
                                 Json{{"hr", "70"}},
                                 Json{{"hr", nullptr}},
                                 Json{{"other", 1}}};
    EXPECT_EQ(getAverageForVariable(QStringLiteral("hr"), rows), 50.0);
    EXPECT_EQ(getAverageForVariable(QStringLiteral("hr"), {}), 0.0);
    EXPECT_EQ(getAverageForVariable(QStringLiteral("hr"), {Json{{"hr", 0}}, Json{{"hr", 10}}}),
              5.0);
    EXPECT_EQ(getAverageForVariable(QStringLiteral("hr"),
                                    {Json{{"hr", 0}}, Json{{"hr", 10}}},
                                    {.skipNonPositive = true}),
              10.0);
}

} // namespace
} // namespace tavrolo::sleep
