// Data exports of Garmin and Polar: unpacked, typed and parsed on the application's worker pool,
// and imported through the Garmin page's dialog.
#include "features/custom_metrics/custom_metric_manual_input_values.h"
#include "features/integrations/export_archive/garmin_file.h"
#include "features/integrations/export_archive/garmin_path_discovery.h"
#include "features/integrations/garmin_export/daily_activity.h"
#include "features/integrations/garmin_export/sleep_parser.h"
#include "features/integrations/garmin_export/uds_parser.h"
#include "features/integrations/garmin_export/zones_parser.h"
#include "features/integrations/integration_services.h"
#include "features/integrations/integrations_page_controller.h"
#include "features/integrations/intervals/intervals_planned_sync.h"
#include "features/integrations/polar_export/polar_history_activity_parser.h"
#include "features/integrations/polar_export/polar_history_hr_data_parser.h"
#include "features/integrations/polar_export/polar_history_nightly_recovery_parser.h"
#include "features/integrations/polar_export/polar_history_sleep_data_parser.h"
#include "features/integrations/polar_export/polar_history_training_data_parser.h"
#include "features/planning/data/session_links/session_linking_service.h"
#include "runtime/service_registry.h"
#include "runtime/worker_pool.h"
#include "support/await_task.h"
#include "support/file_dialogs.h"
#include "support/fixtures.h"
#include "tests/e2e/app_driver.h"
#include "tests/e2e/e2e_environment.h"
#include "tests/e2e/journey_steps.h"
#include "tests/features/integrations/export_archive/zip_builder.h"
#include "tests/fit/health_files/health_fit_builder.h"
#include "ui_kit/kit/overlay/overlay_host.h"

#include <QAbstractButton>
#include <QEnterEvent>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace tavrolo::e2e {
namespace {

// A Garmin data export chosen as its zip: unpacked on the application's worker pool, every file
// typed and parsed, and no temporary folder left behind.
QByteArray garminExportSleepFit()
{
    namespace fb = health_files::testing;
    // Builds one message holding a timestamp, at a whole hour of 6 March 2024 in local time, and
    // one value. The four calls below run from hour 0 to hour 3, so the messages are in time
    // order.
    auto level = [](int hour, std::int64_t value) {
        return fb::message(
            275, {{253, fb::millis(common::DateTime::local(2024, 3, 6, hour))}, {0, value}});
    };
    const auto bytes =
        fb::buildFile({fb::fileId(), level(0, 2), level(1, 3), level(2, 4), level(3, 1)});
    // The explicit size keeps zero bytes inside the FIT data from ending the array early. This
    // constructor copies the bytes, so the result stays valid once the local buffer is gone.
    return QByteArray(reinterpret_cast<const char *>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}

// Builds a zip inside a zip, lets discovery unpack both, sends each file found to the parser for
// its type, then checks that the cleanup leaves nothing behind.
TEST_F(Journey, AGarminExportZipIsUnpackedTypedAndParsedOnTheWorkerPool)
{
    // Other test programs unpack archives into the shared temp folder at the same time: this
    // journey's process gets a temp folder of its own, so the listing below sees only its work.
    QTemporaryDir ownTemp;
    // An unset variable and an empty one both read as an empty array here. The guard below
    // therefore removes TMPDIR in that case instead of setting it to an empty value.
    const QByteArray sharedTemp = qgetenv("TMPDIR");
    // QDir::tempPath() reads TMPDIR on Unix, so from here on new temporary folders land in
    // ownTemp. ownTemp itself was created earlier and sits in the shared folder.
    qputenv("TMPDIR", ownTemp.path().toLocal8Bit());
    // Runs on every way out of the test, including the early return of a failed ASSERT. Locals are
    // destroyed in reverse order, so TMPDIR is restored before ownTemp deletes its folder, and the
    // variable does not point at a removed path.
    const auto restoreTemp = qScopeGuard([&sharedTemp] {
        if (sharedTemp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", sharedTemp);
    });
    // Created after TMPDIR was changed, so both folders lie inside ownTemp. The inner zip is built
    // in staging and the outer one in work, which keeps the loose inner zip away from the export.
    QTemporaryDir work;
    QTemporaryDir staging;
    const QString uploads = staging.filePath(QStringLiteral("UploadedFiles_0-_Part1.zip"));
    // The first entry holds readable FIT data. The second has a .fit name but plain text as its
    // content, and is there to show how a file is typed by its name.
    testing::writeZip(uploads,
                      {{"2024-03-06.fit", garminExportSleepFit()}, {"123.fit", "not fit"}});
    QFile inner(uploads);
    ASSERT_TRUE(inner.open(QIODevice::ReadOnly));
    const QString exportZip = work.filePath(QStringLiteral("garmin-export.zip"));
    // The inner zip goes in as bytes, next to three JSON files in two folders. The last entry's
    // name climbs out of the folder it is unpacked into; the end of the test checks that no such
    // file appears in the temp folder.
    testing::writeZip(
        exportZip,
        {{"DI_CONNECT/DI-Connect-Uploaded-Files/UploadedFiles_0-_Part1.zip", inner.readAll()},
         {"DI_CONNECT/DI-Connect-Aggregator/UDSFile_2024-03-01_2024-06-09.json",
          R"([{"calendarDate":"2024-03-06","totalSteps":8123,"minHeartRate":48,"maxHeartRate":151}])"},
         {"DI_CONNECT/DI-Connect-Wellness/1_sleepData.json",
          R"([{"calendarDate":"2024-03-06","sleepStartTimestampGMT":"2024-03-05T22:00:00.0"}])"},
         {"DI_CONNECT/DI-Connect-Wellness/heartRateZones.json",
          R"([{"zone1Floor":98,"zone2Floor":118,"zone3Floor":137,"zone4Floor":157,"zone5Floor":177,"maxHeartRateUsed":196}])"},
         {"../outside.json", "[]"}});
    // Taken after TMPDIR was changed and before discovery starts, so it is the baseline that the
    // listing after the cleanup must match.
    const QStringList before =
        QDir(QDir::tempPath()).entryList({QStringLiteral("garmin_extract_*")}, QDir::Dirs);

    auto pool = runtime::ServiceRegistry::instance().find<runtime::WorkerPool>();
    QObject receiver;
    // The progress callback writes to this through a reference, so it has to be declared before
    // the task and outlive it.
    double lastProgress = 0.0;
    auto found = testing::awaitTask(export_archive::discoverFitFilePathsOn(
        *pool, exportZip, &receiver, [&](double f) { lastProgress = f; }, {}));
    // Stops here on failure, because the lines below read found.value(), which only exists when
    // discovery succeeded.
    ASSERT_TRUE(found) << found.error().toStdString();
    // The last progress report is waited for rather than read at once, since a finished task does
    // not by itself prove that the callback has already run. The final value must be exactly 1.0.
    EXPECT_TRUE(waitUntil([&] { return lastProgress == 1.0; }));
    // The counts follow from the input: two archives, one folder with .fit files, and two folders
    // with JSON files, the Aggregator and the Wellness one.
    ASSERT_EQ(found.value().tempDirectories.size(), 2);
    ASSERT_EQ(found.value().fitDirectories.size(), 1);
    ASSERT_EQ(found.value().jsonDirectories.size(), 2);

    // Every found file through its parser, on the pool with copied paths.
    QStringList folders = found.value().fitDirectories + found.value().jsonDirectories;
    // The folder list is captured by value, so the worker thread has its own copy. The lambda only
    // returns text lines; the expectations are checked afterwards in the test body.
    auto parseAll = [folders] {
        QStringList parsed;
        for (const QString &folder : folders) {
            // Lists the files directly in the folder and does not descend into subfolders.
            for (const QFileInfo &info : QDir(folder).entryInfoList(QDir::Files, QDir::Name)) {
                const auto file = export_archive::createGarminFileImpl(info.filePath());
                // The type comes from the file name alone, not from the content: 2024-03-06.fit
                // becomes dailyActivity, while 123.fit becomes trainingSession.
                const auto type = export_archive::getFileType(info.fileName());
                bool ok = false;
                switch (type) {
                case export_archive::GarminHistoryFileType::dailyActivity:
                    // Such a FIT file may hold sleep or daily activity, so either parser
                    // succeeding is enough. The second one runs only if the first returns nothing,
                    // and the result line does not tell which of them matched.
                    ok = garmin_export::parseSleepDataFromFit(*file).has_value()
                         || garmin_export::parseDailyActivityFromFit(*file).has_value();
                    break;
                case export_archive::GarminHistoryFileType::dailyWellness:
                    ok = garmin_export::parseGarminUdsJsonData(*file).has_value();
                    break;
                case export_archive::GarminHistoryFileType::sleepData:
                    ok = garmin_export::parseGarminSleepData(*file).has_value();
                    break;
                case export_archive::GarminHistoryFileType::heartRateZones:
                    ok = garmin_export::parseGarminHeartRateZones(*file).has_value();
                    break;
                // Types without a case keep ok at false. 123.fit ends up here, so its unreadable
                // content never reaches a parser and its line has no " parsed" suffix.
                default:
                    break;
                }
                parsed << export_archive::toString(type)
                              + (ok ? QStringLiteral(" parsed") : QString());
            }
        }
        // Entries are ordered by name only within one folder. Sorting the finished lines makes the
        // comparison independent of the order in which the folders were found.
        parsed.sort();
        return parsed;
    };
    const QStringList parsed = testing::awaitTask(pool->run(parseAll));
    // The whole list is compared, so an additional file would fail the test just as a missing one
    // would. Five lines stand for two FIT and three JSON files; outside.json must not add a sixth.
    EXPECT_EQ(parsed,
              (QStringList{QStringLiteral("GarminHistoryFileType.dailyActivity parsed"),
                           QStringLiteral("GarminHistoryFileType.dailyWellness parsed"),
                           QStringLiteral("GarminHistoryFileType.heartRateZones parsed"),
                           QStringLiteral("GarminHistoryFileType.sleepData parsed"),
                           QStringLiteral("GarminHistoryFileType.trainingSession")}))
        << parsed.join(u'\n').toStdString();

    // Has to come after parsing, which reads the files from these folders.
    export_archive::cleanupTempDirectories(found.value().tempDirectories);
    for (const QString &folder : found.value().tempDirectories)
        EXPECT_FALSE(QFileInfo::exists(folder)) << folder.toStdString();
    // Also catches an extraction folder that was created but never listed in tempDirectories,
    // which the loop above could not see.
    EXPECT_EQ(QDir(QDir::tempPath()).entryList({QStringLiteral("garmin_extract_*")}, QDir::Dirs),
              before);
    // The extraction folders sit directly in the temp folder, so "../outside.json" would resolve
    // to this path if it were followed.
    EXPECT_FALSE(QFileInfo::exists(QDir::tempPath() + QStringLiteral("/outside.json")));
}

// The Polar export parsers on the application's own worker pool, over hand-made export files.
struct PolarExportJourneyResults
{
    std::vector<samplestore::ContinuousHrData> hr;
    polar_export::PolarNightlyRecoveryMaps recovery;
    std::vector<sleep::Sleep> nights;
    std::optional<training::TrainingSession> session;
    std::optional<activity::DailyActivity> day;
    // Set by the coroutine after the other fields have been filled; the test waits for it before
    // reading them.
    bool done = false;
};

// The pointer is taken by value and so copied into the coroutine frame. The results then stay
// alive across each co_await, even if the test has already returned after a failed wait.
QCoro::Task<void> runPolarExportParsersOnThePool(std::shared_ptr<PolarExportJourneyResults> out)
{
    const auto pool = runtime::ServiceRegistry::instance().find<runtime::WorkerPool>();
    // With both optional arguments empty, this returns a callable that takes just the text, the
    // form in which it is handed to the pool.
    const auto parseHr = polar_export::parseHrDataFromJsonString(std::nullopt, std::nullopt);
    // Three samples: 72.0 at 3600 s (01:00), 72.5 at 3660 s (01:01), and one whose heart rate is
    // text. The test expects only the first two to be kept.
    const QString polarText1 = QStringLiteral(R"({"deviceDays": [{"date": "2024-05-03",
        "samples": [{"heartRate": 72.0, "secondsFromDayStart": 3600.0}, {"heartRate": 72.5,
        "secondsFromDayStart": 3660}, {"heartRate": "x", "secondsFromDayStart": 10}]}]})");
    out->hr = co_await pool->run(parseHr, polarText1);
    const auto parseRecovery =
        polar_export::parseNightlyRecoveryFromJsonStringToMaps(std::nullopt, std::nullopt);
    const QString polarText2 = QStringLiteral(R"([{"night": "2024-05-03",
        "recoveryIndicator": 3.5, "meanNightlyRecoveryRmssd": 40, "hrvData": [{"startTime":
        "2024-05-03T23:50:00", "samples": [0, 35.4, 28.6]}]}])");
    // Must finish before the sleep parser starts, because its maps become part of that parser's
    // input.
    out->recovery = co_await pool->run(parseRecovery, polarText2);

    polar_export::PolarSleepInputs inputs;
    // The maps are copied once into shared, constant objects. Copies of inputs then share them
    // instead of duplicating the data, and the worker does not read from out->recovery.
    inputs.nightlyRecoveryData = std::make_shared<
        const std::map<common::DateTime, polar_export::PolarNightlyRecoveryDataPoint>>(
        out->recovery.recoveryDataPoints);
    inputs.nightlyRecoverySamples = std::make_shared<
        const std::map<common::DateTime, polar_export::PolarNightlyRecoverySampleDataPoint>>(
        out->recovery.recoverySamples);
    // Captures inputs by value, so the callable itself keeps the shared maps alive while it runs
    // on the pool.
    const auto parseNights = [inputs](const QString &text) {
        return polar_export::parseSleepEntriesWithScoresAndHrFromJsonString(text, inputs);
    };
    const QString polarText3 = QStringLiteral(R"([{"night": "2024-05-03",
        "evaluation": {"sleepType": "SLEEP", "sleepSpan": "PT8H", "analysis": {"continuityClass": 2.0}},
        "sleepResult": {"hypnogram": {"sleepStart": "2024-05-03T23:30:00",
        "sleepEnd": "2024-05-04T07:30:00", "sleepStateChanges": [
        {"offsetFromStart": "PT0S", "state": "NONREM1"}, {"offsetFromStart": "PT95S", "state": "NONREM3"}]}}}])");
    out->nights = co_await pool->run(parseNights, polarText3);

    // Binds the file name along with the two empty options, leaving a callable that needs only the
    // text. The name matters: it reappears in the lap id that the test checks.
    const auto parseSession = [](const QString &text) {
        return polar_export::parseSessionFromJsonFileString(
            text, QStringLiteral("training-session-2024-05-03-1.json"), std::nullopt, std::nullopt);
    };
    const QString polarText4 = QStringLiteral(R"({"startTime": "2024-05-03T08:00:00",
        "stopTime": "2024-05-03T09:00:00", "duration": "PT1H", "exercises": [{"startTime":
        "2024-05-03T08:00:00", "stopTime": "2024-05-03T09:00:00", "sport": {"id": 26}}]})");
    out->session = co_await pool->run(parseSession, polarText4);

    const auto parseDay = [](const QString &text) {
        return polar_export::parseActivityFromJsonString(text);
    };
    // LIGHT occurs twice, with one hour and with two, to pin down how a repeated level is handled.
    const QString polarText5 = QStringLiteral(R"({"date": "2024-05-03", "summary":
        {"stepCount": 4200.0, "stepsDistance": 5.4321, "activityLevels": [{"level": "LIGHT",
        "duration": "PT1H"}, {"level": "LIGHT", "duration": "PT2H"}]}})");
    out->day = co_await pool->run(parseDay, polarText5);
    // Comes last, so a true value means that all results are stored. If a parser throws, the flag
    // stays false and the test's wait fails.
    out->done = true;
}

TEST_F(Journey, PolarExportFilesParseOnTheApplicationsWorkerPool)
{
    auto results = std::make_shared<PolarExportJourneyResults>();
    auto run = runPolarExportParsersOnThePool(results);
    ASSERT_TRUE(waitUntil([&] { return results->done; }));

    ASSERT_EQ(results->hr.size(), 1U);
    EXPECT_EQ(results->hr[0].data().size(), 2U);
    // 3660 seconds after midnight is 01:01, and 72.5 is rounded up to 73.
    EXPECT_EQ(results->hr[0].data().at(common::DateTime::local(2024, 5, 3, 1, 1)), 73);

    const auto night = common::DateTime::local(2024, 5, 3);
    ASSERT_TRUE(results->recovery.recoveryDataPoints.contains(night));
    const auto &samples = results->recovery.recoverySamples.at(night);
    // From the samples 0, 35.4 and 28.6, the minimum leaves out the zero and rounds 28.6 to 29.
    // The average does count it: 64 / 3 is 21.3, giving 21. The maximum rounds 35.4 to 35.
    EXPECT_EQ(samples.hrvMin(), 29);
    EXPECT_EQ(samples.hrvAvg(), 21);
    EXPECT_EQ(samples.hrvMax(), 35);

    ASSERT_EQ(results->nights.size(), 1U);
    const auto &sleep = results->nights[0].fields();
    EXPECT_EQ(sleep.id, QStringLiteral("polar_2024-05-03"));
    // 23:30 as minutes after midnight: 23 * 60 + 30 = 1410.
    EXPECT_EQ(sleep.startTimeFromMidnightMinutes, 1410);
    // In seconds: NONREM1 lasts from offset 0 until NONREM3 begins at 95.
    EXPECT_EQ(sleep.lightSleepDuration, 95);
    // Equals the recovery data's meanNightlyRecoveryRmssd of 40, not the 21 averaged from the
    // samples. This shows that the maps from the earlier parse reached the sleep parser.
    EXPECT_EQ(sleep.hrvAvg, 40);
    EXPECT_EQ((*sleep.integrationData)["continuity_class"], 2);
    // The sleepSpan of PT8H in seconds: 8 * 3600 = 28800.
    EXPECT_EQ((*sleep.integrationData)["sleep_goal"], 28800);

    ASSERT_TRUE(results->session);
    EXPECT_EQ(results->session->fields().type, QStringLiteral("running"));
    // The file name without .json, followed by two zeros for the first session and its first lap.
    EXPECT_EQ(results->session->fields().sessions[0].fields().laps[0].fields().id,
              QStringLiteral("training-session-2024-05-03-1_0_0"));

    ASSERT_TRUE(results->day);
    EXPECT_EQ(results->day->steps, 4200);
    // Two hours, the value of the second LIGHT entry; the two entries are not added up to 10800.
    EXPECT_EQ(results->day->lowActivityTime, 7200);
    // 5.4321 km is 5432.1 m, stored as whole metres.
    EXPECT_EQ(results->day->equivalentWalkingDistanceMeters, 5432);
}

// A hand-made Garmin Connect export, chosen as its zip in the file dialog, is imported through
// the Garmin page's dialog; while it runs the top bar shows it as the Garmin sync.
TEST_F(Journey, AGarminExportIsImportedThroughThePagesDialog)
{
    const QString activityFixture = QStringLiteral("python-fitparse/garmin-fenix-5-run.fit");
    TAVROLO_REQUIRE_FIXTURE(activityFixture);
    QFile activity(testing::fixturePath(activityFixture));
    ASSERT_TRUE(activity.open(QIODevice::ReadOnly));
    QTemporaryDir staging;
    const QString uploads = staging.filePath(QStringLiteral("UploadedFiles_0-_Part1.zip"));
    testing::writeZip(
        uploads,
        {{"2024-03-06.fit", garminExportSleepFit()}, {"user_987654321.fit", activity.readAll()}});
    QFile inner(uploads);
    ASSERT_TRUE(inner.open(QIODevice::ReadOnly));
    const QString exportZip = homeFolder() + QStringLiteral("/garmin-connect-export.zip");
    // The night of 6 March is in both the FIT file and the JSON, that of 8 March only in the JSON.
    // The expected summary speaks of two sleep records, so the shared date is not counted twice.
    testing::writeZip(
        exportZip,
        {{"DI_CONNECT/DI-Connect-Uploaded-Files/UploadedFiles_0-_Part1.zip", inner.readAll()},
         {"DI_CONNECT/DI-Connect-Wellness/1_sleepData.json",
          R"([{"calendarDate":"2024-03-06","sleepStartTimestampGMT":"2024-03-05T22:00:00.0",
               "sleepEndTimestampGMT":"2024-03-06T05:00:00.0","deepSleepSeconds":3600},
              {"calendarDate":"2024-03-08","sleepStartTimestampGMT":"2024-03-07T22:00:00.0",
               "sleepEndTimestampGMT":"2024-03-08T05:30:00.0","deepSleepSeconds":4000}])"}});

    auto &registry = runtime::ServiceRegistry::instance();
    const auto loading = registry.find<integrations::SyncLoadingController>();
    // Looked at once while the files are read: the top bar's indicator and its card.
    bool indicatorShown = false;
    QStringList cardTexts;
    const QMetaObject::Connection watch =
        QObject::connect(loading.get(), &integrations::SyncLoadingController::changed, [&] {
            // Skips changes until the Garmin status speaks of processing files, and stops looking
            // once texts were captured. If the card yields no text, the next change tries again.
            if (!cardTexts.isEmpty()
                || !loading->syncStatus(QStringLiteral("garmin"))
                        .startsWith(QStringLiteral("Processing files")))
                return;
            QWidget *indicator = RunningApp::instance().window()->findChild<QWidget *>(
                QStringLiteral("topBarSyncStatus"));
            if (!indicator)
                return;
            indicatorShown = indicator->isVisible();
            // The hover is simulated with an event sent straight to the indicator, so no real
            // pointer is needed. sendEvent returns only after delivery, which allows the card to
            // be looked up on the next line.
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            QCoreApplication::sendEvent(indicator, &enter);
            // The card is searched for in the overlay host, not among the indicator's own
            // children.
            if (QWidget *block = kit::OverlayHost::of(indicator)->findChild<QWidget *>(
                    QStringLiteral("syncIntegration_garmin")))
                cardTexts = visibleTexts(block);
            // Ends the simulated hover before control returns to the import.
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(indicator, &leave);
        });

    QWidget *entry = sidebarEntry(QStringLiteral("Integrations"));
    ASSERT_NE(entry, nullptr) << sidebarEntries().join(u'|').toStdString();
    click(entry);
    QWidget *card = waitForWidget(QStringLiteral("integration_card_button_garmin"));
    ASSERT_NE(card, nullptr) << describeVisible();
    click(card);
    QWidget *importButton = waitForWidget(QStringLiteral("integration_history_import_button"));
    ASSERT_NE(importButton, nullptr) << describeVisible();
    QWidget *page = visibleWidget(QStringLiteral("integration_info_page"));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(showsText(page, QStringLiteral("Garmin Connect in Tavrolo")));
    EXPECT_TRUE(showsText(page, QStringLiteral("Import old Garmin history")));
    click(importButton);
    QWidget *dialog = waitForWidget(QStringLiteral("history-import-dialog"), 5s);
    ASSERT_NE(dialog, nullptr) << describeVisible();
    EXPECT_TRUE(showsText(dialog, QStringLiteral("No file or folder selected")));

    clickWhenShown(QStringLiteral("history-import-select"));
    ASSERT_TRUE(testing::typeIntoFileDialog(exportZip))
        << "the file dialog did not open or refused the export";
    // Waits until the dialog shows the chosen path, so the options below are clicked with the
    // export already selected.
    ASSERT_TRUE(waitUntil([&] { return showsText(dialog, exportZip); }, 5s))
        << visibleTexts(dialog).join(u'|').toStdString();
    for (const char *name : {"history-import-type-dailyActivity",
                             "history-import-type-sleepData",
                             "history-import-all-dates"})
        clickWhenShown(QString::fromLatin1(name));
    // The start button is looked up next without waiting, so the screen has to settle after the
    // clicks first.
    waitForStillScreen();
    QWidget *start = visibleWidget(QStringLiteral("history-import-start"));
    ASSERT_NE(start, nullptr) << visibleTexts(dialog).join(u'|').toStdString();
    ASSERT_TRUE(start->isEnabled());
    click(start);

    const QString result = QStringLiteral("Imported 1 training sessions, Imported 2 sleep records");
    // The long limit covers the whole import, from unpacking the nested zips to storing the
    // records.
    EXPECT_TRUE(waitUntil([&] { return showsText(dialog, result); }, 60s))
        << visibleTexts(dialog).join(u'|').toStdString();
    // The watcher writes to locals of this test through references, so it is disconnected before
    // they are evaluated.
    QObject::disconnect(watch);
    EXPECT_TRUE(indicatorShown);
    EXPECT_TRUE(cardTexts.contains(QStringLiteral("Garmin Connect")))
        << cardTexts.join(u'|').toStdString();
    EXPECT_TRUE(std::ranges::any_of(cardTexts, [](const QString &text) {
        return text.startsWith(QStringLiteral("Processing files"));
    })) << cardTexts.join(u'|').toStdString();
    EXPECT_EQ(visibleWidget(QStringLiteral("history-import-start")), nullptr);
    EXPECT_FALSE(loading->isSyncing());
    shoot(QStringLiteral("garmin-import-finished"));

    clickWhenShown(QStringLiteral("history-import-close"));
    // The Polar dialog opened later has the same object name, so this one must be gone first or
    // the lookup could find it instead.
    EXPECT_TRUE(
        waitUntil([] { return !visibleWidget(QStringLiteral("history-import-dialog")); }, 5s));
    shoot(QStringLiteral("garmin-import-page"));

    // The Polar card opens the Polar page, whose import offers Polar's four data types.
    clickWhenShown(QStringLiteral("integration_card_button_polar"));
    ASSERT_TRUE(waitUntil(
        [] {
            // Garmin's and Polar's pages share this object name, so the title text decides which
            // one is showing. The widget is looked up anew on each poll because the page may be
            // replaced in between.
            QWidget *polarPage = visibleWidget(QStringLiteral("integration_info_page"));
            return polarPage && showsText(polarPage, QStringLiteral("Polar Flow in Tavrolo"));
        },
        10s))
        << describeVisible();
    QWidget *polarImport = waitForWidget(QStringLiteral("integration_history_import_button"));
    ASSERT_NE(polarImport, nullptr);
    auto *polarImportButton = qobject_cast<QAbstractButton *>(polarImport);
    ASSERT_NE(polarImportButton, nullptr);
    EXPECT_EQ(polarImportButton->text(), QStringLiteral("Import Polar History"));
    click(polarImport);
    QWidget *polarDialog = waitForWidget(QStringLiteral("history-import-dialog"), 5s);
    ASSERT_NE(polarDialog, nullptr) << describeVisible();
    // Polar's dialog says "directory" where Garmin's says "folder", so this text also shows that
    // the right dialog opened.
    EXPECT_TRUE(showsText(polarDialog, QStringLiteral("No file or directory selected")));
    EXPECT_TRUE(showsText(polarDialog, QStringLiteral("24/7 Heart Rate Data")));
    shoot(QStringLiteral("polar-import-dialog"));
    clickWhenShown(QStringLiteral("history-import-close"));
    EXPECT_TRUE(
        waitUntil([] { return !visibleWidget(QStringLiteral("history-import-dialog")); }, 5s));
    // The controller comes from the process-wide registry, so its selection would outlast this
    // test if it were not cleared.
    registry.find<integrations::IntegrationsPageController>()->setSelectedIntegration(std::nullopt);
    dismissOverlays();
}

} // namespace
} // namespace tavrolo::e2e
