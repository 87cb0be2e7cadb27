/*
 * Runs the Garmin daily summary sync over lists of file names and checks the rows, devices,
 * heart-rate samples and requests that result. The server answers from a map of paths filled by
 * serve(), so a test controls a file by adding or removing its entry, and serving a name again
 * gives it a later version. The result lists the stored rows and counts the failures: a bad file
 * adds to the count and does not end the run.
 */
#include "features/activity/sync/garmin_daily_activity_sync.h"

#include "data/database/devices_table.h"
#include "data/samplestore/activity/activity_samples_reader.h"
#include "sync_fixture.h"

#include <map>

namespace tavrolo::activity_sync {
namespace {

using common::DateTime;
using database::GarminDailyActivity;
using garmin_sync::GarminTavroloFileInfo;
using testing::awaitTask;
using testing::ScriptedResponse;

GarminTavroloFileInfo dailies(const char *name)
{
    return {QString::fromUtf8(name), garmin_sync::GarminFileType::Dailies};
}

// Builds the JSON as text, so extra has to begin with a comma, as in `, "floorsClimbed": 12`; it
// lands between the steps and the closing brace. With an empty extra the object holds the id, the
// day and 8000 steps.
QByteArray summary(const char *id, const char *day, const char *extra = "")
{
    return QStringLiteral(R"({"summaryId": "%1", "calendarDate": "%2", "steps": 8000%3})")
        .arg(QLatin1String(id), QLatin1String(day), QString::fromUtf8(extra))
        .toUtf8();
}

class GarminDailyActivitySyncTest : public testing::SyncTest
{
protected:
    // Answers by path and not from a queue, so the order of the requests does not matter. A path
    // that is not in the map gets 404, which is how a test makes a file missing.
    GarminDailyActivitySyncTest()
    {
        m_server.setHandler([this](const testing::RecordedRequest &request) {
            const auto found = m_files.find(request.path());
            if (found == m_files.end())
                return ScriptedResponse::json(404, R"({"message": "gone"})");
            return ScriptedResponse::json(200, found->second);
        });
    }

    // The key is compared with the path as it was requested, so a name with special characters has
    // to be given here in its percent-encoded form.
    void serve(const QString &name, const QByteArray &body)
    {
        m_files[u"/api/garmin/data/" + name] = body;
    }

    GarminDailyActivitySyncResult sync(std::vector<GarminTavroloFileInfo> files)
    {
        return awaitTask(syncGarminDailyActivities(m_registry, std::move(files)));
    }

    std::vector<GarminDailyActivity> rows()
    {
        return awaitTask(m_database->select(database::GarminDailyActivityEntitiesTable{}));
    }

    // Reads from the given day up to the next calendar day and keeps only the heart-rate entries,
    // in the order the store returns them.
    std::vector<samplestore::ActivitySampleEntry> heartRateOfDay(const DateTime &day)
    {
        const auto days = awaitTask(samplestore::getActivitySamplesForRange(
            m_store, day, day.addCalendarDays(1), QStringLiteral("garmin")));
        std::vector<samplestore::ActivitySampleEntry> heartRate;
        for (const auto &[date, entries] : days) {
            for (const auto &entry : entries) {
                if (entry.metric == samplestore::ActivitySampleColumn::Hr)
                    heartRate.push_back(entry);
            }
        }
        return heartRate;
    }

    std::map<QString, QByteArray> m_files;
};

TEST_F(GarminDailyActivitySyncTest, WithoutFilesNothingIsRequested)
{
    const auto result = sync({});
    EXPECT_TRUE(result.stored.empty());
    EXPECT_EQ(result.failures, 0);
    EXPECT_TRUE(m_server.requests().empty());
}

TEST_F(GarminDailyActivitySyncTest, ASummaryIsStoredWithItsDefaultsAndTheGenericDeviceIsShared)
{
    // The four files name their device in four ways: not at all, with an empty text, as "unknown"
    // and with a real name. The first also sets two optional numbers and the third a stress
    // qualifier.
    serve(QStringLiteral("a-dailies"),
          summary("s1", "2024-03-01", R"(, "distanceInMeters": 5230, "activeKilocalories": 410)"));
    serve(QStringLiteral("b-dailies"), summary("s2", "2024-03-02", R"(, "deviceName": "")"));
    serve(QStringLiteral("c-dailies"),
          summary("s3", "2024-03-03", R"(, "deviceName": "unknown", "stressQualifier": "calm")"));
    serve(QStringLiteral("d-dailies"),
          summary("s4", "2024-03-04", R"(, "deviceName": "Forerunner 955")"));

    const auto result = sync(
        {dailies("a-dailies"), dailies("b-dailies"), dailies("c-dailies"), dailies("d-dailies")});

    // Stored rows come in the order of the files, which the checks by index below rely on.
    ASSERT_EQ(result.stored.size(), 4U);
    EXPECT_EQ(result.failures, 0);
    const GarminDailyActivity &first = result.stored[0];
    EXPECT_EQ(first.summaryId, QStringLiteral("s1"));
    EXPECT_EQ(first.day, DateTime::local(2024, 3, 1));
    EXPECT_DOUBLE_EQ(first.distanceInMeters, 5230.0);
    EXPECT_EQ(first.activeKilocalories, 410);
    EXPECT_EQ(first.steps, 8000);
    // From here on the values are absent from the first file and show the defaults: 0 for a count,
    // an empty text for the activity type, "unknown" for the stress qualifier and an empty object
    // for the samples.
    EXPECT_EQ(first.floorsClimbed, 0);
    EXPECT_EQ(first.activityType, QString());
    EXPECT_EQ(first.stressQualifier, QStringLiteral("unknown"));
    EXPECT_EQ(first.timeOffsetHeartRateSamples, QStringLiteral("{}"));
    EXPECT_EQ(result.stored[2].stressQualifier, QStringLiteral("calm"));

    // Missing, empty and "unknown" names share one generic watch; a named device is its own.
    EXPECT_EQ(result.stored[1].deviceId, first.deviceId);
    EXPECT_EQ(result.stored[2].deviceId, first.deviceId);
    EXPECT_NE(result.stored[3].deviceId, first.deviceId);
    // Four files leave two devices: one shared by the first three, one for the Forerunner 955.
    const auto devices = awaitTask(m_database->select(database::DevicesTable{}));
    ASSERT_EQ(devices.size(), 2U);
    // Found by the id in the first row, so the check does not depend on the order of the device
    // rows.
    const auto generic = std::find_if(devices.begin(), devices.end(), [&](const auto &device) {
        return device.id == *first.deviceId;
    });
    ASSERT_NE(generic, devices.end());
    EXPECT_EQ(generic->deviceType, QStringLiteral("watch"));
    EXPECT_EQ(generic->manufacturer, QStringLiteral("Garmin"));
    EXPECT_EQ(generic->product, QStringLiteral("Garmin Device"));
    EXPECT_EQ(rows().size(), 4U);
}

TEST_F(GarminDailyActivitySyncTest, TheSameFileTwiceLeavesOneUpdatedRow)
{
    serve(QStringLiteral("a-dailies"), summary("s1", "2024-03-01"));
    (void)sync({dailies("a-dailies")});
    // The same summary id and day again, now with a field the first version lacked.
    serve(QStringLiteral("a-dailies"), summary("s1", "2024-03-01", R"(, "floorsClimbed": 12)"));
    const auto result = sync({dailies("a-dailies")});

    ASSERT_EQ(result.stored.size(), 1U);
    // Read from the table and not from the result, because only the table shows whether a second
    // row was added.
    const auto stored = rows();
    ASSERT_EQ(stored.size(), 1U);
    EXPECT_EQ(stored.front().floorsClimbed, 12);
}

// A bad file is skipped and named in the log; the files after it are still stored.
TEST_F(GarminDailyActivitySyncTest, AFailedFileIsSkippedAndTheLaterOnesStored)
{
    // Each case spoils the middle file in another way: 1.5 where a whole number is needed, an
    // object without its id, and an array in place of an object. The empty body marks the case in
    // which nothing is served, so that the request gets 404.
    const std::vector<std::pair<const char *, QByteArray>> malformed{
        {"a fractional integer", summary("s2", "2024-03-02", R"(, "floorsClimbed": 1.5)")},
        {"no summary id", R"({"calendarDate": "2024-03-02", "steps": 1})"},
        {"no object", R"(["s2"])"},
        {"a missing file", {}},
    };
    serve(QStringLiteral("a-dailies"), summary("s1", "2024-03-01"));
    serve(QStringLiteral("c-dailies"), summary("s3", "2024-03-03"));
    for (const auto &[label, body] : malformed) {
        SCOPED_TRACE(label);
        // Removes the body of the previous round; otherwise the last case, which serves nothing,
        // would still find the array of the case before it.
        m_files.erase(QStringLiteral("/api/garmin/data/b-dailies"));
        if (!body.isEmpty())
            serve(QStringLiteral("b-dailies"), body);
        // Leaves only this round's errors in the log, or an entry from an earlier round would
        // satisfy the check for the file name.
        m_log.clear();

        const auto result =
            sync({dailies("a-dailies"), dailies("b-dailies"), dailies("c-dailies")});

        ASSERT_EQ(result.stored.size(), 2U);
        EXPECT_EQ(result.stored[0].summaryId, QStringLiteral("s1"));
        EXPECT_EQ(result.stored[1].summaryId, QStringLiteral("s3"));
        EXPECT_EQ(result.failures, 1);
        EXPECT_TRUE(m_log.errors().contains(QStringLiteral("file b-dailies")))
            << m_log.errors().toStdString();
        // The log names the file but must not repeat its content. The first two bodies contain
        // this key, so finding it would mean the text was logged.
        EXPECT_FALSE(m_log.errors().contains(QStringLiteral("calendarDate")));
    }
    // The four rounds stored s1 and s3 four times over and still left one row for each, and the s2
    // bodies left none.
    EXPECT_EQ(rows().size(), 2U);
}

TEST_F(GarminDailyActivitySyncTest, NamesAreOneEncodedSegmentAndUnsafeNamesAreNotRequested)
{
    // This is "a b?c" in encoded form. Sent as it is, the question mark would end the path and
    // begin the query.
    serve(QStringLiteral("a%20b%3Fc"), summary("s1", "2024-03-01"));

    // The first name would climb out of its folder and the second holds a control character; both
    // count as failures. The literal is split after \x01 because the b that follows would
    // otherwise be read as a further hex digit.
    const auto result = sync({dailies("../dailies"),
                              dailies("a\x01"
                                      "b-dailies"),
                              dailies("a b?c")});

    ASSERT_EQ(result.stored.size(), 1U);
    EXPECT_EQ(result.failures, 2);
    // One request for three names shows that the other two were turned down before the server was
    // asked.
    ASSERT_EQ(m_server.requests().size(), 1U);
    EXPECT_EQ(m_server.requests().front().target, "/api/garmin/data/a%20b%3Fc");
}

// The summary's heart rate reaches the sample store; a later summary without any leaves the
// stored samples of the day.
TEST_F(GarminDailyActivitySyncTest, TheSummarysHeartRateIsStoredAndNotWipedByASummaryWithout)
{
    // 1 March 2024 00:00 in Helsinki (UTC+2).
    const char *times = R"(, "startTimeInSeconds": 1709244000, "startTimeOffsetInSeconds": 7200)";
    // 1709244000 + 7200 = 1709251200, which read as UTC is midnight of 1 March, the calendarDate
    // of the summary. The temporary byte array lives until the end of this statement, so the
    // pointer taken from it is valid while summary() reads it.
    serve(QStringLiteral("a-dailies"),
          summary("s1",
                  "2024-03-01",
                  QByteArray(QByteArray(times)
                             + R"(, "timeOffsetHeartRateSamples": {"0": 58, "900": 61})")
                      .constData()));
    (void)sync({dailies("a-dailies")});

    const DateTime day = DateTime::local(2024, 3, 1);
    auto heartRate = heartRateOfDay(day);
    ASSERT_EQ(heartRate.size(), 2U);
    EXPECT_EQ(heartRate[0].value, 58);
    EXPECT_EQ(heartRate[1].value, 61);
    // The row keeps an empty object in this column; the two samples are found in the sample store
    // instead.
    EXPECT_EQ(rows().front().timeOffsetHeartRateSamples, QStringLiteral("{}"));

    // Heart rate can be absent in two ways: the key is left out, or it holds an empty object.
    // After either one the summary is stored again and the two samples of the first sync have to
    // remain.
    for (const char *without : {"", R"(, "timeOffsetHeartRateSamples": {})"}) {
        serve(QStringLiteral("a-dailies"),
              summary("s1", "2024-03-01", QByteArray(QByteArray(times) + without).constData()));
        const auto result = sync({dailies("a-dailies")});
        ASSERT_EQ(result.stored.size(), 1U);
        EXPECT_EQ(heartRateOfDay(day).size(), 2U) << without;
    }
}

} // namespace
} // namespace tavrolo::activity_sync
