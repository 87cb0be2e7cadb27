/*
 * Runs the Garmin sync against a scripted backend and checks what it requests, reports, logs,
 * shows to the user and returns. The fixture swaps the dailies and FIT import steps for recording
 * fakes, while the listing, the sleep and stress downloads and the deletes still reach the fake
 * server. A test scripts m_backend first, runs the sync, then compares the recorded statuses,
 * progress entries and requests. The last test drives the same sync through the record of running
 * syncs, to see it end when it is cancelled.
 */
#include "features/integrations/garmin/garmin_base_sync.h"

#include "common/navigation_context.h"
#include "features/integrations/garmin/garmin_files.h"
#include "features/integrations/running_syncs.h"
#include "features/integrations/sync_entry.h"
#include "garmin_sync_fixture.h"
#include "http/http_cancel_token.h"
#include "tests/features/integrations/restart_during_sync.h"

#include <QTimer>

namespace tavrolo::garmin_integration {
namespace {

using integrations::SyncDataType;
using integrations::SyncDataTypeProgress;
using integrations::SyncDataTypeStatus;
using integrations::SyncOutcome;
using integrations::SyncRange;
using testing::GarminBackendPreset;
using testing::ScriptedResponse;

/// Records the error snackbars.
class RecordingNavigation final : public common::NavigationContext
{
public:
    bool isMounted() const override { return true; }

    double logicalWidth() const override { return 1440; }

    QCoro::Task<void> showErrorSnackbar(QString title, QString message) override
    {
        // Title and message are joined without a separator, and the tests compare the joined text
        // as one string.
        errors.push_back(title + message);
        co_return;
    }

    QCoro::Task<void> showSuccessSnackbar(QString, QString) override { co_return; }

    QCoro::Task<void> showInfoSnackbar(QString, QString) override { co_return; }

    std::vector<QString> errors;
};

// The range ends on a fixed local date, so results do not depend on the day the tests run:
// rangeOfDays(1) goes from 1 to 2 May 2024.
SyncRange rangeOfDays(int days)
{
    const auto end = common::DateTime::local(2024, 5, 2);
    return {end.addCalendarDays(-days), end};
}

class GarminBaseSyncTest : public testing::GarminSyncTest
{
protected:
    GarminBaseSyncTest()
    {
        // Connected in the constructor, before a test body runs, so the first status of the first
        // sync is recorded too.
        QObject::connect(m_progress.get(),
                         &integrations::SyncLoadingController::changed,
                         m_progress.get(),
                         [this] {
                             const QString status =
                                 m_progress->syncStatus(QStringLiteral("garmin"));
                             // A status equal to the last recorded one is dropped, so repeated
                             // signals add nothing, yet a status that returns later is kept: A, A,
                             // B, A is recorded as A, B, A.
                             if (m_statuses.empty() || m_statuses.back() != status)
                                 m_statuses.push_back(status);
                         });
    }

    /// Fakes of the two injected legs: the dailies recorded, the FIT import storing all but
    /// the files named in m_unparsable.
    GarminSyncSteps fakeSteps()
    {
        GarminSyncSteps steps;
        steps.syncDailies = [this](std::vector<GarminTavroloFileInfo> files) -> QCoro::Task<void> {
            // Each call overwrites the list, so after two syncs only the files of the later call
            // are seen.
            m_dailies = files;
            co_return;
        };
        steps.syncFitFiles = [this](std::vector<GarminTavroloFileInfo> files)
            -> QCoro::Task<std::vector<GarminTavroloFileInfo>> {
            m_fitFiles = files;
            // The returned list decides what is deleted: the sync removes from the backend the
            // files named here and leaves the others for a later run.
            std::vector<GarminTavroloFileInfo> stored;
            for (const auto &file : files) {
                if (!m_unparsable.contains(file.fileName))
                    stored.push_back(file);
            }
            co_return stored;
        };
        return steps;
    }

    SyncOutcome sync(SyncRange range = rangeOfDays(1))
    {
        // The fakes are built anew for each run but write to the same members, so a test that
        // syncs twice must clear or slice what it compares.
        return testing::awaitTask(garminBaseSync(range, m_registry, fakeSteps()));
    }

    std::vector<SyncDataTypeProgress> progress() const
    {
        const auto all = m_progress->getAllSyncProgress();
        const auto found = all.find(QStringLiteral("garmin"));
        // Without a Garmin entry the result is empty rather than an error; a test that calls
        // back() on it relies on the sync having reported a step.
        return found == all.end() ? std::vector<SyncDataTypeProgress>{} : found->second;
    }

    // The server keeps its requests for the whole test, so after two syncs the lines of both are
    // here, oldest first.
    std::vector<QByteArray> requestLines() const
    {
        std::vector<QByteArray> lines;
        for (const auto &request : m_server.requests())
            lines.push_back(request.method + ' ' + request.target);
        return lines;
    }

    std::vector<QString> m_statuses;
    std::vector<GarminTavroloFileInfo> m_dailies;
    std::vector<GarminTavroloFileInfo> m_fitFiles;
    // Has to be filled before the sync starts; while it is empty, the fake import stores each FIT
    // file it is given.
    QStringList m_unparsable;
};

TEST(GarminFileTypeTest, TheFirstMatchingWordOfTheNameDecides)
{
    // The order in which words are tried decides, not their place in the name: x-hrv-dailies.json
    // is Dailies although hrv comes first. The match is case-sensitive, so Sleep with a capital is
    // Unknown, and the .fit ending alone is not enough, as activity.fit shows.
    const std::vector<std::pair<const char *, GarminFileType>> cases{
        {"abc-activity-details-file.fit", GarminFileType::ActivityDetails},
        {"user-1709287200-file.fit", GarminFileType::ActivityFit},
        {"x-activity-summary-sleep.json", GarminFileType::ActivitySummary},
        {"2024-05-01-sleep-stress.json", GarminFileType::Sleep},
        {"2024-05-01-stress.json", GarminFileType::Stress},
        {"2024-05-01-epochs-dailies.json", GarminFileType::Epochs},
        {"x-hrv-dailies.json", GarminFileType::Dailies},
        {"2024-05-01-hrv.json", GarminFileType::Hrv},
        {"2024-05-01-Sleep.json", GarminFileType::Unknown},
        {"activity.fit", GarminFileType::Unknown},
    };
    for (const auto &[name, type] : cases)
        EXPECT_EQ(getGarminFileType(QString::fromLatin1(name)), type) << name;
}

TEST_F(GarminBaseSyncTest, AnEmptyListingReportsEveryStepAndSucceedsWithOneRequest)
{
    const SyncOutcome outcome = sync();

    EXPECT_FALSE(outcome.failed);
    EXPECT_TRUE(outcome.message.isEmpty());
    // Only the two overall statuses appear here; the texts of the sleep, stress and activity steps
    // are kept in the progress entries checked next.
    EXPECT_EQ(m_statuses,
              (std::vector<QString>{QStringLiteral("Fetching file list..."),
                                    QStringLiteral("No new FIT files to process")}));
    // The three steps are reported even with nothing to do, each with a count of 0 and no total.
    // There is no training entry, since no FIT file was listed.
    EXPECT_EQ(progress(),
              (std::vector<SyncDataTypeProgress>{
                  {SyncDataType::sleep, 0, {}, {}, QStringLiteral("Syncing sleep data...")},
                  {SyncDataType::stress, 0, {}, {}, QStringLiteral("Syncing stress data...")},
                  {SyncDataType::activity, 0, {}, {}, QStringLiteral("Syncing activity data...")},
              }));
    EXPECT_EQ(requestLines(), (std::vector<QByteArray>{"GET /api/garmin/data"}));
}

TEST_F(GarminBaseSyncTest, TheRangeChangesNoRequest)
{
    // One stress file is listed so that the comparison covers more than the listing request. It
    // has to be requested again by the second run although the first has already handled it.
    m_backend.serveJson(QStringLiteral("2024-05-01-stress.json"),
                        R"({"summaryId": "s1", "calendarDate": "2024-05-01",
                            "startTimeInSeconds": 1714510800, "startTimeOffsetInSeconds": 10800})");
    (void)sync(rangeOfDays(1));
    const auto oneDay = requestLines();
    (void)sync(rangeOfDays(365));
    const auto requests = requestLines();
    // Checked with ASSERT because the iterator arithmetic below needs a list at least as long as
    // the first run's; the second run's requests are the tail after oneDay.size() entries.
    ASSERT_EQ(requests.size(), 2 * oneDay.size());
    EXPECT_EQ(std::vector(requests.begin() + static_cast<long>(oneDay.size()), requests.end()),
              oneDay);
}

TEST_F(GarminBaseSyncTest, EachKindGoesToItsLegAndUnsafeOrUnusedNamesAreNeverFetched)
{
    // One file for each route: a name with both sleep and stress, a dailies file that also says
    // hrv, an activity details file that no leg takes, a name that climbs out of its directory,
    // and a FIT file.
    m_backend.serveJson(QStringLiteral("2024-05-01-sleep-stress.json"), R"({})");
    m_backend.serveJson(QStringLiteral("x-hrv-dailies.json"), R"({})");
    m_backend.serveJson(QStringLiteral("abc-activity-details-file.fit"), R"({})");
    m_backend.serveJson(QStringLiteral("../me-sleep.json"), R"({})");
    m_backend.serveBytes(QStringLiteral("u-1-file.fit"), "FIT");

    const SyncOutcome outcome = sync();

    // The dailies and FIT files are missing from the downloads because their legs are fakes, which
    // only record the names handed to them.
    EXPECT_FALSE(outcome.failed);
    // The combined file is fetched once as a night and once as a stress day.
    EXPECT_EQ(m_backend.downloaded(),
              (std::vector<QString>{QStringLiteral("2024-05-01-sleep-stress.json"),
                                    QStringLiteral("2024-05-01-sleep-stress.json")}));
    ASSERT_EQ(m_dailies.size(), 1U);
    EXPECT_EQ(m_dailies[0].fileName, QStringLiteral("x-hrv-dailies.json"));
    ASSERT_EQ(m_fitFiles.size(), 1U);
    EXPECT_EQ(m_fitFiles[0].fileName, QStringLiteral("u-1-file.fit"));
    // Only the tail of the name is searched for, so the check holds however the leading dots and
    // slash would be written in a request target.
    for (const auto &request : m_server.requests())
        EXPECT_FALSE(request.target.contains("me-sleep")) << request.target.constData();
}

TEST_F(GarminBaseSyncTest, AListedNameBreakingTheNameRuleIsLeftOutWithAWarning)
{
    m_backend.serveJson(QStringLiteral("../me-sleep.json"), R"({})");
    // A tab inside the name breaks the rule just as the parent directory step above does.
    m_backend.serveJson(QStringLiteral("a\tb-stress.json"), R"({})");
    m_backend.serveJson(QStringLiteral("2024-05-01-sleep.json"), R"({})");

    const auto files = testing::awaitTask(listGarminFiles(m_registry));

    ASSERT_EQ(files.size(), 1U);
    EXPECT_EQ(files[0].fileName, QStringLiteral("2024-05-01-sleep.json"));
    // Both skipped names give the same text, which does not contain the name, so the warning is
    // counted instead of looked up per file.
    EXPECT_EQ(
        m_log.messages(logging::LogLevel::Warning)
            .count(QStringLiteral("Skipped a Garmin file whose name is not a plain file name")),
        2);
}

TEST_F(GarminBaseSyncTest, AFailedListingIsShownAndTheRunSucceedsWithoutFiles)
{
    const auto navigation = std::make_shared<RecordingNavigation>();
    // Registered before the first sync, because the sync finds the place to show its errors
    // through the registry.
    m_registry.put<common::NavigationContext>(navigation);
    const QString tryLater =
        QStringLiteral("Failed to list Garmin data files, please try again later");

    // The first two answers have status 200 but one entry lacks lastModified and the other has one
    // that is no date; a single bad entry fails the whole listing. In the last case the error code
    // selects a more helpful snackbar than the general one.
    const struct
    {
        ScriptedResponse listing;
        // Without a value the case expects no error in the log at all, though the snackbar still
        // appears.
        std::optional<QString> log;
        QString snackbar;
    } cases[] = {
        {ScriptedResponse::json(200, R"({"data": [{"filename": "a-file.fit"}]})"),
         QStringLiteral("Failed to list Garmin files"),
         tryLater},
        {ScriptedResponse::json(
             200, R"({"data": [{"filename": "a-file.fit", "lastModified": "yesterday"}]})"),
         QStringLiteral("Failed to list Garmin files"),
         tryLater},
        // An answer the client accepts but that is no listing.
        {GarminBackendPreset::error(403, "forbidden", "No"), std::nullopt, tryLater},
        // One the client refuses carries the backend's error.
        {GarminBackendPreset::error(503, "integrationNotActive", "Garmin is not connected"),
         QStringLiteral(R"(Failed to list Garmin files: {"errorCode":"integrationNotActive",)"
                        R"("message":"Garmin is not connected","details":{},"httpStatus":503})"),
         QStringLiteral("Please connect your Garmin account first")},
    };

    for (const auto &c : cases) {
        m_backend.setListingResponse(c.listing);
        m_statuses.clear();
        navigation->errors.clear();
        // The log is not cleared between cases, so its length is noted here and only the errors
        // added by this run are compared below.
        const int errorsBefore = static_cast<int>(m_log.messages(logging::LogLevel::Error).size());
        const SyncOutcome outcome = sync();
        EXPECT_FALSE(outcome.failed);
        EXPECT_EQ(m_statuses.back(), QStringLiteral("No new FIT files to process"));
        EXPECT_EQ(navigation->errors, std::vector<QString>{c.snackbar});
        const QStringList errors = m_log.messages(logging::LogLevel::Error).mid(errorsBefore);
        EXPECT_EQ(errors, c.log ? QStringList{*c.log} : QStringList{})
            << errors.join(u'|').toStdString();
        EXPECT_TRUE(m_fitFiles.empty());
    }
}

TEST_F(GarminBaseSyncTest, OnlyTheStoredFitFilesAreDeletedAndANoContentAnswerCounts)
{
    for (const char *name : {"u-1-file.fit", "u-2-file.fit", "u-3-file.fit"})
        m_backend.serveBytes(QString::fromLatin1(name), "FIT");
    // u-2 reaches the import but is left out of its result, so it must survive the clean-up
    // between two files that are deleted.
    m_unparsable = {QStringLiteral("u-2-file.fit")};
    m_backend.setDeleteStatus(204);

    const SyncOutcome outcome = sync();

    EXPECT_FALSE(outcome.failed) << outcome.details.value_or(QString()).toStdString();
    EXPECT_EQ(
        m_backend.deleted(),
        (std::vector<QString>{QStringLiteral("u-1-file.fit"), QStringLiteral("u-3-file.fit")}));
    // Two of three files were stored, and the step still counts as completed: a file that cannot
    // be parsed lowers the count without failing the run.
    EXPECT_EQ(
        progress().back(),
        (SyncDataTypeProgress{SyncDataType::training, 2, 3, SyncDataTypeStatus::completed, {}}));
    EXPECT_NE(std::find(m_statuses.begin(),
                        m_statuses.end(),
                        QStringLiteral("Cleaning up processed files...")),
              m_statuses.end());
    // The unparsable file is what the next sync finds.
    const auto left = testing::awaitTask(listGarminFiles(m_registry));
    ASSERT_EQ(left.size(), 1U);
    EXPECT_EQ(left[0].fileName, QStringLiteral("u-2-file.fit"));
}

TEST_F(GarminBaseSyncTest, AFailedDeleteFailsTheRunAndLeavesTheLaterFiles)
{
    for (const char *name : {"u-1-file.fit", "u-2-file.fit"})
        m_backend.serveBytes(QString::fromLatin1(name), "FIT");
    // Unlike 204 above, this status makes the sync give up at the first delete.
    m_backend.setDeleteStatus(422);

    const SyncOutcome outcome = sync();

    const QString error =
        QStringLiteral("Failed to delete file, status code: 422, message: Unprocessable Entity");
    EXPECT_TRUE(outcome.failed);
    EXPECT_EQ(outcome.message, QStringLiteral("Garmin sync failed"));
    // The message stays general while the details carry the exact reason; the same reason returns
    // in the progress entry below behind a prefix.
    EXPECT_EQ(outcome.details, error);
    EXPECT_FALSE(outcome.notConnected);
    EXPECT_TRUE(outcome.canRetry);
    // The backend lists u-1 although it refused the delete, so this is a record of the attempts.
    // The absence of u-2 shows that files are deleted one after another and the first failure ends
    // the loop.
    EXPECT_EQ(m_backend.deleted(), (std::vector<QString>{QStringLiteral("u-1-file.fit")}));
    EXPECT_EQ(progress().back(),
              (SyncDataTypeProgress{SyncDataType::training,
                                    0,
                                    std::nullopt,
                                    SyncDataTypeStatus::failed,
                                    QStringLiteral("Sync failed: ") + error}));
    EXPECT_TRUE(logged(logging::LogLevel::Error, QStringLiteral("Garmin sync failed")));
}

// A restart cancels the run through the record of running syncs and waits for its end, here
// with the listing never answered.
TEST_F(GarminBaseSyncTest, CancellingARunOnAStalledAnswerEndsItBeforeTheWaitCompletes)
{
    ScriptedResponse stalled;
    // The server takes the request but never answers, so only the cancel token can end the
    // listing.
    stalled.hang = true;
    m_backend.setListingResponse(stalled);
    const auto running = integrations::RunningSyncs::create();
    m_registry.put(running);

    auto startSync = [&]() -> QCoro::Task<SyncOutcome> {
        // The run lives in this coroutine's frame until the sync has returned, so the record
        // counts it as running for that whole time, and its token is the one a restart cancels.
        const auto run = running->begin();
        auto sync = garminBaseSync(rangeOfDays(1), m_registry, fakeSteps(), run->token());
        co_return co_await std::move(sync);
    };
    // Waiting for one request makes sure the listing is already under way when the restart cancels
    // it; an earlier cancel would test a sync that had not reached the server.
    const integrations::testing::RestartDuringSync seen = integrations::testing::restartDuringSync(
        running, startSync, [this] { return m_server.waitForRequests(1); });
    // A fatal failure inside the helper only leaves the helper, so the macro is needed to stop
    // this test as well.
    ASSERT_NO_FATAL_FAILURE(integrations::testing::expectTheRestartFailedTheSync(seen, *running));
    // A cancelled listing is a failed listing: the run goes on to its end and stops there.
    EXPECT_TRUE(m_fitFiles.empty());
    EXPECT_TRUE(m_dailies.empty());
}

} // namespace
} // namespace tavrolo::garmin_integration
