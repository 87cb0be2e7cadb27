/*
 * Writes rows to four daily Oura and Polar tables in a database file and checks what comes back:
 * which column decides that two rows are the same, what an upsert replaces, and how the link to a
 * stored device is enforced. Three helpers build filled rows; the tests change a few fields, write
 * them, and mostly compare a sorted select with the entities last written. Each test starts from a
 * new file, which is why row numbers such as 1 and 2 can be expected outright.
 */
#include "data/database/database_errors.h"
#include "data/database/devices_table.h"
#include "data/database/oura_sensing_entities_table.h"
#include "data/database/oura_stress_entities_table.h"
#include "data/database/polar_cardio_load_entities_table.h"
#include "data/database/polar_sensing_entities_table.h"
#include "data/database/tavrolo_database.h"
#include "database_file_fixture.h"
#include "support/await_task.h"

#include <gtest/gtest.h>

namespace tavrolo::database {
namespace {

using common::DateTime;
using tavrolo::testing::awaitTask;

// The entity is filled by position, so the order must follow its fields: 5400.0 lands in
// stressHigh and "solid" in level. The device link at the end stays empty, because a link to a
// device that isn't stored is refused.
OuraStressEntity stressDay(const QString &id, const DateTime &date)
{
    return {id,
            date,
            5400.0,
            3600.0,
            QStringLiteral("restored"),
            70.0,
            55.5,
            40.0,
            QStringLiteral("solid"),
            std::nullopt};
}

// The id is built from the date alone, so two calls with one date give the same key, and the
// second upsert hits the first row whatever the load is.
PolarCardioLoadEntity cardioDay(const DateTime &date, double load)
{
    return {date.toString() + QStringLiteral("_polar"),
            date,
            QStringLiteral("MAINTAINING"),
            load,
            60.0,
            55.0,
            1.1,
            10.0,
            20.0,
            30.0,
            40.0,
            50.0,
            std::nullopt};
}

// Fills all 21 columns, so that a later, sparser write under the same id must visibly clear the
// ones it leaves empty. The end and modified times are fixed at 07:00 and 08:00 on 1 June 2024 and
// suit only a date on that day.
PolarSensingEntity sensingRecord(const QString &id, const DateTime &date)
{
    PolarSensingEntity row;
    row.id = id;
    row.date = date;
    row.sourceDeviceId = QStringLiteral("A1B2");
    row.measurementType = QStringLiteral("TEMPERATURE");
    row.sensorLocation = QStringLiteral("WRIST");
    row.startTime = date;
    row.endTime = DateTime::local(2024, 6, 1, 7);
    row.modifiedTime = DateTime::local(2024, 6, 1, 8);
    row.temperatureCelsius = 36.4;
    row.recordingTimeDeltaMilliseconds = 1000;
    row.sleepTimeSkinTemperatureCelsius = 33.9;
    row.deviationFromBaselineCelsius = -0.3;
    row.testStatus = QStringLiteral("OK");
    row.bloodOxygenPercent = 97;
    row.spo2Class = QStringLiteral("NORMAL");
    row.spo2ValueDeviationFromBaseline = QStringLiteral("NO_DEVIATION");
    row.spo2QualityAveragePercent = 88;
    row.averageHeartRateBpm = 55;
    row.heartRateVariabilityMs = 40;
    row.spo2HrvDeviationFromBaseline = QStringLiteral("ABOVE");
    row.altitudeMeters = 120;
    return row;
}

using DailyHealthTablesTest = DatabaseFileTest;

TEST_F(DailyHealthTablesTest, CardioLoadOfADayIsOverwrittenWhole)
{
    const DateTime day = DateTime::local(2024, 6, 1);
    // The device must be stored before the load rows, since their deviceId has to match an
    // existing devices row.
    const std::int64_t device = awaitTask(m_database.insert(DevicesCompanion::insert(
        QStringLiteral("generic"), QStringLiteral("Polar"), QStringLiteral("Polar"), {})));
    PolarCardioLoadEntity first = cardioDay(day, 80.0);
    first.deviceId = device;
    awaitTask(m_database.upsert(PolarCardioLoadEntitiesCompanion::insert(first).set(
        &PolarCardioLoadEntity::deviceId, device)));
    PolarCardioLoadEntity later = cardioDay(day, 95.5);
    // An empty status and a zero strain are values to store, not gaps. The status column is NOT
    // NULL, so the null QString has to go in as empty text, which compares equal to it when read
    // back.
    later.cardioLoadStatus = QString();
    later.strain = 0.0;
    later.deviceId = device;
    awaitTask(m_database.upsert(later));
    const auto rows = all(PolarCardioLoadEntitiesTable{}, orderBy(&PolarCardioLoadEntity::date));
    // One row remains: both entities share the id made from the day, so 80.0 gave way to 95.5
    // instead of standing beside it.
    EXPECT_EQ(rows, std::vector<PolarCardioLoadEntity>{later});
    EXPECT_EQ(toString(PolarCardioLoadEntitiesCompanion()).right(22),
              QStringLiteral("rowid: Value.absent())"));
}

TEST_F(DailyHealthTablesTest, StressIsKeyedByIdSoADayMayHoldTwoRows)
{
    const DateTime day = DateTime::local(2024, 6, 1);
    awaitTask(m_database.upsert(
        OuraStressEntitiesCompanion::wholeRow(stressDay(QStringLiteral("resilience-1"), day))));
    OuraStressEntity stress = stressDay(QStringLiteral("stress-1"), day);
    awaitTask(m_database.upsert(OuraStressEntitiesCompanion::wholeRow(stress)));
    stress.level = QString();
    stress.stressHigh = 0.0;
    awaitTask(m_database.upsert(OuraStressEntitiesCompanion::wholeRow(stress)));

    // Sorting by id puts resilience-1 before stress-1, so rows[1] is the row that was written
    // twice. A size of 2 shows that the repeated id added no third row.
    Query sameDay{.where = equals(&OuraStressEntity::date, day),
                  .orderBy = {orderBy(&OuraStressEntity::id)}};
    const auto rows = awaitTask(m_database.select(OuraStressEntitiesTable{}, sameDay));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1], stress);
}

TEST_F(DailyHealthTablesTest, StressDeviceLinkIsEnforcedBothWays)
{
    OuraStressEntity row = stressDay(QStringLiteral("s"), DateTime::local(2024, 6, 1));
    // The devices table is still empty, so 41 refers to nothing and the foreign key refuses the
    // row.
    row.deviceId = 41;
    EXPECT_THROW(awaitTask(m_database.upsert(OuraStressEntitiesCompanion::wholeRow(row))),
                 DatabaseException);
    row.deviceId = awaitTask(m_database.insert(DevicesCompanion::insert(
        QStringLiteral("ring"), QStringLiteral("Oura"), QStringLiteral("Ring"), {})));
    awaitTask(m_database.upsert(OuraStressEntitiesCompanion::wholeRow(row)));
    // The stored row now refers to this device, so the delete must fail rather than leave a
    // dangling link or take the row with it.
    EXPECT_THROW(
        awaitTask(m_database.deleteWhere(DevicesTable{}, equals(&DeviceEntity::id, *row.deviceId))),
        DatabaseException);

    OuraStressEntitiesCompanion missing;
    missing.set(&OuraStressEntity::id, QStringLiteral("t"));
    const VerificationContext context = OuraStressEntitiesTable::validateIntegrity(missing, true);
    // Nine of the ten columns are required and only id is set, which leaves eight failures. The
    // nullable device_id isn't counted.
    EXPECT_EQ(context.failures.size(), 8u);
}

TEST_F(DailyHealthTablesTest, OuraSensingWithoutTimestampGetsTheNextRowNumber)
{
    const DateTime day = DateTime::local(2024, 6, 1);
    OuraSensingEntity first{day, std::nullopt, 31.0, 48.5, 97.25, 2.0};
    EXPECT_TRUE(OuraSensingEntitiesTable::validateIntegrity(first, true).isValid());
    // The insert form carries only the required date, so 31.0 and the other readings don't reach
    // the row. The absent timestamp is the INTEGER primary key, which SQLite fills with the next
    // row number, 1 in an empty table.
    EXPECT_EQ(awaitTask(m_database.insert(OuraSensingEntitiesCompanion::insert(first))), 1);
    // Inserting the entity itself keeps the readings, as the 48.5 below shows, and the empty
    // timestamp becomes 2.
    EXPECT_EQ(awaitTask(m_database.insert(first)), 2);

    const auto rows = all(OuraSensingEntitiesTable{}, orderBy(&OuraSensingEntity::timestamp));
    ASSERT_EQ(rows.size(), 2u);
    // The assigned row number is read back as seconds since the epoch, so row 1 appears as one
    // second past it.
    EXPECT_EQ(rows[0].timestamp, DateTime::fromSecondsSinceEpoch(1));
    EXPECT_FALSE(rows[0].cardiovascularAge.has_value());
    EXPECT_EQ(rows[1].timestamp, DateTime::fromSecondsSinceEpoch(2));
    EXPECT_EQ(rows[1].vo2Max, 48.5);
}

TEST_F(DailyHealthTablesTest, OuraSensingIsKeyedByTimestampAndAnUpsertClearsLostValues)
{
    const DateTime day = DateTime::local(2024, 6, 1);
    const OuraSensingEntity morning{day, day, 31.0, 48.5, 97.25, 2.0};
    const OuraSensingEntity noon{day, DateTime::local(2024, 6, 1, 12), 30.0, 49.0, 96.0, 1.0};
    awaitTask(m_database.upsert(OuraSensingEntitiesCompanion::wholeRow(morning)));
    awaitTask(m_database.upsert(OuraSensingEntitiesCompanion::wholeRow(noon)));
    // Shares its timestamp with the morning row and so replaces it. The whole-row form passes
    // empty values on as nulls, which clears 31.0 and 97.25; noon has another key and stays as it
    // was.
    const OuraSensingEntity again{day, day, std::nullopt, 50.0, std::nullopt, 2.5};
    awaitTask(m_database.upsert(OuraSensingEntitiesCompanion::wholeRow(again)));

    const auto rows = all(OuraSensingEntitiesTable{}, orderBy(&OuraSensingEntity::timestamp));
    EXPECT_EQ(rows, (std::vector<OuraSensingEntity>{again, noon}));
}

TEST_F(DailyHealthTablesTest, PolarSensingStoredAgainReplacesEveryColumn)
{
    const DateTime day = DateTime::local(2024, 6, 1);
    const QString id = QStringLiteral("2024-06-01T00:00:00.000_A1B2_body_temp");
    awaitTask(m_database.upsert(PolarSensingEntitiesCompanion::wholeRow(sensingRecord(id, day))));
    const QString other = QStringLiteral("2024-06-01T00:00:00.000_null_spo2");
    PolarSensingEntity spo2;
    spo2.id = other;
    spo2.date = day;
    spo2.bloodOxygenPercent = 95;
    awaitTask(m_database.upsert(PolarSensingEntitiesCompanion::wholeRow(spo2)));

    PolarSensingEntity later;
    later.id = id;
    later.date = day;
    later.temperatureCelsius = 36.9;
    awaitTask(m_database.upsert(PolarSensingEntitiesCompanion::wholeRow(later)));

    const auto rows = all(PolarSensingEntitiesTable{}, orderBy(&PolarSensingEntity::id));
    // The ids differ first at "A1B2" against "null", and a capital A sorts before a small n, so
    // the replaced temperature row comes first.
    EXPECT_EQ(rows, (std::vector<PolarSensingEntity>{later, spo2}));
    EXPECT_FALSE(rows[0].startTime.has_value());
    // Only three fields of this row were set, yet all 21 keys are there: empty values are written
    // as null, not left out.
    EXPECT_EQ(toJson(rows[1]).size(), 21u);
}

} // namespace
} // namespace tavrolo::database
