/*
 * Tests how Oura and Polar sleep rows travel between structs, JSON, result rows and an SQLite
 * file. Two builders supply sample nights, which the tests change field by field. The first tests
 * need no database and cover key names, NULL handling, equality and required values. The later
 * ones use the fixture's m_database for upserts, insert modes, device links, text searches and
 * column lists, and read the tables back to compare whole rows.
 */
#include "data/database/column_selection.h"
#include "data/database/database_errors.h"
#include "data/database/devices_table.h"
#include "data/database/oura_sleeps_table.h"
#include "data/database/polar_sleeps_table.h"
#include "data/database/tavrolo_database.h"
#include "database_file_fixture.h"
#include "result_rows.h"
#include "support/await_task.h"

#include <gtest/gtest.h>

#include <memory>

namespace tavrolo::database {
namespace {

using common::DateTime;
using tavrolo::testing::awaitTask;

// A night with every column filled, optional ones included.
OuraSleep ouraNight(const QString &id, std::optional<std::int64_t> deviceId = std::nullopt)
{
    OuraSleep row;
    row.id = id;
    row.averageBreath = 14.5;
    row.averageHeartRate = 52.25;
    row.minHeartRate = 44.0;
    row.maxHeartRate = 71.0;
    row.averageHrv = 61;
    row.minHrv = 20;
    row.maxHrv = 110;
    row.awakeTime = 1800;
    // The night runs over midnight and `day` holds the date of waking. From 23:10 to 7:05 is 7 h
    // 55 min on the clock, which is the 28500 seconds in timeInBed.
    row.bedtimeStart = DateTime::local(2024, 3, 30, 23, 10);
    row.bedtimeEnd = DateTime::local(2024, 3, 31, 7, 5);
    row.day = QStringLiteral("2024-03-31");
    // Deep 5400, light 12000 and REM 6000 add up to the 23400 of totalSleepDuration, so keep them
    // in step when changing one.
    row.deepSleepDuration = 5400;
    row.efficiency = 91;
    row.latency = 600;
    row.lightSleepDuration = 12000;
    row.lowBatteryAlert = true;
    row.lowestHeartRate = 43;
    row.period = 0;
    row.readinessScore = 80;
    row.readinessScoreActivityBalance = 81;
    row.readinessScoreBodyTemperature = 82;
    row.readinessScoreHrvBalance = 83;
    row.readinessScorePreviousDayActivity = 84;
    row.readinessScorePreviousNight = 85;
    row.readinessScoreRecoveryIndex = 86;
    row.readinessScoreRestingHeartRate = 87;
    row.readinessScoreSleepBalance = 88;
    row.sleepScore = 77;
    row.sleepScoreDeepSleep = 70;
    row.sleepScoreEfficiency = 71;
    row.sleepScoreLatency = 72;
    row.sleepScoreRemSleep = 73;
    row.sleepScoreRestfulness = 74;
    row.sleepScoreTiming = 75;
    row.sleepScoreTotalSleep = 76;
    row.temperatureDeviation = -0.12;
    row.temperatureTrendDeviation = 0.05;
    row.readinessScoreDelta = -3;
    row.remSleepDuration = 6000;
    row.restlessPeriods = 12;
    // This column is required, and an empty text counts as a value for it, unlike NULL.
    row.sleepPhase5Min = QString();
    row.sleepScoreDelta = 2;
    row.timeInBed = 28500;
    row.totalSleepDuration = 23400;
    row.type = QStringLiteral("long_sleep");
    // Without an argument the link stays empty, so the row can be stored with no device present.
    // Tests that pass an id need a matching device row first.
    row.deviceId = deviceId;
    return row;
}

PolarSleep polarNight(const QString &date)
{
    // hypnogram is the one field left unset here. Tests rely on that: its JSON value is null, and
    // comparisons start from a row without one.
    PolarSleep row;
    row.date = date;
    row.startTime = DateTime::local(2024, 10, 26, 23, 30);
    row.endTime = DateTime::local(2024, 10, 27, 7, 15);
    // The Polar device id is plain text, while the Oura one is an integer that refers to a stored
    // device.
    row.deviceId = QStringLiteral("3");
    row.continuity = 3.4;
    row.continuityClass = 4;
    row.lightSleep = 14000;
    row.deepSleep = 4000;
    row.remSleep = 5000;
    row.unrecognizedSleep = 60;
    row.sleepScore = 81;
    // The total is the sum of the short and long interruptions, 900 + 600 = 1500.
    row.totalInterruptionDuration = 1500;
    row.shortInterruptionDuration = 900;
    row.longInterruptionDuration = 600;
    row.sleepCharde = 4;
    row.sleepGoal = 28800;
    row.sleepRating = 4;
    row.sleepCycles = 5;
    row.groupDurationScore = 90.5;
    row.groupSolidityScore = 70.0;
    row.groupRegenerationScore = 65.25;
    row.heartRateAvg = 50;
    row.heartRateMin = 44;
    row.heartRateMax = 66;
    row.beatToBeatAvg = 1150;
    row.beatToBeatMin = 900;
    row.beatToBeatMax = 1400;
    row.hrvAvg = 48;
    row.hrvMin = 20;
    row.hrvMax = 90;
    row.breathingRateAvg = 13.5;
    row.breathingRateMin = 11.0;
    row.breathingRateMax = 16.0;
    row.nightlyRechargeStatus = 3;
    row.ansCharge = -2.5;
    row.ansChargeStatus = 2;
    return row;
}

// A result row with every column of `row` under its SQL name and one of them NULL.
template<TableRow Row>
ResultRow resultWithNull(const Row &row, const QString &nulled)
{
    // Labels and values are filled in the same loop, so position n in one belongs to position n in
    // the other. A `nulled` name that matches no column leaves the row complete.
    QStringList labels;
    std::vector<SqlValue> values;
    for (const auto &[name, value] : toColumns(row, false)) {
        labels << name;
        values.push_back(name == nulled ? SqlValue{} : value);
    }
    return resultRow(labels, std::move(values));
}

std::vector<QString> keysOf(const nlohmann::ordered_json &json)
{
    // ordered_json keeps insertion order, so the returned keys stand in the order in which they
    // were written.
    std::vector<QString> keys;
    for (const auto &[key, value] : json.items())
        keys.push_back(QString::fromStdString(key));
    return keys;
}

// The JSON holds each key of `present` and none of `absent`.
void expectKeys(const nlohmann::ordered_json &json,
                std::initializer_list<const char *> present,
                std::initializer_list<const char *> absent)
{
    for (const char *key : present)
        EXPECT_TRUE(json.contains(key)) << key;
    for (const char *key : absent)
        EXPECT_FALSE(json.contains(key)) << key;
}

TEST(SleepTablesJson, OuraKeysMixSqlAndFieldNames)
{
    const nlohmann::ordered_json json = toJson(ouraNight(QStringLiteral("a")));
    // The count includes keys whose value is null: deviceId is unset in this row and still has its
    // key.
    EXPECT_EQ(json.size(), 47u);
    // Some keys are field names and others are SQL names. The phase key is a third spelling:
    // sleep_phase_5_min in JSON, but sleep_phase5_min as a column. The second list holds the
    // spellings that must not slip in beside the right ones.
    expectKeys(json,
               {"minHeartRate",
                "maxHeartRate",
                "minHrv",
                "maxHrv",
                "deviceId",
                "sleep_phase_5_min",
                "average_breath",
                "awake_time",
                "readiness_score_hrv_balance"},
               {"min_heart_rate", "device_id", "sleep_phase5_min", "averageBreath"});
    // Times leave as milliseconds since the epoch, not as formatted text.
    EXPECT_EQ(json["bedtime_end"], DateTime::local(2024, 3, 31, 7, 5).millisecondsSinceEpoch());
    EXPECT_EQ(json["low_battery_alert"], true);
    EXPECT_TRUE(json["deviceId"].is_null());
}

TEST(SleepTablesJson, PolarKeysUseTheProvidersNames)
{
    const nlohmann::ordered_json json = toJson(polarNight(QStringLiteral("2024-10-27")));
    EXPECT_EQ(json.size(), 37u);
    // Several keys differ from the column they come from: column sleep_charde is written as
    // sleep_charge, and hrv_avg as heart_rate_variability_avg. Renaming a key here does not rename
    // the column, or the reverse.
    expectKeys(json,
               {"sleep_charge",
                "unrecognized_sleep_stage",
                "continuityClass",
                "sleep_start_time",
                "sleep_end_time",
                "heart_rate_variability_avg",
                "heart_rate_variability_min",
                "heart_rate_variability_max",
                "light_sleep",
                "beat_to_beat_avg"},
               {"sleep_charde",
                "unrecognized_sleep",
                "continuity_class",
                "hrv_avg",
                "start_time",
                "sleepCharde"});
    EXPECT_TRUE(json["hypnogram"].is_null());
    EXPECT_EQ(keysOf(json).front(), QStringLiteral("date"));
}

TEST(SleepTablesMap, ANullInARequiredColumnFailsAndInAnOptionalOneIsNoValue)
{
    const OuraSleep oura = ouraNight(QStringLiteral("o"));
    const PolarSleep polar = polarNight(QStringLiteral("2024-10-27"));
    // These are SQL names, since resultWithNull compares them with the labels from toColumns. A
    // JSON key such as sleep_phase_5_min would match nothing, and map would not throw.
    for (const char *column : {"average_breath", "day", "sleep_phase5_min", "type"}) {
        SCOPED_TRACE(column);
        EXPECT_THROW((void)OuraSleepsTable::map(resultWithNull(oura, QLatin1String(column))),
                     DatabaseException);
    }
    for (const char *column : {"date", "device_id", "sleep_charde", "sleep_goal"}) {
        SCOPED_TRACE(column);
        EXPECT_THROW((void)PolarSleepsTable::map(resultWithNull(polar, QLatin1String(column))),
                     DatabaseException);
    }
    EXPECT_FALSE(OuraSleepsTable::map(resultWithNull(oura, QStringLiteral("min_heart_rate")))
                     .minHeartRate.has_value());
    EXPECT_FALSE(
        OuraSleepsTable::map(resultWithNull(oura, QStringLiteral("period"))).period.has_value());
    EXPECT_FALSE(PolarSleepsTable::map(resultWithNull(polar, QStringLiteral("ans_charge_status")))
                     .ansChargeStatus.has_value());
    // No column is called "none", so nothing is nulled and the full row must come back equal. This
    // shows that the failures above come from the NULL and not from the way the result row is
    // built.
    EXPECT_EQ(PolarSleepsTable::map(resultWithNull(polar, QStringLiteral("none"))), polar);
}

TEST(SleepTablesMap, RowsDifferingOnlyInHypnogramAreUnequal)
{
    PolarSleep a = polarNight(QStringLiteral("2024-10-27"));
    PolarSleep b = a;
    // An optional holding an empty string differs from an optional holding nothing, so equality
    // must tell an empty hypnogram from an absent one.
    b.hypnogram = QString();
    EXPECT_FALSE(a == b);
    b.hypnogram.reset();
    EXPECT_TRUE(a == b);
    // Equal rows must hash alike. Unequal rows may share a hash, so nothing is asserted about the
    // earlier state.
    EXPECT_EQ(rowHash(a), rowHash(b));
}

TEST(SleepTablesInsertForm, OuraRequiresThePhaseTextButAcceptsItEmpty)
{
    OuraSleepsCompanion companion = OuraSleepsCompanion::insert(ouraNight(QStringLiteral("a")));
    EXPECT_TRUE(OuraSleepsTable::validateIntegrity(companion, true).isValid());
    // unset removes the value altogether, which is not the same as the empty text accepted above.
    // Only the removed field is reported, under its field name and not its SQL name.
    companion.unset(&OuraSleep::sleepPhase5Min);
    const VerificationContext context = OuraSleepsTable::validateIntegrity(companion, true);
    ASSERT_EQ(context.failures.size(), 1u);
    EXPECT_EQ(context.failures[0].first, QStringLiteral("sleepPhase5Min"));
    EXPECT_EQ(context.failures[0].second, QLatin1String(missingValueReason));
}

class SleepTablesDatabaseTest : public DatabaseFileTest
{
protected:
    // Returns the id of the new device, which an Oura row needs in deviceId to satisfy the link.
    std::int64_t addRing()
    {
        return addDevice(QStringLiteral("ring-1"),
                         QStringLiteral("Oura"),
                         QStringLiteral("Ring"),
                         QStringLiteral("ring"));
    }
};

TEST_F(SleepTablesDatabaseTest, OuraRowsRoundTripAndUpsertByTheProvidersId)
{
    const std::int64_t device = addRing();
    const OuraSleep first = ouraNight(QStringLiteral("period-1"), device);
    awaitTask(m_database.upsert(OuraSleepsCompanion::wholeRow(first)));
    auto rows = all(OuraSleepsTable{});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], first);
    EXPECT_EQ(toJson(rows[0]), toJson(first));

    // The id is unchanged, so the second upsert must land on the same row. The cleared sleepScore
    // checks that an empty optional overwrites the stored 77 instead of being skipped.
    OuraSleep again = first;
    again.averageBreath = 15.0;
    again.sleepScore.reset();
    again.type = QStringLiteral("rest");
    awaitTask(m_database.upsert(OuraSleepsCompanion::wholeRow(again)));
    rows = all(OuraSleepsTable{});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], again);
}

TEST_F(SleepTablesDatabaseTest, OuraInsertFormWritesOnlyTheRequiredColumns)
{
    // ouraNight fills the optional fields too, but the insert form does not carry them over. Of
    // the 47 keys 29 come back null, so 18 columns hold a value.
    awaitTask(m_database.insert(OuraSleepsCompanion::insert(ouraNight(QStringLiteral("p")))));
    const auto rows = all(OuraSleepsTable{});
    ASSERT_EQ(rows.size(), 1u);
    const nlohmann::ordered_json json = toJson(rows[0]);
    std::size_t nulls = 0;
    for (const auto &[key, value] : json.items())
        nulls += value.is_null() ? 1 : 0;
    EXPECT_EQ(nulls, 29u);
    EXPECT_EQ(rows[0].averageBreath, 14.5);
    EXPECT_TRUE(rows[0].lowBatteryAlert);
}

TEST_F(SleepTablesDatabaseTest, OuraDeviceLinkMustNameAStoredDevice)
{
    // No device has been added yet, so id 999 refers to nothing. The write must throw and leave
    // the table empty.
    EXPECT_THROW(awaitTask(m_database.upsert(
                     OuraSleepsCompanion::wholeRow(ouraNight(QStringLiteral("x"), 999)))),
                 DatabaseException);
    EXPECT_TRUE(all(OuraSleepsTable{}).empty());
    const std::int64_t device = addRing();
    awaitTask(
        m_database.upsert(OuraSleepsCompanion::wholeRow(ouraNight(QStringLiteral("x"), device))));
    // The link holds in the other direction as well: a device that a night still refers to cannot
    // be deleted.
    EXPECT_THROW(
        awaitTask(m_database.deleteWhere(DevicesTable{}, equals(&DeviceEntity::id, device))),
        DatabaseException);
}

TEST_F(SleepTablesDatabaseTest, PolarUpsertByDateOverwritesEveryColumnNullsIncluded)
{
    const PolarSleep first = polarNight(QStringLiteral("2024-10-27"));
    awaitTask(m_database.upsert(PolarSleepsCompanion::wholeRow(first)));
    ASSERT_EQ(all(PolarSleepsTable{}), std::vector<PolarSleep>{first});

    // The date stays the same and is what the upsert matches on. Three optionals are cleared, so a
    // write that skipped empty values would leave the old ones behind and fail the comparison.
    PolarSleep later = first;
    later.sleepScore = 60;
    later.sleepRating.reset();
    later.hrvMin.reset();
    later.ansCharge.reset();
    awaitTask(m_database.upsert(PolarSleepsCompanion::wholeRow(later)));
    EXPECT_EQ(all(PolarSleepsTable{}), std::vector<PolarSleep>{later});
}

TEST_F(SleepTablesDatabaseTest, PolarSaveWithoutOverwriteKeepsAStoredNightAndWithOverwriteReplaces)
{
    const PolarSleep stored = polarNight(QStringLiteral("2024-10-27"));
    awaitTask(m_database.insert(stored));
    PolarSleep incoming = stored;
    incoming.deviceId = QString();
    incoming.sleepScore = 10;
    incoming.heartRateAvg.reset();

    // The date is already taken, so this insert does nothing and raises no error. The stored row
    // keeps its score of 81.
    awaitTask(m_database.insert(incoming, InsertMode::InsertOrIgnore));
    EXPECT_EQ(all(PolarSleepsTable{}), std::vector<PolarSleep>{stored});

    // The same row now replaces the stored one as a whole, including the empty device id and the
    // cleared heart rate.
    awaitTask(m_database.insert(incoming, InsertMode::InsertOrReplace));
    const auto rows = all(PolarSleepsTable{});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], incoming);
    EXPECT_EQ(rows[0].deviceId, QString());
    EXPECT_FALSE(rows[0].heartRateAvg.has_value());
}

TEST_F(SleepTablesDatabaseTest, SearchesTakeWildcardsLiterally)
{
    // The three ids differ only in the character before the 1. Read as wildcards, both t%1 and t_1
    // would match all three, so a count of 1 shows that the characters were taken literally.
    for (const QString &id :
         {QStringLiteral("night%1"), QStringLiteral("night_1"), QStringLiteral("nightx1")}) {
        OuraSleep row = ouraNight(id);
        row.type = id == QStringLiteral("night%1") ? QStringLiteral("long_sleep")
                                                   : QStringLiteral("sleep");
        awaitTask(m_database.insert(row));
    }
    PolarSleep night = polarNight(QStringLiteral("2024-10-27"));
    // The same trap for Polar: as a pattern, 1_2 would also match the second night's 102.
    night.deviceId = QStringLiteral("1_2");
    awaitTask(m_database.insert(night));
    night.date = QStringLiteral("2024-10-28");
    night.deviceId = QStringLiteral("102");
    awaitTask(m_database.insert(night));

    struct Case
    {
        const char *name;
        Where where;
        std::size_t matches;
    };

    // Without a LikeMatch argument the text may stand anywhere in the value, as t%1 does inside
    // night%1. StartsWith ties it to the beginning, so "long" finds only the long_sleep row.
    const std::vector<Case> oura{
        {"percent sign", like(&OuraSleep::id, QStringLiteral("t%1")), 1},
        {"underscore", like(&OuraSleep::id, QStringLiteral("t_1")), 1},
        {"plain text", like(&OuraSleep::id, QStringLiteral("night")), 3},
        {"type", like(&OuraSleep::type, QStringLiteral("long"), LikeMatch::StartsWith), 1},
        {"day", like(&OuraSleep::day, QStringLiteral("2024-03")), 3},
    };
    for (const Case &c : oura) {
        SCOPED_TRACE(c.name);
        Query query{.where = c.where};
        EXPECT_EQ(awaitTask(m_database.select(OuraSleepsTable{}, query)).size(), c.matches);
    }
    const std::vector<Case> polar{
        {"device underscore", like(&PolarSleep::deviceId, QStringLiteral("1_2")), 1},
        {"date", like(&PolarSleep::date, QStringLiteral("2024-10-2"), LikeMatch::StartsWith), 2},
        {"quote", like(&PolarSleep::date, QStringLiteral("' OR 1=1 --")), 0},
    };
    for (const Case &c : polar) {
        SCOPED_TRACE(c.name);
        Query query{.where = c.where};
        EXPECT_EQ(awaitTask(m_database.select(PolarSleepsTable{}, query)).size(), c.matches);
    }
}

TEST_F(SleepTablesDatabaseTest, RequestedColumnsAreResolvedThroughTheDeclaration)
{
    awaitTask(m_database.insert(polarNight(QStringLiteral("2024-10-27"))));
    // The names come back quoted and in the order requested, ready to be placed in a SELECT. They
    // must be SQL names, so the misspelt sleep_charde is the valid one.
    const auto list = declaredColumnList<PolarSleeps>(
        {QStringLiteral("start_time"), QStringLiteral("sleep_charde"), QStringLiteral("hrv_avg")});
    ASSERT_TRUE(list.isSuccess());
    EXPECT_EQ(*list, QStringLiteral("\"start_time\", \"sleep_charde\", \"hrv_avg\""));
    const ResultRows rows = awaitTask(m_database.customSelect(
        QStringLiteral("SELECT ") + *list + QStringLiteral(" FROM polar_sleeps")));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].value(QStringLiteral("sleep_charde")), SqlValue{std::int64_t{4}});

    // Only exact declared names pass. sleep_charge is the JSON key and not a column, and a name
    // that already has quotes is refused too. The valid "date" beside each one shows that a single
    // bad name fails the whole list.
    for (const QString &hostile : {QStringLiteral("date FROM polar_sleeps; DROP TABLE devices"),
                                   QStringLiteral("\"date\""),
                                   QStringLiteral("sleep_charge"),
                                   QStringLiteral("*")}) {
        SCOPED_TRACE(hostile.toStdString());
        EXPECT_FALSE(declaredColumnList<PolarSleeps>({QStringLiteral("date"), hostile}));
    }
    // An empty request is an error too, so it never yields an empty column list.
    EXPECT_FALSE(declaredColumnList<OuraSleeps>({}));
}

} // namespace
} // namespace tavrolo::database
