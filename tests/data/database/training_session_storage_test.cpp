/*
 * Saves, rereads and deletes whole training sessions and checks which rows remain in the tables
 * around them. Writes of a full session go through the SaveTrainingSession and
 * DeleteTrainingSession bodies, each run as one transaction, while single rows are inserted
 * directly to test columns and foreign keys. The base fixture supplies the database, a stored
 * device and small helpers for rows, counts and raw SQL. Two kinds of link matter throughout:
 * sub-sessions and laps name their session by value, whereas device links, best efforts and
 * capacity estimates are tied to it by foreign keys that cascade or unlink.
 */
#include "data/database/training_session_storage.h"

#include "data/database/capacity_estimates_table.h"
#include "data/database/database_errors.h"
#include "data/database/devices_table.h"
#include "data/database/power_best_efforts_table.h"
#include "data/database/training_session_devices_table.h"
#include "data/database/training_session_laps_table.h"
#include "data/database/training_session_sessions_table.h"
#include "data/database/training_sessions_table.h"
#include "schema_checks.h"
#include "training_tables_fixture.h"

#include <QSignalSpy>

namespace tavrolo::database {
namespace {

using common::DateTime;
using tavrolo::testing::awaitTask;

// Fills just the values a stored row needs and leaves the optional columns unset, so the key-only
// test can expect exactly three columns.
TrainingSessionSessionEntity subSessionRow(const char *id, const char *sessionId)
{
    TrainingSessionSessionEntity row;
    row.id = QString::fromLatin1(id);
    row.sessionId = QString::fromLatin1(sessionId);
    row.type = QStringLiteral("cycling");
    return row;
}

// The sub-session id may be an empty string, which stands for a lap outside any sub-session. The
// type stays unset.
SessionLap lapRow(const char *id, const char *sessionId, const char *subSessionId)
{
    SessionLap lap;
    lap.id = QString::fromLatin1(id);
    lap.sessionId = QString::fromLatin1(sessionId);
    lap.subSessionId = QString::fromLatin1(subSessionId);
    return lap;
}

class TrainingSessionStorageTest : public TrainingTablesTest
{
protected:
    // Builds one sub-session and two laps whose ids do not depend on the session id. Storing two
    // sessions therefore makes them collide on "sub-1", "lap-1" and "lap-2", which several tests
    // rely on.
    StoredTrainingSession stored(const char *id) const
    {
        StoredTrainingSession session;
        session.session = sessionRow(id);
        session.session.startTime = DateTime::fromSecondsSinceEpoch(1'700'000'000);
        session.subSessions = {subSessionRow("sub-1", id)};
        session.laps = {lapRow("lap-1", id, "sub-1"), lapRow("lap-2", id, "sub-1")};
        return session;
    }

    // Takes the session by value, so a test can go on using or changing its own copy. A failed
    // transaction rethrows from awaitTask, which lets callers wrap this in EXPECT_THROW.
    void save(StoredTrainingSession session, bool overrideExisting = false)
    {
        const SaveTrainingSession body{std::move(session), overrideExisting};
        awaitTask(m_database.transaction(body));
    }

    // Ordered by id so that the result can be compared with a literal list.
    std::vector<QString> lapIds(const char *sessionId)
    {
        Query query{.where = equals(&SessionLap::sessionId, QString::fromLatin1(sessionId)),
                    .orderBy = {orderBy(&SessionLap::id)}};
        std::vector<QString> ids;
        for (const SessionLap &lap :
             awaitTask(m_database.select(TrainingSessionLapsTable{}, std::move(query))))
            ids.push_back(lap.id);
        return ids;
    }

    /// A best effort and a capacity estimate that name the session.
    void insertRowsReferringTo(const char *sessionId)
    {
        const QString id = QString::fromLatin1(sessionId);
        const DateTime at = DateTime::fromSecondsSinceEpoch(1'700'000'000);
        // The best effort requires a session id, while the estimate takes it as an optional value.
        // That is why deleting the session removes the former and only unlinks the latter.
        awaitTask(m_database.insert(PowerBestEffortsCompanion::insert(
            QStringLiteral("e1"), id, QStringLiteral("cycling"), 60, 300.0, at, at)));
        awaitTask(m_database.insert(
            CapacityEstimatesCompanion::insert(QStringLiteral("c1"),
                                               QStringLiteral("ftpa"),
                                               250.0,
                                               QStringLiteral("estimated_20min"),
                                               at,
                                               Value<std::optional<QString>>(id))));
    }

    std::vector<TrainingSessionDeviceEntity> sessionDevices()
    {
        return awaitTask(m_database.select(TrainingSessionDevicesTable{}));
    }

    TrainingSessionDeviceEntity deviceLink(const char *sessionId, const char *role) const
    {
        return {QString::fromLatin1(sessionId),
                m_deviceId,
                QString::fromLatin1(role),
                QStringLiteral("Edge"),
                std::nullopt};
    }
};

TEST_F(TrainingSessionStorageTest, ARowWithOnlyTheRequiredColumnsReadsBackEqual)
{
    const TrainingSessionEntity row = sessionRow("s1");
    // With true as the second argument, columns without a value are left out. The four that remain
    // match the fields an insert requires: id, type, integration and deviceId.
    EXPECT_EQ(toColumns(row, true).size(), 4u);
    insertSession("s1");
    const auto stored = awaitTask(m_database.selectFirst(TrainingSessionsTable{}));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(*stored, row);
    EXPECT_FALSE(stored->zoneRevisionId.has_value());
}

TEST_F(TrainingSessionStorageTest, JsonHasEveryFieldWithTimesInMilliseconds)
{
    TrainingSessionEntity row = sessionRow("s1");
    row.startTime = DateTime::fromSecondsSinceEpoch(1'700'000'000);
    row.endTime = DateTime::fromSecondsSinceEpoch(1'700'003'600);
    row.hrZone3 = 120;
    const nlohmann::ordered_json json = toJson(row);
    // The size and the first and last key together catch a field that is added, dropped or moved
    // at the ends. ordered_json keeps insertion order, so the positions mean something.
    ASSERT_EQ(json.size(), 61u);
    EXPECT_EQ(json.begin().key(), "id");
    EXPECT_EQ(std::prev(json.end()).key(), "zoneRevisionId");
    // The stored seconds are multiplied by 1000: 1,700,000,000 s becomes 1,700,000,000,000 ms.
    EXPECT_EQ(json["startTime"], 1'700'000'000'000);
    EXPECT_EQ(json["endTime"], 1'700'003'600'000);
    EXPECT_EQ(json["hrZone3"], 120);
    // An unset field is written as null and not dropped, so the number of keys does not depend on
    // the data.
    EXPECT_TRUE(json["vo2Max"].is_null());
    EXPECT_EQ(json["deviceId"], m_deviceId);
}

TEST_F(TrainingSessionStorageTest, AnInsertWithoutTheRequiredValuesNamesEachField)
{
    // An empty companion checked as an insert has to report all missing fields together, in table
    // order, not just the first.
    EXPECT_EQ(schema_checks::failedFields(
                  TrainingSessionsTable::validateIntegrity(TrainingSessionsCompanion(), true)),
              QStringLiteral("id,type,integration,deviceId"));
}

TEST_F(TrainingSessionStorageTest, RowsWithOnlyTheirKeysInsertTheirKeysAndReadBackEqual)
{
    const TrainingSessionSessionEntity subSession = subSessionRow("sub-1", "s1");
    const SessionLap lap = lapRow("lap-1", "s1", "");
    EXPECT_EQ(toColumns(subSession, true).size(), 3u);
    // The empty sub-session id still counts as a value and is written; only the unset type is left
    // out. The three columns are the lap's own id and its two references.
    EXPECT_EQ(toColumns(lap, true).size(), 3u);
    // No session "s1" is stored at this point. The inserts succeed because these tables have no
    // foreign key to it.
    awaitTask(m_database.insert(subSession));
    awaitTask(m_database.insert(lap));
    EXPECT_EQ(awaitTask(m_database.selectFirst(TrainingSessionSessionsTable{})), subSession);
    const auto storedLap = awaitTask(m_database.selectFirst(TrainingSessionLapsTable{}));
    ASSERT_TRUE(storedLap.has_value());
    EXPECT_EQ(*storedLap, lap);
    EXPECT_EQ(storedLap->subSessionId, QString());
    EXPECT_FALSE(storedLap->type.has_value());
}

TEST_F(TrainingSessionStorageTest, LapCopyChangesOnlyTheSubSession)
{
    SessionLap lap = lapRow("lap-1", "s1", "");
    lap.hrMax = 171;
    // The lap already has an empty sub-session id, so copying it with an empty one has to give an
    // equal lap.
    EXPECT_EQ(lap.copyWith(QString()), lap);
    const SessionLap moved = lap.copyWith(QStringLiteral("sub-1"));
    EXPECT_NE(moved, lap);
    SessionLap expected = lap;
    expected.subSessionId = QStringLiteral("sub-1");
    // Comparing whole laps also proves that hrMax and the other fields came along, not just that
    // the id changed.
    EXPECT_EQ(moved, expected);
}

TEST_F(TrainingSessionStorageTest, SavingAgainReplacesTheSubSessionsAndLaps)
{
    save(stored("s1"));
    StoredTrainingSession second = stored("s1");
    second.session.notes = QStringLiteral("second");
    // The new ids are all different from the stored ones. A save that only wrote its own rows
    // would leave "sub-1", "lap-1" and "lap-2" behind.
    second.subSessions = {subSessionRow("sub-2", "s1")};
    second.laps = {lapRow("lap-3", "s1", "sub-2")};
    save(second);

    const auto session = awaitTask(m_database.selectFirst(TrainingSessionsTable{}));
    ASSERT_TRUE(session.has_value());
    EXPECT_EQ(session->notes, QStringLiteral("second"));
    const auto subSessions = awaitTask(m_database.select(TrainingSessionSessionsTable{}));
    ASSERT_EQ(subSessions.size(), 1u);
    EXPECT_EQ(subSessions[0].id, QStringLiteral("sub-2"));
    EXPECT_EQ(lapIds("s1"), std::vector<QString>{QStringLiteral("lap-3")});
}

TEST_F(TrainingSessionStorageTest, AFailedSaveLeavesThePreviousRows)
{
    save(stored("s1"));
    StoredTrainingSession broken = stored("s1");
    // No device has this id, so the foreign key refuses the session row and the whole transaction
    // with it.
    broken.session.deviceId = m_deviceId + 100;
    broken.laps = {lapRow("lap-9", "s1", "sub-1")};
    EXPECT_THROW(save(broken), DatabaseException);

    const auto session = awaitTask(m_database.selectFirst(TrainingSessionsTable{}));
    ASSERT_TRUE(session.has_value());
    EXPECT_EQ(session->deviceId, m_deviceId);
    EXPECT_EQ(count("training_session_sessions"), 1);
    // "lap-9" is absent and the two old laps are still there, so neither the removal nor the
    // insert of laps outlived the rollback.
    EXPECT_EQ(lapIds("s1"),
              (std::vector<QString>{QStringLiteral("lap-1"), QStringLiteral("lap-2")}));
}

// A lap id already used by another session: kept there, or moved to the saved session.
TEST_F(TrainingSessionStorageTest, AnIdOfAnotherSessionIsKeptOrTakenOver)
{
    for (const bool overrideExisting : {false, true}) {
        SCOPED_TRACE(overrideExisting);
        save(stored("other"));
        save(stored("s1"), overrideExisting);
        // Both sessions use the same lap ids. Without override the laps stay with "other" (2 and
        // 0); with it they move to "s1" (0 and 2). They are never duplicated.
        EXPECT_EQ(lapIds("other").size(), overrideExisting ? 0u : 2u);
        EXPECT_EQ(lapIds("s1").size(), overrideExisting ? 2u : 0u);
        // Both sessions are removed so that the second pass starts without the ids left by the
        // first.
        awaitTask(m_database.transaction(DeleteTrainingSession{QStringLiteral("other")}));
        awaitTask(m_database.transaction(DeleteTrainingSession{QStringLiteral("s1")}));
    }
}

// The caller's lookups of the ids spare the save its own; what was found no longer holds once
// a row of the same save has written that id.
TEST_F(TrainingSessionStorageTest, WhatTheCallerFoundUnderTheIdsWritesWhatALookupWould)
{
    using Found = StoredChildRow;
    // The type marks which row of the save wrote the lap last, since the ids alone could not tell.
    const auto typed = [](const char *id, const char *type) {
        SessionLap lap = lapRow(id, "s1", "sub-1");
        lap.type = QString::fromLatin1(type);
        return lap;
    };

    struct Case
    {
        const char *name;
        // Whether "s1" is saved before the save under test, which then has to update rows instead
        // of adding them.
        bool storedBefore;
        std::vector<SessionLap> laps;
        // What the caller claims to have found, matched to the laps by position. The list may be
        // shorter than the laps.
        std::vector<Found> found;
        /// id and type of every stored lap, in id order.
        std::vector<std::pair<QString, QString>> stored;
    };

    // In the third case both findings say Absent, but the first row has written "lap-1" by the
    // time the second is handled. Trusting the finding would insert the same id twice; the row has
    // to be updated instead, so "b" wins. In the fourth case only "lap-1" has a finding, and the
    // save must look up the rest itself: "lap-2" is stored, "lap-3" is new.
    const Case cases[] = {
        {"new rows",
         false,
         {typed("lap-1", "a"), typed("lap-2", "b")},
         {Found::Absent, Found::Absent},
         {{"lap-1", "a"}, {"lap-2", "b"}}},
        {"rows of this session",
         true,
         {typed("lap-1", "a"), typed("lap-2", "b")},
         {Found::OfThisSession, Found::OfThisSession},
         {{"lap-1", "a"}, {"lap-2", "b"}}},
        {"one id twice, found absent before the first wrote it",
         false,
         {typed("lap-1", "a"), typed("lap-1", "b")},
         {Found::Absent, Found::Absent},
         {{"lap-1", "b"}}},
        {"fewer findings than rows",
         true,
         {typed("lap-1", "a"), typed("lap-2", "b"), typed("lap-3", "c")},
         {Found::OfThisSession},
         {{"lap-1", "a"}, {"lap-2", "b"}, {"lap-3", "c"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left. On the first pass there is nothing to delete, and
        // that is not an error.
        awaitTask(m_database.transaction(DeleteTrainingSession{QStringLiteral("s1")}));
        if (c.storedBefore)
            save(stored("s1"));
        // The earlier save stores laps without a type, so the types expected below can only come
        // from this body.
        SaveTrainingSession body{stored("s1")};
        body.stored.laps = c.laps;
        // stored() holds one sub-session, so one finding covers the list.
        body.subSessionsFound = {c.storedBefore ? Found::OfThisSession : Found::Absent};
        body.lapsFound = c.found;
        ASSERT_NO_THROW(awaitTask(m_database.transaction(body)));

        std::vector<std::pair<QString, QString>> laps;
        for (const SessionLap &lap : awaitTask(m_database.select(
                 TrainingSessionLapsTable{}, Query{.orderBy = {orderBy(&SessionLap::id)}})))
            laps.emplace_back(lap.id, lap.type.value_or(QString()));
        EXPECT_EQ(laps, c.stored);
        EXPECT_EQ(count("training_session_sessions"), 1);
    }
}

TEST_F(TrainingSessionStorageTest, ADeviceInTwoRolesKeepsTheFirstAndASaveWithoutDevicesKeepsThem)
{
    StoredTrainingSession session = stored("s1");
    // Both links join the same session and device and differ only in the role. One row is kept,
    // and it is the first in the list.
    session.devices = {deviceLink("s1", "recording"), deviceLink("s1", "power_meter")};
    save(session);
    // The repeated save shows that the second role does not slip in once the first link is already
    // stored.
    save(session);
    std::vector<TrainingSessionDeviceEntity> devices = sessionDevices();
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0], deviceLink("s1", "recording"));

    // An empty device list means that nothing is said about devices, so the stored link stays and
    // is not deleted.
    save(stored("s1"));
    EXPECT_EQ(sessionDevices(), devices);
    EXPECT_EQ(count("devices"), 1);
}

// The save updates the session's rows in place: nothing that refers to the session is
// cascaded away or unlinked, and the columns a saved session does not carry stay.
TEST_F(TrainingSessionStorageTest, SavingAgainKeepsWhatRefersToTheSession)
{
    StoredTrainingSession session = stored("s1");
    session.devices = {deviceLink("s1", "recording")};
    save(session);
    // Sets two columns directly in SQL because a saved session does not carry them. A save that
    // rewrote the full row would reset both.
    execute("UPDATE training_sessions SET name = 'Morning ride', polar_rpe = 6");
    insertRowsReferringTo("s1");

    StoredTrainingSession again = stored("s1");
    again.session.notes = QStringLiteral("edited");
    // Override is the harder case. If it replaced the session row by delete and insert, the
    // foreign keys would remove the device link and the best effort and clear the estimate's
    // session id, which the checks below would show.
    save(again, true);

    const auto row = awaitTask(m_database.selectFirst(TrainingSessionsTable{}));
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->notes, QStringLiteral("edited"));
    EXPECT_EQ(row->name, QStringLiteral("Morning ride"));
    EXPECT_EQ(row->polarRpe, 6);
    EXPECT_EQ(sessionDevices().size(), 1u);
    EXPECT_EQ(count("power_best_efforts"), 1);
    const auto estimate = awaitTask(m_database.selectFirst(CapacityEstimatesTable{}));
    ASSERT_TRUE(estimate.has_value());
    EXPECT_EQ(estimate->sessionId, QStringLiteral("s1"));
}

TEST_F(TrainingSessionStorageTest, DeletingASessionLeavesNoSubSessionsOrLaps)
{
    save(stored("s1"));
    save(stored("other"));
    awaitTask(m_database.transaction(DeleteTrainingSession{QStringLiteral("s1")}));
    EXPECT_EQ(count("training_sessions"), 1);
    // This is 0 although "other" is still stored. Its save found "sub-1" under "s1" and left it
    // there, so the only sub-session went with "s1".
    EXPECT_EQ(count("training_session_sessions"), 0);
    EXPECT_TRUE(lapIds("s1").empty());
}

// Sub-sessions and laps name their session by value only.
TEST_F(TrainingSessionStorageTest, APlainDeleteOfTheSessionRowCascadesNothingToSubSessionsOrLaps)
{
    save(stored("s1"));
    // Raw SQL goes around DeleteTrainingSession, which removes sub-sessions and laps itself. Here
    // both laps survive even after the sub-session they name is gone.
    execute("DELETE FROM training_sessions");
    execute("DELETE FROM training_session_sessions");
    EXPECT_EQ(lapIds("s1").size(), 2u);
}

TEST_F(TrainingSessionStorageTest, DeletingASessionCascadesAndTellsTheWatchersOfTheChildTables)
{
    StoredTrainingSession session = stored("s1");
    session.devices = {deviceLink("s1", "recording")};
    save(session);
    insertRowsReferringTo("s1");

    // The spy starts after the set-up, so the signals it counts come from the delete alone.
    QSignalSpy spy(&m_database, &TavroloDatabase::tablesUpdated);
    awaitTask(m_database.deleteWhere(TrainingSessionsTable{},
                                     equals(&TrainingSessionEntity::id, QStringLiteral("s1"))));

    EXPECT_TRUE(sessionDevices().empty());
    EXPECT_EQ(count("power_best_efforts"), 0);
    // The cascade removes the link between session and device, not the device.
    EXPECT_EQ(count("devices"), 1);
    const auto estimate = awaitTask(m_database.selectFirst(CapacityEstimatesTable{}));
    ASSERT_TRUE(estimate.has_value());
    // The estimate survives with its session id cleared, and its value is untouched.
    EXPECT_FALSE(estimate->sessionId.has_value());
    EXPECT_EQ(estimate->value, 250.0);
    const ColumnMap columns = toColumns(*estimate, true);
    // An unset session id must also be missing from the columns written, in line with how
    // toColumns treats other unset values.
    EXPECT_TRUE(std::none_of(columns.begin(), columns.end(), [](const auto &entry) {
        return entry.first == u"session_id";
    }));

    // One commit gives one signal, and it names the child tables that SQLite changed through
    // foreign keys as well. Without these entries, watchers of those tables would keep showing old
    // rows.
    ASSERT_EQ(spy.size(), 1);
    const auto updates = spy.at(0).at(0).value<TableUpdates>();
    EXPECT_TRUE(updates.contains(
        TableUpdate{QStringLiteral("training_session_devices"), UpdateKind::Delete}));
    EXPECT_TRUE(
        updates.contains(TableUpdate{QStringLiteral("power_best_efforts"), UpdateKind::Delete}));
    // The estimate lost only its reference, so its table is reported as updated and not as deleted
    // from.
    EXPECT_TRUE(
        updates.contains(TableUpdate{QStringLiteral("capacity_estimates"), UpdateKind::Update}));
}

TEST_F(TrainingSessionStorageTest, ReferencesToMissingRowsAreRefused)
{
    TrainingSessionEntity unknownDevice = sessionRow("s1");
    // The fixture's device is the only one, so the next id refers to nothing.
    unknownDevice.deviceId = m_deviceId + 1;
    EXPECT_THROW(awaitTask(m_database.insert(unknownDevice)), DatabaseException);
    TrainingSessionEntity unknownRevision = sessionRow("s1");
    unknownRevision.zoneRevisionId = QStringLiteral("nope");
    EXPECT_THROW(awaitTask(m_database.insert(unknownRevision)), DatabaseException);
    EXPECT_THROW(awaitTask(m_database.insert(deviceLink("nope", "recording"))), DatabaseException);

    insertSession("s1");
    awaitTask(m_database.insert(deviceLink("s1", "recording")));
    // An empty Where matches all devices. The stored session and its link still refer to the
    // device, so the delete is refused rather than cascaded, and the session is still there
    // afterwards.
    EXPECT_THROW(awaitTask(m_database.deleteWhere(DevicesTable{}, Where{})), DatabaseException);
    EXPECT_EQ(count("training_sessions"), 1);
}

} // namespace
} // namespace tavrolo::database
