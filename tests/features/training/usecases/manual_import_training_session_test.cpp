/*
 * Runs the manual import from the file picker to the database, with a fake picker, recorded
 * notices and a save call that can be swapped. `importFiles` queues the picker's answer, builds
 * the services and waits for the import; the tests then read the notices, the stored rows and the
 * sessions opened through a notice's action. Files come from recorded fixtures or are built
 * message by message. Covered are cancelling, repeated imports, files without an activity, damaged
 * files, failing saves, and the difference between FIT and TCX in replacing a stored session.
 */
#include "features/training/usecases/manual_import_training_session.h"

#include "data/database/devices_table.h"
#include "data/database/tavrolo_database.h"
#include "data/database/training_sessions_table.h"
#include "data/samplestore/duckdb_service.h"
#include "features/training/data/session_samples_store.h"
#include "features/training/data/sessions_awaiting_samples.h"
#include "features/training/model/training_session.h"
#include "features/training/usecases/training_session_metric_steps.h"
#include "runtime/service_registry.h"
#include "runtime/worker_pool.h"
#include "support/await_task.h"
#include "support/fake_file_picker.h"
#include "support/file_io.h"
#include "support/fixtures.h"
#include "support/log_capture.h"
#include "support/temp_app_folder.h"
#include "tests/features/training/fit_parser/built_activity.h"
#include "tests/features/training/fit_parser/real_world_files.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace tavrolo::training {
namespace {

using tavrolo::testing::awaitTask;

const QString fenixRun = QStringLiteral("python-fitparse/garmin-fenix-5-run.fit");
const QString multisport = QStringLiteral("python-fitparse/activity-large-fenxi2-multisport.fit");
const QString monitoring = QStringLiteral("python-fitparse/MonitoringFile.fit");
const QString workout = QStringLiteral("python-fitparse/WorkoutIndividualSteps.fit");
const QString garminTcx = QStringLiteral("python-tcxparser/sup_activity_1.tcx");

// Keeps the notices in the order shown, so the tests can check their texts and later trigger their
// actions.
class RecordingNotices final : public ImportNotices
{
public:
    void show(ImportNotice notice) override { shown.push_back(std::move(notice)); }

    // The texts alone, for comparing a whole import's sequence in one expectation.
    [[nodiscard]] std::vector<QString> messages() const
    {
        std::vector<QString> texts;
        for (const ImportNotice &notice : shown)
            texts.push_back(notice.message);
        return texts;
    }

    std::vector<ImportNotice> shown;
};

// Separates content from name: the bytes come from the fixture `relative`, while the import sees
// the name `asName`. The same recording can so appear under several names or extensions.
platform::PickedFile recorded(const QString &relative, const QString &asName)
{
    return {QStringLiteral("/picked/") + asName,
            tavrolo::testing::readFileBytes(tavrolo::testing::fixturePath(relative))};
}

platform::PickedFile built(const fit_parser::testing::BuiltActivity &file, const QString &name)
{
    const fit::Bytes bytes = file.bytes();
    // QByteArray copies the bytes here, so the result does not depend on the local `bytes`.
    return {QStringLiteral("/picked/") + name,
            QByteArray(reinterpret_cast<const char *>(bytes.data()),
                       static_cast<qsizetype>(bytes.size()))};
}

// In milliseconds: the ride below adds 1800000 for its 30 minutes.
constexpr std::int64_t builtStart = 1714557600000;

// A course: a session message, but not an activity file.
platform::PickedFile courseFile()
{
    fit_parser::testing::BuiltActivity file;
    // Field 0 of the file_id message is what sets the built files apart: 6 here, 4 in the ride
    // below, and absent in the untyped file.
    file.add(
        fit_parser::testing::kFileIdMessage,
        {{0, std::int64_t{6}}, {1, std::int64_t{1}}, {2, std::int64_t{3906}}, {4, builtStart}});
    file.add(fit_parser::testing::kSessionMessage,
             {{2, builtStart}, {5, std::int64_t{1}}, {7, 60.0}});
    return built(file, QStringLiteral("course.fit"));
}

// A file_id alone, without a file type.
platform::PickedFile untypedFileIdOnly()
{
    fit_parser::testing::BuiltActivity file;
    // Field 0 is missing and no session, lap or record follows.
    file.add(fit_parser::testing::kFileIdMessage, {{1, std::int64_t{255}}, {4, builtStart}});
    return built(file, QStringLiteral("empty-device.fit"));
}

// A 30-minute ride with one record whose clock jumped a century ahead.
platform::PickedFile rideWithStrayRecord()
{
    using fit_parser::testing::kRecordMessage;
    fit_parser::testing::BuiltActivity file;
    file.add(
        fit_parser::testing::kFileIdMessage,
        {{0, std::int64_t{4}}, {1, std::int64_t{1}}, {2, std::int64_t{3906}}, {4, builtStart}});
    // Both ends are included: one record each 10 s gives 1800000 / 10000 + 1 = 181 records.
    for (std::int64_t at = builtStart; at <= builtStart + 1800000; at += 10000) {
        file.add(kRecordMessage, {{253, at}, {3, std::int64_t{140}}});
    }
    // 36525 days are 100 years. The LL suffix is needed because the product, about 3.2e12 ms, does
    // not fit in a 32-bit int.
    file.add(kRecordMessage, {{253, builtStart + 36525LL * 86400000}, {3, std::int64_t{150}}});
    // Lap and session both state 1800 s from the start, so the stray record lies far outside the
    // times the file itself gives.
    file.add(fit_parser::testing::kLapMessage, {{2, builtStart}, {7, 1800.0}});
    file.add(fit_parser::testing::kSessionMessage,
             {{2, builtStart}, {5, std::int64_t{2}}, {7, 1800.0}});
    return built(file, QStringLiteral("stray.fit"));
}

// A coroutine that takes the use case by value: its frame holds a shared owner until the save has
// finished, even if the caller drops its own.
QCoro::Task<SaveTrainingSessionUseCase::Outcome>
saveWith(std::shared_ptr<SaveTrainingSessionUseCase> useCase, SaveTrainingSessionParams params)
{
    co_return co_await useCase->call(std::move(params));
}

// Reports the failure as a returned value, the counterpart to `throwingSave`, which raises an
// exception. The import has to turn both into a notice.
QCoro::Task<SaveTrainingSessionUseCase::Outcome> failingSave(SaveTrainingSessionParams)
{
    co_return common::Failure<SaveTrainingSessionFailure>{SaveTrainingSessionDatabaseError{
        std::make_exception_ptr(std::runtime_error("database is locked"))}};
}

QCoro::Task<SaveTrainingSessionUseCase::Outcome> throwingSave(SaveTrainingSessionParams)
{
    // The unreachable `co_return` below makes this function a coroutine. Without it the exception
    // would leave the call itself instead of being held in the task and rethrown at the await.
    throw std::runtime_error("disk I/O error");
    co_return common::noValueSuccess;
}

const QString importing = QStringLiteral("Importing your session");
const QString imported = QStringLiteral("Session imported successfully");

// Each test gets a fresh folder, database and list of notices, so counts of rows and notices start
// at zero.
class ManualImportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registerTrainingSessionMetricSteps(m_registry);
        m_useCase = std::make_shared<SaveTrainingSessionUseCase>(m_database, m_registry);
    }

    // Builds the services around the fixture's shared fakes. Without an argument, files are saved
    // by the real use case; a test can pass its own call to count, inspect or fail the saves.
    ManualImportServices services(SaveSessionCall save = {})
    {
        if (!save)
            save = std::bind_front(&saveWith, m_useCase);
        // `isStoredWhole` and `samplesMissing` are not set here; the test of repeated imports adds
        // them itself.
        return {
            .picker = m_picker,
            .notices = m_notices,
            .openSessionDetails =
                [opened = m_opened](const TrainingSession &session) { opened->push_back(session); },
            .save = std::move(save),
            .workers = m_workers};
    }

    void importFiles(std::vector<platform::PickedFile> files, SaveSessionCall save = {})
    {
        // `openFiles` is a queue of answers, one used up by each import, so an answer must be
        // added before the import starts.
        m_picker->openFiles.emplace(std::move(files));
        awaitTask(manualImportTrainingSession(services(std::move(save))));
    }

    std::vector<database::TrainingSessionEntity> storedSessions()
    {
        // An empty query has no filter and so returns each stored session.
        return awaitTask(m_database.select(database::TrainingSessionsTable{}, database::Query{}));
    }

    // Declared before the database, so it is created first and removed after the database is
    // destroyed.
    tavrolo::testing::TempAppFolder m_folder;
    database::TavroloDatabase m_database;
    runtime::ServiceRegistry m_registry;
    std::shared_ptr<SaveTrainingSessionUseCase> m_useCase;
    std::shared_ptr<tavrolo::testing::FakeFilePicker> m_picker =
        std::make_shared<tavrolo::testing::FakeFilePicker>();
    std::shared_ptr<RecordingNotices> m_notices = std::make_shared<RecordingNotices>();
    // Shared with the callback in `services`, which holds its own reference: a notice's action can
    // still record a session after the import has returned.
    std::shared_ptr<std::vector<TrainingSession>> m_opened =
        std::make_shared<std::vector<TrainingSession>>();
    std::shared_ptr<runtime::WorkerPool> m_workers = std::make_shared<runtime::WorkerPool>();
};

TEST_F(ManualImportTest, CancellingThePickerShowsAndStoresNothing)
{
    // The picker can answer with no list at all or with an empty one; both count as cancelling and
    // must not even show the opening notice.
    const std::vector<std::optional<std::vector<platform::PickedFile>>> cancels{
        std::nullopt, std::vector<platform::PickedFile>{}};
    for (const auto &answer : cancels) {
        m_picker->openFiles.emplace(answer);
        awaitTask(manualImportTrainingSession(services()));
    }
    EXPECT_TRUE(m_notices->shown.empty());
    EXPECT_TRUE(storedSessions().empty());
    // Two requests prove that the picker was really asked both times, so the silence above comes
    // from its answers.
    ASSERT_EQ(m_picker->requests.size(), 2U);
    EXPECT_EQ(m_picker->requests.front().title, "Import .fit or .tcx training file");
    EXPECT_EQ(m_picker->requests.front().extensions, QStringList({"tcx", "fit"}));
}

TEST_F(ManualImportTest, FitFileIsStoredAndViewSessionOpensItAsParsed)
{
    TAVROLO_REQUIRE_FIXTURE(fenixRun);
    // Devices write the extension in capitals.
    for (const QString &name : {QStringLiteral("ride.fit"), QStringLiteral("RIDE.FIT")}) {
        SCOPED_TRACE(name.toStdString());
        // Notices and opened sessions are cleared for each name, but the database is not: the
        // second pass has to meet the session stored by the first.
        m_notices->shown.clear();
        m_opened->clear();
        importFiles({recorded(fenixRun, name)});
        ASSERT_EQ(m_notices->messages(), std::vector<QString>({importing, imported}));
        EXPECT_EQ(m_notices->shown[0].kind, ImportNoticeKind::Info);
        const ImportNotice &success = m_notices->shown[1];
        EXPECT_EQ(success.kind, ImportNoticeKind::Success);
        EXPECT_EQ(success.actionLabel, "View Session");
        // Importing alone must not open the session; that happens when the notice's action runs.
        ASSERT_TRUE(m_opened->empty());
        success.onAction();
        ASSERT_EQ(m_opened->size(), 1U);
        const auto sessions = storedSessions();
        // The second import replaces the first: one session.
        ASSERT_EQ(sessions.size(), 1U);
        // The id handed to the details page is that of the stored row, so the page can find the
        // session.
        EXPECT_EQ(m_opened->front().id(), sessions.front().id);
    }
}

TEST_F(ManualImportTest, MultisportSessionOpensUnderItsType)
{
    TAVROLO_REQUIRE_FIXTURE(multisport);
    importFiles({recorded(multisport, QStringLiteral("multi.fit"))});
    ASSERT_EQ(m_notices->messages(), std::vector<QString>({importing, imported}));
    // Notice 0 announces the import, notice 1 reports success and carries the action.
    m_notices->shown[1].onAction();
    ASSERT_EQ(m_opened->size(), 1U);
    EXPECT_EQ(m_opened->front().type(), "multisport");
}

// Every picked activity file ends in a notice: one that holds no activity or nothing at all
// says so; what the picker could not have offered is passed over.
TEST_F(ManualImportTest, FilesWithoutAnActivityEachSaySoAndStoreNothing)
{
    TAVROLO_REQUIRE_FIXTURE(monitoring);
    TAVROLO_REQUIRE_FIXTURE(workout);
    TAVROLO_REQUIRE_FIXTURE(fenixRun);
    // Eight files, five notices. The two run recordings named `ride.gpx` and `ride`, and the one
    // without a name, are skipped although their bytes are a valid activity: the extension
    // decides.
    importFiles(
        {recorded(monitoring, QStringLiteral("monitor.fit")),
         courseFile(),
         untypedFileIdOnly(),
         recorded(workout, QStringLiteral("intervals.fit")),
         recorded(fenixRun, QStringLiteral("ride.gpx")),
         recorded(fenixRun, QStringLiteral("ride")),
         {QString(), tavrolo::testing::readFileBytes(tavrolo::testing::fixturePath(fenixRun))},
         {QStringLiteral("/picked/empty.fit"), QByteArray()}});
    const QString none = QString::fromLatin1(noActivityNotice);
    // One opening notice serves the whole selection, and the results follow in the order of the
    // files.
    EXPECT_EQ(m_notices->messages(),
              std::vector<QString>({importing,
                                    none + " (monitor.fit)",
                                    none + " (course.fit)",
                                    none + " (empty-device.fit)",
                                    none + " (intervals.fit)",
                                    QString::fromLatin1(emptyFileNotice) + " (empty.fit)"}));
    // Starts at 1 to pass over the opening notice. A file without an activity is reported as
    // information, not as an error.
    for (std::size_t i = 1; i < m_notices->shown.size(); ++i)
        EXPECT_EQ(m_notices->shown[i].kind, ImportNoticeKind::Info);
    EXPECT_TRUE(storedSessions().empty());
}

// A file stored whole already is not stored again and says so, with the way to its page.
TEST_F(ManualImportTest, ASessionStoredWholeAlreadySaysItIsAlreadyImported)
{
    TAVROLO_REQUIRE_FIXTURE(fenixRun);
    // The samples are kept in this store, apart from the session rows, and a session counts as
    // whole only if both are present.
    const auto store = std::make_shared<samplestore::DuckDBService>();
    awaitTask(store->initialize());
    m_registry.put<samplestore::AbstractDuckDbService>(store);
    // Three answers for the three imports below, with the same bytes under different names, so a
    // repeated session cannot be recognised by its file name.
    for (const char *name : {"ride.fit", "again.fit", "third.fit"})
        m_picker->openFiles.emplace(std::vector{recorded(fenixRun, QString::fromLatin1(name))});
    int saves = 0;
    // Counts through a reference, so the total stays right when the lambda is copied into the
    // services.
    const auto counted = [&saves, this](SaveTrainingSessionParams params) {
        ++saves;
        return saveWith(m_useCase, std::move(params));
    };
    ManualImportServices withCheck = services(counted);
    // The check wants a shared pointer, but the database is a plain member. The aliasing
    // constructor with an empty owner yields a pointer that never deletes it, so the check must
    // not be used after the fixture is gone.
    withCheck.isStoredWhole = storedWholeCheck(
        std::shared_ptr<database::TavroloDatabase>(std::shared_ptr<void>(), &m_database),
        m_registry);
    awaitTask(manualImportTrainingSession(withCheck));
    awaitTask(manualImportTrainingSession(withCheck));
    EXPECT_EQ(m_notices->messages(),
              std::vector<QString>(
                  {importing, imported, importing, QString::fromLatin1(alreadyImportedNotice)}));
    // Still one save after two imports: the second was stopped by the check before saving.
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(storedSessions().size(), 1U);
    // A reference into the vector of notices. Use it before the next import, which adds notices
    // and may move the vector's contents.
    const ImportNotice &again = m_notices->shown.back();
    EXPECT_EQ(again.actionLabel, "View Session");
    again.onAction();
    ASSERT_EQ(m_opened->size(), 1U);
    EXPECT_EQ(m_opened->front().id(), storedSessions().front().id);

    // Rows without their samples are not whole: that file is saved again.
    // A session the last start found without its samples says that the import completed it.
    const QString id = storedSessions().front().id;
    // Removes the samples but leaves the session row, so the stored session is no longer whole.
    awaitTask(deleteTrainingSessionSamples(store, id));
    // Lists the session as lacking samples. With `samplesMissing` set below, the import can tell
    // completing a session from importing a new one.
    m_registry.put(std::make_shared<SessionsMissingSamples>(std::vector<QString>{id}));
    withCheck.samplesMissing = [this](const QString &sessionId) {
        return sessionSamplesMissing(m_registry, sessionId);
    };
    awaitTask(manualImportTrainingSession(withCheck));
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(m_notices->shown.back().message, QString::fromLatin1(completedNotice));
    // The completed session must also leave the list, or a later import would report it as
    // completed again.
    EXPECT_FALSE(sessionSamplesMissing(m_registry, id));
    // Closed here because this test opened the store itself; the fixture has no TearDown that
    // would do it.
    awaitTask(store->close());
}

// A head unit's lap without times, a file without a file type, and a ride whose records left
// out are logged under the file's name.
TEST_F(ManualImportTest, RecordingsOfOtherDevicesImportAndTheirWarningsNameTheFile)
{
    tavrolo::testing::LogCapture log;
    ::testing::internal::CaptureStdout();
    importFiles(
        {built(fit_parser::testing::lapWithoutTimesFile(), QStringLiteral("four-weeks.fit")),
         built(fit_parser::testing::withoutFileTypeFile(), QStringLiteral("short.fit")),
         rideWithStrayRecord()});
    // Ends the capture before the first expectation, so that messages of failed checks reach the
    // console.
    const std::string output = ::testing::internal::GetCapturedStdout();

    EXPECT_EQ(
        m_notices->messages(),
        std::vector<QString>({importing,
                              imported,
                              imported,
                              imported + ". Left out 1 records stamped far outside the session"}));
    EXPECT_EQ(storedSessions().size(), 3U);
    // The complete list is compared, so the two other files must not log any warning.
    EXPECT_EQ(log.messages(logging::LogLevel::Warning),
              QStringList{QStringLiteral("Manual import of stray.fit: Left out 1 records stamped "
                                         "far outside the session")});
    // The warning belongs in the log and the notice; it must not be printed to standard output as
    // well.
    EXPECT_EQ(output.find("Left out"), std::string::npos) << output;
}

TEST_F(ManualImportTest, TruncatedFileIsNamedInAnErrorAndTheNextFileStillImports)
{
    TAVROLO_REQUIRE_FIXTURE(fenixRun);
    platform::PickedFile truncated = recorded(fenixRun, QStringLiteral("cut.fit"));
    // Cut inside its first message: nothing whole to import (a file cut after whole records
    // keeps them).
    truncated.bytes.truncate(20);
    tavrolo::testing::LogCapture log;
    // The damaged file comes first, so the success notice for the second shows that the import
    // went on after the error.
    importFiles({truncated, recorded(fenixRun, QStringLiteral("ride.fit"))});
    const auto &shown = m_notices->shown;
    ASSERT_EQ(shown.size(), 3U);
    EXPECT_EQ(shown[0].message, importing);
    EXPECT_EQ(shown[1].kind, ImportNoticeKind::Error);
    // The user reads what happened; the decoder's words are in the log and the details.
    EXPECT_EQ(shown[1].message, QString::fromLatin1(damagedFileNotice) + " (cut.fit)");
    EXPECT_FALSE(shown[1].details.isEmpty());
    EXPECT_EQ(shown[2].message, imported);
    const QString errors = log.messages(logging::LogLevel::Error).join(u' ');
    EXPECT_TRUE(errors.contains(u"cut.fit"));
    // The details shown to the user must be found in the log too, so that a reported error can be
    // looked up there.
    EXPECT_TRUE(log.errors().contains(shown[1].details)) << log.errors().toStdString();
    EXPECT_EQ(storedSessions().size(), 1U);
}

// With no good file in the selection, the error is the last notice: no success message may follow
// it.
TEST_F(ManualImportTest, TruncatedFileAloneStoresNothing)
{
    TAVROLO_REQUIRE_FIXTURE(fenixRun);
    platform::PickedFile truncated = recorded(fenixRun, QStringLiteral("cut.fit"));
    // Cut inside its first message: nothing whole to import (a file cut after whole records
    // keeps them).
    truncated.bytes.truncate(20);
    importFiles({truncated});
    ASSERT_EQ(m_notices->shown.size(), 2U);
    EXPECT_EQ(m_notices->shown.back().kind, ImportNoticeKind::Error);
    EXPECT_TRUE(storedSessions().empty());
}

TEST_F(ManualImportTest, FailedOrThrowingSaveIsNamedAndLaterFilesStillRun)
{
    TAVROLO_REQUIRE_FIXTURE(fenixRun);
    // Each replacement fails with its own text, which must reappear in the notice whether it was
    // returned or thrown.
    const std::vector<std::pair<SaveSessionCall, QString>> saves{
        {&failingSave, QStringLiteral("database is locked")},
        {&throwingSave, QStringLiteral("disk I/O error")}};
    for (const auto &[save, reason] : saves) {
        SCOPED_TRACE(reason.toStdString());
        m_notices->shown.clear();
        // Two files per pass: the second notice shows that the first failure did not end the
        // import.
        importFiles({recorded(fenixRun, QStringLiteral("ride.fit")),
                     recorded(fenixRun, QStringLiteral("again.fit"))},
                    save);
        EXPECT_EQ(m_notices->messages(),
                  std::vector<QString>({importing,
                                        "Could not import ride.fit: " + reason,
                                        "Could not import again.fit: " + reason}));
        EXPECT_EQ(m_notices->shown.back().kind, ImportNoticeKind::Error);
    }
    // Neither replacement reaches the real use case, so no row can come from the save call.
    EXPECT_TRUE(storedSessions().empty());
}

TEST_F(ManualImportTest, TcxIsSavedWithoutReplacingAndKeepsItsUtf8DeviceName)
{
    TAVROLO_REQUIRE_FIXTURE(garminTcx);
    // The capital extension also checks that TCX files are recognised regardless of case.
    platform::PickedFile file = recorded(garminTcx, QStringLiteral("paddle.TCX"));
    // Makes sure the device name is in the file as UTF-8; otherwise the replacement below would
    // change nothing and the test would lose its point.
    ASSERT_TRUE(file.bytes.contains("v\xc3\xad"
                                    "voactive HR"));
    // The new name has a letter that takes two bytes in UTF-8. Read as Latin-1 it would become two
    // characters, and the stored product name would differ.
    file.bytes.replace("v\xc3\xad"
                       "voactive HR",
                       QStringLiteral("fēnix 7").toUtf8());
    std::vector<bool> overrides;
    // Notes the replace flag, then passes the parameters on to the real save, so the device row
    // checked below does get written.
    auto save = [&overrides, this](SaveTrainingSessionParams params) {
        overrides.push_back(params.shouldOverride);
        return saveWith(m_useCase, std::move(params));
    };
    importFiles({file}, save);
    EXPECT_EQ(m_notices->messages(), std::vector<QString>({importing, imported}));
    // One entry, false: the file was saved once, and a TCX import does not ask to replace a stored
    // session.
    EXPECT_EQ(overrides, std::vector<bool>({false}));
    const auto devices = awaitTask(m_database.select(database::DevicesTable{}, database::Query{}));
    ASSERT_EQ(devices.size(), 1U);
    EXPECT_EQ(devices.front().product, QStringLiteral("fēnix 7"));
}

TEST_F(ManualImportTest, FitIsSavedWithReplacement)
{
    TAVROLO_REQUIRE_FIXTURE(fenixRun);
    std::vector<bool> overrides;
    auto save = [&overrides, this](SaveTrainingSessionParams params) {
        overrides.push_back(params.shouldOverride);
        return saveWith(m_useCase, std::move(params));
    };
    importFiles({recorded(fenixRun, QStringLiteral("ride.fit"))}, save);
    // FIT asks for replacement, the opposite of TCX; this is what lets the second import in the
    // test of `RIDE.FIT` take the place of the first.
    EXPECT_EQ(overrides, std::vector<bool>({true}));
}

} // namespace
} // namespace tavrolo::training
