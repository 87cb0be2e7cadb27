/*
 * Stores nights of four providers in a test database and reads them back by range, by day and by
 * id, checking which nights come out, in which order and with which series. Most tests begin with
 * storeWeek() and compare ids through idsOf(), while range() waits for the asynchronous range
 * query. Heart rate series live in a separate sample store, which a test has to open for itself;
 * the last two tests compare nights read with and without it.
 */
#include "features/sleep/sleep_queries.h"

#include "data/samplestore/sleep/sleep_samples_writer.h"
#include "features/sleep/sleep_range_map.h"
#include "features/sleep/sleep_search.h"
#include "support/texts_of.h"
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

// Keeps the order of the nights, so a comparison with a list of ids also checks sorting.
QStringList idsOf(const std::vector<Sleep> &nights)
{
    return tavrolo::testing::textsOf(nights, [](const Sleep &item) { return item->id; });
}

class SleepQueriesTest : public testing::SleepStoreTest
{
protected:
    // The nights are stored out of order on purpose of the sorting checks, and they overlap at the
    // edges of days: the Polar and Garmin nights dated the 5th both begin on the 4th, and the Oura
    // nap falls between the end of those two and the start of the next Oura night.
    void storeWeek()
    {
        store(ouraNight(QStringLiteral("oura-night"),
                        QStringLiteral("2024-03-06"),
                        DateTime::local(2024, 3, 5, 23, 0),
                        DateTime::local(2024, 3, 6, 7, 0)));
        store(ouraNight(QStringLiteral("oura-nap"),
                        QStringLiteral("2024-03-05"),
                        DateTime::local(2024, 3, 5, 14, 0),
                        DateTime::local(2024, 3, 5, 14, 40),
                        QStringLiteral("rest")));
        store(polarNight(QStringLiteral("2024-03-05"),
                         DateTime::local(2024, 3, 4, 23, 0),
                         DateTime::local(2024, 3, 5, 6, 50)));
        store(garminNight(QStringLiteral("garmin-night"),
                          QStringLiteral("2024-03-05"),
                          DateTime::local(2024, 3, 4, 23, 30),
                          DateTime::local(2024, 3, 5, 6, 40)));
        store(appleHealthNight(QStringLiteral("apple-night"),
                               QStringLiteral("2024-03-07"),
                               DateTime::local(2024, 3, 6, 23, 0),
                               DateTime::local(2024, 3, 7, 6, 0)));
    }

    // Waits for the task to finish, so a read that fails throws here, in the calling test.
    std::vector<Sleep> range(DateTime start, DateTime end, SleepRangeOptions options = {})
    {
        return awaitTask(getSleepForRange(services(), start, end, std::move(options)));
    }
};

TEST_F(SleepQueriesTest, ARangeOfAllProvidersIsOrderedByEndLatestFirst)
{
    storeWeek();
    const auto nights = range(DateTime::local(2024, 3, 1), DateTime::local(2024, 3, 8));
    // By end time: 7 March 06:00, 6 March 07:00, 5 March 14:40, then 06:50 and 06:40 on the 5th.
    // The last two are ten minutes apart, and sorting by start would swap them.
    EXPECT_EQ(idsOf(nights),
              (QStringList{QStringLiteral("apple-night"),
                           QStringLiteral("oura-night"),
                           QStringLiteral("oura-nap"),
                           QStringLiteral("2024-03-05-polar"),
                           QStringLiteral("garmin-night")}));
    // An integration without sleep nights gives an empty result rather than an error.
    EXPECT_TRUE(range(DateTime::local(2024, 3, 1),
                      DateTime::local(2024, 3, 8),
                      {.integration = QStringLiteral("intervals")})
                    .empty());
    // Long sleeps only drops Oura's naps; the other providers have no night types.
    EXPECT_EQ(idsOf(range(DateTime::local(2024, 3, 1),
                          DateTime::local(2024, 3, 8),
                          {.longSleepOnly = true})),
              (QStringList{QStringLiteral("apple-night"),
                           QStringLiteral("oura-night"),
                           QStringLiteral("2024-03-05-polar"),
                           QStringLiteral("garmin-night")}));
}

// The providers' reads run side by side: one that fails fails every read of all providers,
// while a read of another provider alone still answers.
TEST_F(SleepQueriesTest, OneProvidersFailingReadFailsTheReadsOfAllProviders)
{
    storeWeek();
    (void)awaitTask(m_database->customStatement(
        QStringLiteral("DROP TABLE ") + QString::fromLatin1(database::PolarSleeps::tableName)));
    const DateTime start = DateTime::local(2024, 3, 1);
    const DateTime end = DateTime::local(2024, 3, 8);
    EXPECT_ANY_THROW(range(start, end));
    EXPECT_ANY_THROW(awaitTask(getSleepForRangeMap(services(), start, end)));
    // Search has no provider filter in this call, so it also touches the dropped table.
    EXPECT_ANY_THROW(awaitTask(getSleepSearchResults(m_database)));
    // The night and the nap: Oura's read does not depend on the Polar table.
    EXPECT_EQ(range(start, end, {.integration = QStringLiteral("oura")}).size(), 2u);
    EXPECT_EQ(awaitTask(getSleepForRangeMap(
                            services(), start, end, {.integration = QStringLiteral("garmin")}))
                  .size(),
              1u);
}

TEST_F(SleepQueriesTest, ADaysNightsFollowEachProvidersRule)
{
    storeWeek();
    // Oura by its end up to a day later, Garmin by its calendar day; the Polar night of
    // 5 March began on the 4th.
    QStringList fifth =
        idsOf(awaitTask(getSleepForDate(services(), DateTime::local(2024, 3, 5, 12))));
    // This test is about which nights belong to a day, so their order is taken out of the
    // comparison.
    fifth.sort();
    EXPECT_EQ(fifth,
              (QStringList{QStringLiteral("garmin-night"),
                           QStringLiteral("oura-nap"),
                           QStringLiteral("oura-night")}));
    const QStringList fourth =
        idsOf(awaitTask(getSleepForDate(services(), DateTime::local(2024, 3, 4, 8))));
    // Only membership is checked, since nights of other providers may fall under the 4th as well.
    EXPECT_TRUE(fourth.contains(QStringLiteral("2024-03-05-polar")));
    // The night began at 23:30 on the 4th, yet its calendar date places it on the 5th. The
    // provider filter leaves out the two Oura nights that the same day returns above.
    EXPECT_EQ(idsOf(awaitTask(getSleepForDate(
                  services(), DateTime::local(2024, 3, 5), QStringLiteral("garmin")))),
              QStringList{QStringLiteral("garmin-night")});
}

TEST_F(SleepQueriesTest, ANightIsFoundByItsSearchIdWithoutItsIntegration)
{
    storeWeek();
    // A Polar night has no id of its own in the store helper; its search id is the date followed
    // by "-polar", and that ending is enough to find the provider.
    const auto polar = awaitTask(getSleepById(services(), QStringLiteral("2024-03-05-polar")));
    ASSERT_TRUE(polar.has_value());
    EXPECT_EQ((*polar)->integration, QStringLiteral("polar"));
    // From 23:00 to 06:50 is 7 h 50 min, or 28200 s.
    EXPECT_EQ((*polar)->duration, 28200);
    // The integration is matched without regard to capitals.
    const auto apple = awaitTask(
        getSleepById(services(), QStringLiteral("apple-night"), QStringLiteral("Apple_Health")));
    ASSERT_TRUE(apple.has_value());
    EXPECT_EQ((*apple)->id, QStringLiteral("apple-night"));
    EXPECT_EQ(awaitTask(getSleepById(services(), QStringLiteral("nobody"))), std::nullopt);
    // The id exists, but a lookup under another integration must not fall back to searching all
    // providers.
    EXPECT_EQ(
        awaitTask(getSleepById(services(), QStringLiteral("oura-night"), QStringLiteral("fitbit"))),
        std::nullopt);
}

TEST_F(SleepQueriesTest, WithoutASampleStoreANightKeepsItsRowsSeries)
{
    storeWeek();
    const auto oura = awaitTask(getSleepById(services(), QStringLiteral("oura-night")));
    ASSERT_TRUE(oura.has_value());
    // The row's phase digits, one per five minutes.
    EXPECT_EQ((*oura)->hypnogram.size(), 7u);
    // Phases come from the night's own row, but heart rate samples need the sample store, which
    // this test does not open.
    EXPECT_TRUE((*oura)->hrSamples.empty());
}

TEST_F(SleepQueriesTest, ANightByIdCarriesItsSampleStoreSeries)
{
    openSampleStore();
    storeWeek();
    // Sample series are saved as JSON text that maps epoch milliseconds to beats per minute. The
    // date ties them to the Polar night, and both moments lie between its start at 23:00 and its
    // end at 06:50.
    awaitTask(samplestore::savePolarSleepSamples(
        m_store,
        {.date = QStringLiteral("2024-03-05"),
         .heartRate = QStringLiteral(R"({"%1": 48, "%2": 53})")
                          .arg(DateTime::local(2024, 3, 4, 23, 30).millisecondsSinceEpoch())
                          .arg(DateTime::local(2024, 3, 5, 2, 0).millisecondsSinceEpoch())}));
    const auto polar = awaitTask(
        getSleepById(services(), QStringLiteral("2024-03-05-polar"), QStringLiteral("polar")));
    ASSERT_TRUE(polar.has_value());
    EXPECT_EQ((*polar)->hrSamples.size(), 2u);
    // Highest and lowest come from the two saved samples.
    EXPECT_EQ((*polar)->hrMax, 53);
    EXPECT_EQ((*polar)->hrMin, 48);
    // The row's own average wins over the series'.
    EXPECT_EQ((*polar)->hrAvg, 50);

    // A store that is no longer open only costs the series.
    awaitTask(m_store->close());
    // With the integration given, the bare date also works as a Polar id, without the "-polar"
    // ending.
    const auto withoutSeries =
        awaitTask(getSleepById(services(), QStringLiteral("2024-03-05"), QStringLiteral("polar")));
    ASSERT_TRUE(withoutSeries.has_value());
    EXPECT_TRUE((*withoutSeries)->hrSamples.empty());
}

} // namespace
} // namespace tavrolo::sleep
