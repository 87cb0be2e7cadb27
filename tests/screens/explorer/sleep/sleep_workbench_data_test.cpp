/*
 * Stores one night each for four providers, loads them back by id through getSleepForWorkbench and
 * checks the records and their map form. The load runs with no sample store, with a store that
 * counts its jobs and with one that fails, so the tests separate what the database row gives from
 * what the samples add. Heart rate samples have to be written before the load that should return
 * them.
 */
#include "screens/explorer/sleep/sleep_workbench_data.h"

#include "data/samplestore/sleep/sleep_samples_writer.h"
#include "support/failing_sample_store.h"
#include "tests/features/sleep/sleep_store_fixture.h"

#include <gtest/gtest.h>

namespace tavrolo::explorer {
namespace {

using common::DateTime;
using metric_query::Row;
using metric_query::Value;
using sleep::testing::appleHealthNight;
using sleep::testing::garminNight;
using sleep::testing::ouraNight;
using sleep::testing::polarNight;
using tavrolo::testing::awaitTask;

// Key endings that follow "<integration>.sleep." in the map form. Their order is also the order in
// which seriesIn lists its hits.
const QStringList seriesKeys{QStringLiteral("hr_samples"),
                             QStringLiteral("hrv_samples"),
                             QStringLiteral("breathing_samples"),
                             QStringLiteral("hypnogram")};

// Looks for the key alone, so a series present with a null value would count as found. With "oura"
// the last key tried is "oura.sleep.hypnogram".
QStringList seriesIn(const Row &row, const QString &integration)
{
    QStringList found;
    for (const QString &key : seriesKeys) {
        if (row.contains(QString(integration + QStringLiteral(".sleep.") + key)))
            found << key;
    }
    return found;
}

using tavrolo::testing::FailingSampleStore;

class SleepWorkbenchDataTest : public sleep::testing::SleepStoreTest
{
protected:
    void SetUp() override
    {
        store(ouraNight(QStringLiteral("o1"),
                        QStringLiteral("2024-03-02"),
                        DateTime::local(2024, 3, 1, 23, 0),
                        DateTime::local(2024, 3, 2, 7, 0)));
        // Polar gets no id argument, only its day. The tests ask for this record as
        // "2024-03-01-polar".
        store(polarNight(QStringLiteral("2024-03-01"),
                         DateTime::local(2024, 2, 29, 23, 30),
                         DateTime::local(2024, 3, 1, 6, 30)));
        store(garminNight(QStringLiteral("g1"),
                          QStringLiteral("2024-03-03"),
                          DateTime::local(2024, 3, 2, 22, 0),
                          DateTime::local(2024, 3, 3, 6, 0)));
        store(appleHealthNight(QStringLiteral("a1"),
                               QStringLiteral("2024-03-04"),
                               DateTime::local(2024, 3, 3, 22, 0),
                               DateTime::local(2024, 3, 4, 6, 0)));
    }

    // Writes a single heart rate point for one source and id. For Polar the id is the bare day,
    // not the record id with its "-polar" ending.
    void storeHeartRate(const QString &source, const QString &id, DateTime at, int bpm)
    {
        samplestore::SleepSampleWriteBatch batch({source, id});
        batch.replaceColumn(samplestore::SleepSampleColumn::Hr);
        // Samples are keyed in microseconds here, while the map form is read by milliseconds, so
        // the load has to convert between them.
        batch.series(samplestore::SleepSampleColumn::Hr)[at.microsecondsSinceEpoch()] = bpm;
        awaitTask(samplestore::saveSleepSampleBatch(m_store, std::move(batch)));
    }

    // Blocks until the load is done. A null store means that no samples can be fetched.
    std::vector<SleepWorkbenchData> load(std::shared_ptr<samplestore::AbstractDuckDbService> store,
                                         QStringList ids)
    {
        return awaitTask(getSleepForWorkbench(m_database, std::move(store), std::move(ids)));
    }
};

TEST_F(SleepWorkbenchDataTest, WithoutSampleStoreOnlyTheOuraRowKeepsItsHypnogram)
{
    const auto records = load(nullptr,
                              {QStringLiteral("a1"),
                               QStringLiteral("g1"),
                               QStringLiteral("missing"),
                               QStringLiteral("2024-03-01-polar"),
                               QStringLiteral("o1")});

    // Five ids were asked for and "missing" matches no night, which leaves four records. The
    // assertion stops the test before the indexing below could run past the end.
    ASSERT_EQ(records.size(), 4U);
    // Oura, Polar, Garmin, Apple Health, whatever order the ids came in.
    EXPECT_EQ(records[0].integration, u"oura");
    EXPECT_EQ(records[1].integration, u"polar");
    EXPECT_EQ(records[1].id, u"2024-03-01-polar");
    EXPECT_EQ(records[2].integration, u"garmin");
    EXPECT_EQ(records[3].integration, u"apple_health");

    // With no store to fetch from, this hypnogram can only come from the Oura row itself.
    EXPECT_EQ(seriesIn(records[0].toMapDomainPrefixed(), QStringLiteral("oura")),
              QStringList{QStringLiteral("hypnogram")});
    for (std::size_t i = 1; i < records.size(); ++i)
        EXPECT_TRUE(seriesIn(records[i].toMapDomainPrefixed(), records[i].integration).isEmpty())
            << records[i].integration.toStdString();
    // A missing sample store is an ordinary case, so it must leave neither a warning nor an error.
    EXPECT_TRUE(m_log.messages(logging::LogLevel::Warning).isEmpty());
    EXPECT_TRUE(m_log.messages(logging::LogLevel::Error).isEmpty());
}

TEST_F(SleepWorkbenchDataTest, MapFormKeysCarryTheIntegrationWithEpochDatesAndNullAbsentValues)
{
    const auto records = load(nullptr, {QStringLiteral("o1"), QStringLiteral("a1")});
    ASSERT_EQ(records.size(), 2U);

    const Row oura = records[0].toMapDomainPrefixed();
    EXPECT_EQ(oura.keys().first(), u"domainType");
    EXPECT_EQ(oura.value(u"domainType"), Value(u"sleep"));
    EXPECT_EQ(oura.value(u"oura.sleep.id"), Value(u"o1"));
    // The expected number is computed from the same local time, so the check holds in whatever
    // time zone the test runs.
    EXPECT_EQ(oura.value(u"oura.sleep.start_time"),
              Value(DateTime::local(2024, 3, 1, 23, 0).millisecondsSinceEpoch()));
    EXPECT_TRUE(oura.value(u"oura.sleep.date").isInt());
    EXPECT_EQ(oura.value(u"oura.sleep.breathing_average"), Value(14.5));
    // The hypnogram is keyed by epoch milliseconds and holds phase texts the chart reads.
    const Row hypnogram = oura.value(u"oura.sleep.hypnogram").toMap();
    ASSERT_FALSE(hypnogram.isEmpty());
    // toLongLong clears the flag unless the whole key is a number, which rules out a formatted
    // date as key.
    bool digits = false;
    hypnogram.keys().first().toLongLong(&digits);
    EXPECT_TRUE(digits);
    EXPECT_TRUE(hypnogram.entries().front().value.toText().startsWith(u"SleepPhase."));

    const Row apple = records[1].toMapDomainPrefixed();
    // An absent plain value keeps its key and holds null, whereas a series without samples has no
    // key at all.
    ASSERT_TRUE(apple.contains(u"apple_health.sleep.breathing_average"));
    EXPECT_TRUE(apple.value(u"apple_health.sleep.breathing_average").isNull());
    EXPECT_FALSE(apple.contains(u"apple_health.sleep.hr_samples"));
}

TEST_F(SleepWorkbenchDataTest, SamplesComeFromOneFetchUnderTheirProvidersKeys)
{
    openSampleStore();
    // This moment lies inside the Polar night but a day before the Garmin one. Both samples are
    // still expected, so they are matched by source and id and not by the hours of the night.
    const DateTime at = DateTime::local(2024, 3, 1, 1, 0);
    storeHeartRate(QStringLiteral("polar"), QStringLiteral("2024-03-01"), at, 48);
    storeHeartRate(QStringLiteral("garmin"), QStringLiteral("g1"), at, 51);
    // Counted after both writes, so the difference below covers the load alone.
    const int jobsBefore = m_counting->jobs();

    const auto records =
        load(m_counting, {QStringLiteral("2024-03-01-polar"), QStringLiteral("g1")});

    EXPECT_EQ(m_counting->jobs() - jobsBefore, 1);
    // One Garmin id gives one record, though keys of three providers were asked for it.
    ASSERT_EQ(records.size(), 2U);
    const Row polar = records[0].toMapDomainPrefixed();
    const Row polarHr = polar.value(u"polar.sleep.hr_samples").toMap();
    EXPECT_EQ(polarHr.value(QString::number(at.millisecondsSinceEpoch())), Value(48));
    const Row garminHr = records[1].toMapDomainPrefixed().value(u"garmin.sleep.hr_samples").toMap();
    EXPECT_EQ(garminHr.value(QString::number(at.millisecondsSinceEpoch())), Value(51));
}

TEST_F(SleepWorkbenchDataTest, AFailingFetchIsLoggedOnceAndTheRowsStillLoad)
{
    const auto records =
        load(std::make_shared<FailingSampleStore>(), {QStringLiteral("o1"), QStringLiteral("a1")});

    ASSERT_EQ(records.size(), 2U);
    // The failed fetch must not cost Oura the hypnogram that its own row provides.
    EXPECT_TRUE(records[0].cachedSamples.contains(QStringLiteral("hypnogram")));
    // Comparing the whole list proves that there is one warning for the load, not one for each of
    // the two ids.
    EXPECT_EQ(m_log.messages(logging::LogLevel::Warning),
              QStringList{QStringLiteral("Failed to fetch DuckDB sleep samples for workbench")});
}

TEST_F(SleepWorkbenchDataTest, NoIdsReadNothing)
{
    // The store is open, so the unchanged job count comes from the empty id list and not from a
    // lack of anything to ask.
    openSampleStore();
    const int jobsBefore = m_counting->jobs();
    EXPECT_TRUE(load(m_counting, {}).empty());
    EXPECT_EQ(m_counting->jobs(), jobsBefore);
}

} // namespace
} // namespace tavrolo::explorer
