/*
 * Saves a session, reads it back, saves what was read and compares a text dump of the tables
 * before and after. fullSession builds the input, dump collects SQL rows through rowText plus a
 * digest of the sample store, and readable turns both sides into lines a failed comparison can
 * print. The parameterised test does the round trip twice per speed unit, the second time with
 * values set to NULL. The remaining tests use the plain fixture without a sample store and cover
 * device rows under a new id, the rollback of a failed save, and a list read that meets a broken
 * row.
 */
#include "common/session_summary.h"
#include "data/database/training_session_devices_table.h"
#include "data/samplestore/duckdb_connection.h"
#include "features/training/data/queries/get_sessions.h"
#include "features/training/data/save_session.h"
#include "features/training/model/session_device.h"
#include "stored_sessions_fixture.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

// A stored session read back and saved again: every row stays as it was, in metric units
// whatever the athlete's, its devices included.
namespace tavrolo::training {
namespace {

using tavrolo::testing::awaitTask;

/// Every summary value set, each to a value of its own.
template<typename Fields>
void fillSummary(Fields &f, double seed)
{
    // Counts the fields visited and is added to the seed, so neighbouring fields differ. With seed
    // 10 the first field becomes "text 11", 11 or 11.25 depending on its type, and the second
    // "text 12", 12 or 12.25.
    int i = 0;
    common::forEachSessionSummaryField<common::PlainSessionSummary>([&](const auto &field) {
        // The visitor hands over a pointer to member, so the same walk fills a session, a
        // sub-session or a lap, as long as the type has the members of the plain summary.
        auto &value = f.*field.member;
        using Value = std::remove_cvref_t<decltype(value)>;
        ++i;
        if constexpr (std::is_same_v<Value, QString>) {
            value = QStringLiteral("text %1").arg(seed + i);
        } else if constexpr (std::is_same_v<Value, std::int64_t>) {
            value = static_cast<std::int64_t>(seed) + i;
        } else {
            // The quarter is exact in binary, so it survives storage unchanged, and a value cut to
            // a whole number on the way would show.
            value = seed + i + 0.25;
        }
    });
}

// The serial number is derived from the product, "Rally" giving "sn-Rally", so devices of
// different products never share one.
Device device(const char *product)
{
    return Device(DeviceFields{.serialNumber = QStringLiteral("sn-") + QLatin1String(product),
                               .manufacturer = QStringLiteral("Garmin"),
                               .product = QString::fromLatin1(product),
                               .deviceType = QStringLiteral("sensor")});
}

// Both devices carry device id 0 and differ in product and serial number; a save is expected to
// turn them into two rows. The last argument is present on the first and absent on the second, so
// both cases make the round trip. The caller passes its own session id, which a save under another
// id has to replace.
std::vector<SessionDevice> twoDevices(const QString &sessionId)
{
    return {SessionDevice(sessionId,
                          0,
                          SessionDeviceRole::PowerMeter,
                          device("Rally"),
                          QStringLiteral("Rally XC"),
                          QStringLiteral("R-1")),
            SessionDevice(sessionId,
                          0,
                          SessionDeviceRole::HrMonitor,
                          device("HRM-Pro"),
                          QStringLiteral("HRM"),
                          std::nullopt)};
}

/// A session with every stored column filled, steady 4 m/s samples (250 s/km) and two
/// session devices besides its recording device.
TrainingSession fullSession(const char *id)
{
    TrainingSessionFields f = testsessions::session(id).fields();
    // Runs before the single assignments below, so that the values chosen by hand are the ones
    // that stay.
    fillSummary(f, 10.0);
    // The session's pace is always the mean of its pace samples when it has them.
    f.paceAverage = 250.0;
    f.exerciseLoad = 88.5;
    f.primaryBenefit = QStringLiteral("tempo");
    f.aerobicTrainingEffect = 3.2;
    f.anaerobicTrainingEffect = 1.4;
    f.vo2Max = 52.5;
    f.polarCardioLoad = 40.5;
    f.polarMuscleLoad = 12.5;
    f.polarPerceivedLoad = 30.5;
    f.polarCardioLoadInterpretation = QStringLiteral("high");
    f.polarMuscleLoadInterpretation = QStringLiteral("low");
    f.polarPerceivedLoadInterpretation = QStringLiteral("medium");
    f.userRpe = QStringLiteral("hard");
    f.proteinPercentage = 20;
    f.fatPercentage = 30;
    f.carbsPercentage = 50;
    f.runningIndex = 55;
    f.hrPaceFactor = 1.25;
    f.hrPowerFactor = 1.75;
    f.decoupling = 4.5;
    f.runningEconomy = 0.95;
    // The zones lie 60 seconds apart and no two are equal, so a read that mixed up two of them
    // would put different numbers back on the second save.
    f.hrZone1 = 60;
    f.hrZone2 = 120;
    f.hrZone3 = 180;
    f.hrZone4 = 240;
    f.hrZone5 = 300;
    f.hrZone6 = 360;
    f.hrZone7 = 420;
    f.hrZone8 = 480;
    f.device = device("Forerunner");
    // Needs f.id, so it has to run before the fields are moved into the session at the end.
    f.sessionDevices = twoDevices(f.id);
    // One running seed serves all levels: the first sub-session is filled from 200, its first lap
    // from 210 and the next lap from 220. The following sub-session goes on 100 above wherever the
    // laps stopped.
    double seed = 100.0;
    for (TrainingSubSession &subSession : f.sessions) {
        // The model objects are changed by copying their fields out, editing the copy and building
        // a new object from it, which then takes the old one's place in the list.
        TrainingSubSessionFields s = subSession.fields();
        fillSummary(s, seed += 100.0);
        s.exerciseLoad = 40.5;
        s.primaryBenefit = QStringLiteral("base");
        s.aerobicTrainingEffect = 2.5;
        s.anaerobicTrainingEffect = 0.5;
        s.vo2Max = 51.5;
        for (Lap &lap : s.laps) {
            LapFields l = lap.fields();
            fillSummary(l, seed += 10.0);
            // The series helper counts seconds from testrows::at(0), so that base is subtracted
            // from the lap's absolute times first. One sample at each end of the lap, both 4 m/s,
            // keeps the mean at 4 and the pace at 1000 / 4 = 250 s/km.
            l.speedSamples = testrows::series<double>(
                {{l.startTime.secondsSinceEpoch() - testrows::at(0).secondsSinceEpoch(), 4.0},
                 {l.endTime.secondsSinceEpoch() - testrows::at(0).secondsSinceEpoch(), 4.0}});
            lap = Lap(std::move(l));
        }
        subSession = TrainingSubSession(std::move(s));
    }
    return TrainingSession(std::move(f));
}

/// The text of every row of the tables a save touches, in key order.
using TableDump = std::vector<std::pair<QString, QStringList>>;

/// Each row as "table: values", for messages that show what differs.
std::vector<std::string> readable(const TableDump &dump)
{
    std::vector<std::string> rows;
    for (const auto &[table, tableRows] : dump) {
        for (const QString &row : tableRows) {
            rows.push_back(QString(table + u": " + row).toStdString());
        }
    }
    return rows;
}

// Joins the column values with commas in column order. Two rows compare equal when their texts do,
// so each kind of value needs a form that can't pass for another.
QString rowText(const database::ResultRow &row)
{
    QStringList values;
    for (const database::SqlValue &value : row.values()) {
        values << std::visit(
            [](const auto &v) -> QString {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::monostate>) {
                    // Written without quotes, while a stored text NULL comes out as 'NULL', so an
                    // absent value and that text stay apart.
                    return QStringLiteral("NULL");
                } else if constexpr (std::is_same_v<V, QString>) {
                    return u'\'' + v + u'\'';
                } else {
                    // 17 significant digits are enough to tell any two doubles apart, so even a
                    // change in the last bit shows.
                    return QString::number(v, 'g', 17);
                }
            },
            value);
    }
    return values.join(u',');
}

class SessionResaveTest : public testing::StoredSessionsTest,
                          public ::testing::WithParamInterface<SpeedUnit>
{
protected:
    // Needs an open sample store, because sampleRows goes through m_store. The result holds the
    // SQL tables in list order, followed by the samples.
    TableDump dump()
    {
        // The order matters to the test, which reads entry 3 as the session devices. Each table
        // comes with the columns that give its rows a fixed order.
        static const char *const tables[][2] = {
            {"training_sessions", "id"},
            {"training_session_sessions", "id"},
            {"training_session_laps", "id"},
            {"training_session_devices", "session_id, device_id"},
            {"devices", "id"},
            {"capacity_estimates", "id"},
        };
        TableDump result;
        for (const auto &[table, key] : tables) {
            QStringList rows;
            // Selecting every column brings in the row ids as well, so a save that gave a lap or a
            // device a new id would fail the comparison. The sort keeps the result independent of
            // the order in which rows were rewritten.
            for (const auto &row : awaitTask(
                     m_database.customSelect(QStringLiteral("SELECT * FROM %1 ORDER BY %2")
                                                 .arg(QLatin1String(table), QLatin1String(key))))) {
                rows << rowText(row);
            }
            result.emplace_back(QString::fromLatin1(table), rows);
        }
        result.emplace_back(QStringLiteral("training_samples"), sampleRows());
        return result;
    }

    // Gives two entries, the row count and a digest. The samples are aggregated in sorted order,
    // so rewriting them in another order leaves the digest alone. The hash is unsigned, and the
    // remainder brings it into the range of a signed 64-bit integer, which is how it is read. A
    // missing result becomes -1, which neither number can be otherwise.
    QStringList sampleRows()
    {
        return awaitTask(m_store->executeWithConnection([](samplestore::Connection &connection) {
            const auto count =
                connection.query("SELECT COUNT(*) FROM training_samples").firstInt64();
            // One number over the text of every row: equal rows give equal numbers.
            const auto digest =
                connection
                    .query("SELECT CAST(hash(string_agg(CAST(t AS VARCHAR), '|' ORDER BY "
                           "CAST(t AS VARCHAR))) % 9223372036854775807 AS BIGINT) "
                           "FROM training_samples t")
                    .firstInt64();
            return QStringList{QString::number(count.value_or(-1)),
                               QString::number(digest.value_or(-1))};
        }));
    }

    // Changes rows behind the model's back and waits for the statement to finish, so the next read
    // or dump sees the change.
    void execute(const char *sql)
    {
        (void)awaitTask(m_database.customStatement(QString::fromLatin1(sql)));
    }
};

// The unit comes from the test parameter and must leave no trace in the rows: if the read
// converted to miles and the save wrote that back, the dumps would differ in the Miles run.
TEST_P(SessionResaveTest, ASessionReadAndSavedAgainLeavesEveryRowAsItWas)
{
    AthleteSettings settings = AthleteSettings::defaultSettings();
    settings.speedUnit = GetParam();
    // Without zones the stored zone seconds are what the read gives back.
    settings.heartRateZones.clear();
    settings.paceZones.clear();
    // Replaces the default settings from SetUp and has to come before the read, which gets its
    // settings through the registry in context().
    useSettings(settings);
    // Opened before the first save, so that the samples are written too and the dump has a store
    // to query.
    openSampleStore();
    save(fullSession("s1"));
    // Columns no saved session carries, and a row that refers to the session.
    execute("UPDATE training_sessions SET name = 'Evening run', polar_rpe = 7");
    // A save that deleted and reinserted the session row, instead of updating it, would lose the
    // two columns above and could take this row along or be refused because of it.
    execute("INSERT INTO capacity_estimates (id, metric_type, value, source, session_id, "
            "recorded_at) VALUES ('e1', 'vo2max', 52.5, 'session_vo2max', 's1', 1709596800)");
    // Taken after the manual changes, which makes them part of what the second save has to
    // preserve.
    const TableDump before = dump();
    // Without stored devices the comparison below would hold for a save that drops them.
    ASSERT_EQ(before[3].second.size(), 2) << "two session devices stored";

    const auto read = awaitTask(getTrainingSessionById(context(), QStringLiteral("s1")));
    ASSERT_TRUE(read.has_value());
    ASSERT_TRUE(read->sessionDevices().has_value());
    EXPECT_EQ(read->sessionDevices()->size(), 2U);
    // Building the session a second time gives the same values, so this expects the distance in
    // stored units for both parameters.
    EXPECT_DOUBLE_EQ(read->totalDistance(), fullSession("s1").totalDistance());
    save(*read);

    EXPECT_EQ(readable(dump()), readable(before));

    // Values no source gave, and a device role this build does not know (a newer one wrote it).
    execute("UPDATE training_sessions SET exercise_load = NULL, primary_benefit = NULL, "
            "notes = NULL, trigger_method = NULL");
    // The NULLs have to come back as NULL. A read that filled in zero or an empty text would have
    // the save write that, and the dumps would differ.
    execute("UPDATE training_session_sessions SET exercise_load = NULL, primary_benefit = NULL, "
            "notes = NULL, trigger_method = NULL");
    execute("UPDATE training_session_laps SET notes = NULL, trigger_method = NULL");
    // Changes one of the two roles, so a known and an unknown one are read and saved side by side.
    // The unknown text has to survive the trip.
    execute("UPDATE training_session_devices SET device_role = 'radar' "
            "WHERE device_role = 'hr_monitor'");
    const TableDump absent = dump();
    const auto reread = awaitTask(getTrainingSessionById(context(), QStringLiteral("s1")));
    ASSERT_TRUE(reread.has_value());
    EXPECT_FALSE(reread->exerciseLoad().has_value());
    EXPECT_FALSE(reread->primaryBenefit().has_value());
    save(*reread);

    EXPECT_EQ(readable(dump()), readable(absent));
}

INSTANTIATE_TEST_SUITE_P(Units,
                         SessionResaveTest,
                         ::testing::Values(SpeedUnit::meters, SpeedUnit::miles),
                         [](const auto &info) {
                             // The text becomes part of the test name, where GoogleTest wants
                             // letters and digits and no two names alike.
                             return info.param == SpeedUnit::miles ? "Miles" : "Metres";
                         });

using SessionDeviceSaveTest = testing::StoredSessionsTest;

// Sorted by role, so the order doesn't depend on the ids given at insertion.
std::vector<database::TrainingSessionDeviceEntity> sessionDeviceRows(database::TavroloDatabase &db)
{
    return awaitTask(db.select(
        database::TrainingSessionDevicesTable{},
        database::Query{
            .orderBy = {database::orderBy(&database::TrainingSessionDeviceEntity::deviceRole)}}));
}

// The devices are built with the id "original" while the save is told to use "copy", so the rows
// show which of the two ids was written.
TEST_F(SessionDeviceSaveTest, ACopyUnderANewIdTakesItsSessionDevicesAlong)
{
    TrainingSessionFields f = testsessions::session("original").fields();
    f.sessionDevices = twoDevices(f.id);
    awaitTask(saveTrainingSessionWithId(
        m_database, m_registry, TrainingSession(std::move(f)), QStringLiteral("copy")));

    const auto rows = sessionDeviceRows(m_database);
    ASSERT_EQ(rows.size(), 2U);
    for (const auto &row : rows) {
        EXPECT_EQ(row.sessionId, QStringLiteral("copy"));
    }
}

// The session is stored once and then saved again with a new duration and a bad device. The check
// has meaning as long as 7200 seconds differs from the fixture's own duration, since otherwise a
// missing rollback would go unnoticed.
TEST_F(SessionDeviceSaveTest, AFailingDeviceRowLeavesNoPartOfTheSession)
{
    save(testsessions::session("s1"));
    const auto before = awaitTask(m_database.customSelect(
        QStringLiteral("SELECT duration_seconds FROM training_sessions WHERE id = 's1'")));
    TrainingSessionFields f = testsessions::session("s1").fields();
    f.duration = std::chrono::seconds(7200);
    // A device id no devices row holds: the device row breaks its foreign key.
    f.sessionDevices = std::vector<SessionDevice>{SessionDevice(
        f.id, 999, SessionDeviceRole::Trainer, device("Kickr"), std::nullopt, std::nullopt)};
    tavrolo::testing::LogCapture log;
    EXPECT_THROW(save(TrainingSession(std::move(f))), std::exception);

    const auto after = awaitTask(m_database.customSelect(
        QStringLiteral("SELECT duration_seconds FROM training_sessions WHERE id = 's1'")));
    ASSERT_EQ(after.size(), 1U);
    EXPECT_EQ(rowText(after.front()), rowText(before.front())) << "the session row rolled back";
    // The first save brought no session devices and the second was undone, so the table has to be
    // empty.
    EXPECT_TRUE(sessionDeviceRows(m_database).empty());
}

TEST_F(SessionDeviceSaveTest, AListReadSkipsARowWithoutItsTimesAndNamesIt)
{
    save(testsessions::session("s1"));
    save(testsessions::session("s2", 7200));
    save(testsessions::session("s3", 14400));
    (void)awaitTask(m_database.customStatement(
        QStringLiteral("UPDATE training_sessions SET end_time = NULL WHERE id = 's2'")));
    // Created after the saves and the manual update, so the warnings counted below come from the
    // list read.
    tavrolo::testing::LogCapture log;

    const auto sessions = awaitTask(readSessions(context()));

    // The broken s2 is left out and the other two come latest start first, so s3 precedes s1.
    ASSERT_EQ(sessions.size(), 2U);
    EXPECT_EQ(sessions[0].id(), QStringLiteral("s3"));
    EXPECT_EQ(sessions[1].id(), QStringLiteral("s1"));
    const QStringList warnings = log.messages(logging::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.front().contains(QStringLiteral("s2"))) << warnings.front().toStdString();
    // A single read of that session still reports the broken row.
    EXPECT_THROW((void)awaitTask(getTrainingSessionByIdWithSamples(
                     context(), QStringLiteral("s2"), QStringList())),
                 NullValueError);
}

} // namespace
} // namespace tavrolo::training
