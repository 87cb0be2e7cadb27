/*
 * Checks how session models become database rows: the session itself, its sub-sessions, its laps
 * and its device links. A test typically copies the field struct of a fixture session, changes a
 * value, builds a new model from it and compares the row that the conversion returns. No database
 * is opened, so what is tested is the mapping alone: sentinel ids, rounding, letter case, and the
 * difference between an absent value and zero.
 */
#include "features/training/data/entity/session_entity.h"

#include "features/training/data/entity/session_lap_entity.h"
#include "features/training/model/session_device.h"
#include "session_fixture.h"

#include <gtest/gtest.h>

namespace tavrolo::training {
namespace {

using namespace std::chrono_literals;

// Edits a copy of the fixture's fields and builds a new session from it, so each caller starts
// from the same known values. The parameter is a plain function pointer, so only lambdas without
// captures can be passed.
TrainingSession withChanges(void (*change)(TrainingSessionFields &))
{
    TrainingSessionFields f = testsessions::session("s1").fields();
    change(f);
    return TrainingSession(std::move(f));
}

// A missing device and a device that has no id yet both give -1, so the row alone cannot tell
// these two apart.
TEST(SessionEntityTest, DeviceIdIsMinusOneWithoutAStoredDevice)
{
    struct Case
    {
        const char *name;
        std::optional<Device> device;
        std::int64_t expected;
    };

    const std::vector<Case> cases{
        {"no device", std::nullopt, -1},
        {"device without id", Device(DeviceFields{.product = QStringLiteral("Edge")}), -1},
        {"stored device", Device(DeviceFields{.id = 7}), 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TrainingSessionFields f = testsessions::session("s1").fields();
        f.device = c.device;
        EXPECT_EQ(fromModelSession(TrainingSession(f)).deviceId, c.expected);
    }
}

// The negative case separates truncation from rounding down: -1.5 s must give -1, where a floor
// would give -2. Likewise 3599.999 s stays 3599 and is not rounded up to the hour.
TEST(SessionEntityTest, DurationsKeepWholeSecondsTowardZero)
{
    struct Case
    {
        common::Microseconds duration;
        std::int64_t expected;
    };

    for (const Case &c :
         {Case{3'599'999'000us, 3599}, Case{59'900'000us, 59}, Case{-1'500'000us, -1}}) {
        SCOPED_TRACE(c.expected);
        TrainingSessionFields f = testsessions::session("s1").fields();
        f.duration = c.duration;
        EXPECT_EQ(fromModelSession(TrainingSession(f)).durationSeconds, c.expected);
    }
}

TEST(SessionEntityTest, TypesAreLowerCasedOnSessionAndLapButNotOnSubSession)
{
    const TrainingSession session = testsessions::session("s1");
    // The fixture's sub-session type is already lower case, so it is replaced with a capitalised
    // one; otherwise lower-casing would go unnoticed.
    TrainingSubSessionFields sub = session.sessions().front().fields();
    sub.type = QStringLiteral("Running");
    EXPECT_EQ(fromModelSession(session).type, QStringLiteral("running"));
    EXPECT_EQ(fromModelSubSession(TrainingSubSession(sub), session.id()).type,
              QStringLiteral("Running"));
    EXPECT_EQ(fromModelLap(session.id(), session.sessions().front().laps().front()).type,
              QStringLiteral("running"));
}

TEST(SessionEntityTest, DayIsTheDateAsText)
{
    struct Case
    {
        common::DateTime date;
        const char *expected;
    };

    for (const Case &c : {Case{common::DateTime::local(2024, 3, 5), "2024-03-05"},
                          Case{common::DateTime::utc(2023, 11, 7), "2023-11-07"}}) {
        SCOPED_TRACE(c.expected);
        TrainingSessionFields f = testsessions::session("s1").fields();
        f.date = c.date;
        EXPECT_EQ(fromModelSession(TrainingSession(f)).day, QString::fromLatin1(c.expected));
    }
}

// An explicit 0.0 distance must stay a number, while a reset zone becomes null. The start stays at
// the base time with the 7200 s offset stored beside it, not added to it.
TEST(SessionEntityTest, AbsentValuesAreNullAndPlainNumbersStayNumbers)
{
    const auto row = fromModelSession(withChanges([](TrainingSessionFields &f) {
        f.proteinPercentage = 25;
        f.totalDistance = 0.0;
        f.hrZone3.reset();
    }));
    EXPECT_EQ(row.proteinPercentage, 25.0);
    EXPECT_FALSE(row.fatPercentage.has_value());
    EXPECT_EQ(row.totalDistance, 0.0);
    EXPECT_FALSE(row.hrZone3.has_value());
    EXPECT_FALSE(row.name.has_value());
    EXPECT_FALSE(row.polarRpe.has_value());
    EXPECT_FALSE(row.zoneRevisionId.has_value());
    EXPECT_EQ(row.startTimeUtcOffset, 7200);
    EXPECT_EQ(row.startTime, testrows::at(0));
}

TEST(SessionEntityTest, LapsAndSubSessionsTakeTheGivenSessionId)
{
    LapFields f = testsessions::lap("lap", "", 0, 60).fields();
    // The lap carries a conflicting session id on purpose: the id passed as an argument has to
    // win.
    f.sessionId = QStringLiteral("other");
    const database::SessionLap row = fromModelLap(QStringLiteral("s1"), Lap(f));
    EXPECT_EQ(row.sessionId, QStringLiteral("s1"));
    EXPECT_EQ(row.subSessionId, QString());
    EXPECT_EQ(row.durationSeconds, 60);

    const auto sub =
        fromModelSubSession(testsessions::subSession("sub", 0, 60, {}), QStringLiteral("s1"));
    EXPECT_EQ(sub.sessionId, QStringLiteral("s1"));
}

TEST(SessionEntityTest, SessionDeviceStoresItsRoleText)
{
    // The device object is default-constructed, so the expected id 4 comes from the link's own id
    // argument.
    const SessionDevice device(QStringLiteral("s1"),
                               4,
                               SessionDeviceRole::PowerMeter,
                               Device(),
                               QStringLiteral("Assioma"),
                               std::nullopt);
    const auto row = fromModelSessionDevice(device);
    EXPECT_EQ(row.deviceRole, QStringLiteral("power_meter"));
    EXPECT_EQ(row.deviceId, 4);
    EXPECT_EQ(row.sourceDeviceName, QStringLiteral("Assioma"));
    EXPECT_FALSE(row.sourceDeviceSerial.has_value());
}

} // namespace
} // namespace tavrolo::training
