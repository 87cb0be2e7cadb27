/*
 * Runs the import of a Garmin export from files on disk to database rows, and checks the texts and
 * progress shown on the way. The tests write a small export into a temporary folder or zip, import
 * it, and read the outcome from the counts, the stored rows, the log and the progress reports. One
 * fixture calls the parsing and saving step directly; the one derived from it goes through the
 * controller, which adds archive extraction, the sync state and the last sync time. Tests that
 * depend on local dates set the time zone before they build their data.
 */
#include "features/integrations/garmin_export/garmin_history_import.h"

#include "data/database/garmin_sleeps_table.h"
#include "data/database/tavrolo_database.h"
#include "data/database/training_sessions_table.h"
#include "data/samplestore/duckdb_service.h"
#include "features/integrations/historical_import.h"
#include "features/integrations/history_import/history_import_pipeline.h"
#include "features/integrations/integration_services.h"
#include "features/integrations/running_syncs.h"
#include "features/integrations/sync_entry.h"
#include "features/settings/athlete_settings_repository.h"
#include "features/settings/athlete_settings_use_cases.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"
#include "runtime/worker_pool.h"
#include "support/await_task.h"
#include "support/file_io.h"
#include "support/fixtures.h"
#include "support/log_capture.h"
#include "support/scoped_time.h"
#include "support/temp_app_folder.h"
#include "tests/data/storage/qt_printers.h"
#include "tests/features/integrations/export_archive/zip_builder.h"
#include "tests/features/integrations/history_import_fixture.h"
#include "tests/fit/health_files/health_fit_builder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>

namespace tavrolo::garmin_export {
namespace {

using integrations::testing::writeZip;
using tavrolo::testing::awaitTask;
using tavrolo::testing::writeFile;

// A file that can't be opened is reported as a failure of the running test, but the function still
// returns. The fatal ASSERT macros can't be used here, as they need a function returning void.
QByteArray fixtureBytes(const QString &relative)
{
    QFile file(tavrolo::testing::fixturePath(relative));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << relative.toStdString();
    return file.readAll();
}

/// A FIT sleep file of one night (00:00 to 03:00 on 6 March 2024, local time).
QByteArray fitNight()
{
    using namespace health_files::testing;
    // Hours are taken in the zone in force when the function is called, so a test has to set its
    // time zone first.
    auto at = [](int hour) { return common::DateTime::local(2024, 3, 6, hour); };
    auto level = [&](int hour, std::int64_t value) {
        return message(275, {{253, millis(at(hour))}, {0, value}});
    };
    // Each level is written with the time at which it starts, one per hour; the fourth, at 03:00,
    // marks the end of the night.
    const auto bytes = buildFile({fileId(), level(0, 2), level(1, 3), level(2, 4), level(3, 1)});
    // This constructor copies the bytes, so the result stays valid after the local buffer is gone.
    return QByteArray(reinterpret_cast<const char *>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}

// Builds the text of a sleep file with one night per date, from 00:00 to 06:00 GMT, with one hour
// of deep and four hours of light sleep. The dates are inserted as they are, without escaping, and
// an empty list gives "[]".
QByteArray jsonNights(const QStringList &dates)
{
    QByteArray text = "[";
    for (const QString &date : dates) {
        // The text starts as "[", so a size above 1 means that a night is already there and a
        // comma is due.
        if (text.size() > 1)
            text += ',';
        text += R"({"calendarDate":")" + date.toUtf8() + R"(","sleepStartTimestampGMT":")"
                + date.toUtf8() + R"(T00:00:00.0","sleepEndTimestampGMT":")" + date.toUtf8()
                + R"(T06:00:00.0","deepSleepSeconds":3600,"lightSleepSeconds":14400})";
    }
    return text + "]";
}

/// Athlete settings that record the zone updates they receive.
class RecordingAthleteSettings final : public settings::AbstractAthleteSettingsRepository
{
public:
    // Answers that no settings exist yet.
    QCoro::Task<std::optional<settings::AthleteSettings>> getSettings() override
    {
        co_return std::nullopt;
    }

    // Hands the value back without recording it; a test sees just the zone updates.
    QCoro::Task<settings::AthleteSettings> saveSettings(settings::AthleteSettings value) override
    {
        co_return value;
    }

    // The zones arrive by value, so the coroutine owns them and can move them into the record.
    // Both lists grow by one per call, so equal positions belong to the same update.
    QCoro::Task<void> updateHeartRateZonesFromGarmin(std::vector<settings::HeartRateZone> zones,
                                                     std::int64_t maxHeartRate) override
    {
        heartRateZones.push_back(std::move(zones));
        maxHeartRates.push_back(maxHeartRate);
        co_return;
    }

    QCoro::Task<void>
    updatePowerZonesFromGarmin(settings::ZonesByKey<settings::PowerZone> zonesBySport,
                               std::int64_t ftp) override
    {
        // Keeps the number of sports in the update, not their zones, which is enough to tell
        // whether a sport was left out.
        powerSports.push_back(zonesBySport.size());
        ftps.push_back(ftp);
        co_return;
    }

    // Open to the tests, which read them after the import. An empty list means that the update was
    // never called.
    std::vector<std::vector<settings::HeartRateZone>> heartRateZones;
    std::vector<std::int64_t> maxHeartRates;
    std::vector<std::size_t> powerSports;
    std::vector<std::int64_t> ftps;
};

class GarminHistoryImportTest : public integrations::testing::HistoryImportTest
{
protected:
    QString exportPath(const QString &relative) const { return m_export.filePath(relative); }

    // Imports straight from a folder, without the controller and its sync state. Blocks until the
    // import has finished, so the request and the callback's use of the fixture stay valid
    // throughout. Leaving out both ends of the range imports records of any date. The progress
    // reports are collected in order for the tests.
    integrations::ImportCounts run(std::vector<QString> keys,
                                   QString path,
                                   std::optional<common::DateTime> start = {},
                                   std::optional<common::DateTime> end = {})
    {
        GarminHistoryDataParseAndSave::Request request{.fileTypes = garminFileTypesForKeys(keys),
                                                       .shouldOverride = false,
                                                       .path = std::move(path),
                                                       .start = start,
                                                       .end = end};
        return awaitTask(GarminHistoryDataParseAndSave::parseAndSaveHistoryData(
            &m_registry, request, [this](double value, const QString &status) {
                m_reports.emplace_back(value, status);
            }));
    }

    std::vector<QString> storedSessionIds()
    {
        std::vector<QString> ids;
        for (const auto &row : awaitTask(m_database->select(database::TrainingSessionsTable{})))
            ids.push_back(row.id);
        // The query sets no order, so the ids are sorted to make them comparable. They sort as
        // text: "123456789" comes before "5".
        std::ranges::sort(ids);
        return ids;
    }

    // Lists what is left of the import's temporary folders; the tests expect none once an import
    // has ended, whether it succeeded or not.
    QStringList extractionFolders() const
    {
        return extractionFoldersMatching(QStringLiteral("garmin_extract_*"));
    }
};

TEST(GarminHistoryImportNamesTest, TheActivityIdIsTheNameAfterItsLastUnderscoreWithoutFit)
{
    // The cases cover a name without an underscore, several underscores, the suffix in other
    // letter cases, and a doubled suffix, which is removed entirely: "x.fit.fit" gives "x".
    const std::pair<const char *, const char *> cases[] = {
        {"user_123456789.fit", "123456789"},
        {"123456789.fit", "123456789"},
        {"user_5.FIT", "5"},
        {"a_b_77.Fit", "77"},
        {"x.fit.fit", "x"},
    };
    for (const auto &[name, id] : cases)
        EXPECT_EQ(garminActivityIdFromFileName(QString::fromUtf8(name)), QString::fromUtf8(id))
            << name;
}

TEST(GarminHistoryImportNamesTest, TheResultTextListsWhatWasStoredInItsOrder)
{
    // Types with a count of 0 are left out, and if nothing is left the text is empty. The zone
    // entries appear without their number, so 2 heart rate zones still read "Updated heart rate
    // zones". The last case lists its keys in another order than the text, and the JSON type sorts
    // them by name, so the order of the text must come from the formatter itself.
    const std::pair<const char *, const char *> cases[] = {
        {"{}", ""},
        {R"({"trainingSession":0,"sleepData":0})", ""},
        {R"({"sleepData":12})", "Imported 12 sleep records"},
        {R"({"powerZones":1,"trainingSession":3,"heartRateZones":2,"dailyActivity":4,
             "sleepData":5})",
         "Imported 3 training sessions, Imported 5 sleep records, Imported 4 daily activity "
         "records, Updated heart rate zones, Updated power zones"},
    };
    for (const auto &[counts, text] : cases)
        EXPECT_EQ(
            GarminIntegrationInfoController::formatImportResults(nlohmann::json::parse(counts)),
            QString::fromUtf8(text))
            << counts;
}

TEST(GarminHistoryImportNamesTest, TheSummaryNamesTheDamagedEntriesByTheirFileNames)
{
    // The summary takes the first part of its text from the provider, so the test plugs in the
    // Garmin formatter and leaves the other fields as they are.
    history_import::ImportProvider garmin;
    garmin.resultText = &GarminIntegrationInfoController::formatImportResults;
    // An entry is recorded as "archive: path", and the summary shows just the last part of the
    // path. At most five names are written out: of seven damaged entries, five are named and the
    // rest become "and 2 more". With no imported records the damage stands alone, without a
    // leading comma.
    const std::pair<const char *, const char *> cases[] = {
        {R"({"sleepData":2})", "Imported 2 sleep records"},
        {R"({"damagedEntries":["export.zip: DI_CONNECT/a_sleepData.json"]})",
         "1 damaged entry skipped: a_sleepData.json"},
        {R"({"sleepData":1,"damagedEntries":["export.zip: a.fit","UploadedFiles_0.zip: b/c.fit"]})",
         "Imported 1 sleep records, 2 damaged entries skipped: a.fit, c.fit"},
        {R"({"damagedEntries":["x.zip: 1.fit","x.zip: 2.fit","x.zip: 3.fit","x.zip: 4.fit",
             "x.zip: 5.fit","x.zip: 6.fit","x.zip: 7.fit"]})",
         "7 damaged entries skipped: 1.fit, 2.fit, 3.fit, 4.fit, 5.fit and 2 more"},
    };
    for (const auto &[counts, text] : cases)
        EXPECT_EQ(history_import::importSummary(garmin, nlohmann::json::parse(counts)),
                  QString::fromUtf8(text))
            << counts;
}

TEST_F(GarminHistoryImportTest, TwentyFiveFilesReportAfterTenTwentyAndTwentyFiveAndStoreTheirIds)
{
    TAVROLO_REQUIRE_FIXTURE(QStringLiteral("python-fitparse/garmin-fenix-5-run.fit"));
    const QByteArray activity =
        fixtureBytes(QStringLiteral("python-fitparse/garmin-fenix-5-run.fit"));
    // FIT monitoring files without monitoring data: read without an error, storing nothing.
    const QByteArray idOnly =
        fixtureBytes(QStringLiteral("muktihari-fit/valid_only_contain_fileid.fit"));
    const QString folder = QStringLiteral("DI_CONNECT/DI-Connect-Uploaded-Files/");
    writeFile(exportPath(folder + QStringLiteral("user_123456789.fit")), activity);
    // The same bytes under a second name count as a second session, because the id comes from the
    // file name. The upper-case suffix must be accepted as well.
    writeFile(exportPath(folder + QStringLiteral("user_5.FIT")), activity);
    // With the two activities this makes 25 files, which is not a multiple of ten, so the last
    // report has to come from the end of the list and not from the step of ten.
    for (int i = 0; i < 23; ++i)
        writeFile(exportPath(folder + QStringLiteral("monitoring_%1.fit").arg(1000 + i)), idOnly);

    const integrations::ImportCounts counts =
        run({QStringLiteral("trainingSession"), QStringLiteral("dailyActivity")}, m_export.path());

    // The whole object is compared: a type that was asked for but stored nothing has no key at
    // all, not even a 0.
    EXPECT_EQ(counts, nlohmann::json::parse(R"({"trainingSession":2})"));
    EXPECT_EQ(storedSessionIds(), (std::vector<QString>{"123456789", "5"}));
    std::vector<std::pair<double, QString>> fileReports;
    // Other phases report through the same callback, so the reports of the file phase are picked
    // out by their text.
    std::ranges::copy_if(m_reports, std::back_inserter(fileReports), [](const auto &report) {
        return report.second.startsWith(QStringLiteral("Processing files"));
    });
    // Guards the indexing below, and also the front and back of the full list, which can't be
    // empty once three reports were found.
    ASSERT_EQ(fileReports.size(), 3u) << m_log.errors().toStdString();
    // The file phase covers the progress from 0.3 to 0.7. After 10 of 25 files that is 0.3 + 0.16
    // = 0.46, after 20 it is 0.62, and after the last file 0.7. The tolerance allows for
    // floating-point rounding.
    EXPECT_NEAR(fileReports[0].first, 0.3 + 0.4 * 10 / 25, 1e-9);
    EXPECT_EQ(fileReports[0].second, QStringLiteral("Processing files... 46%"));
    EXPECT_NEAR(fileReports[1].first, 0.3 + 0.4 * 20 / 25, 1e-9);
    EXPECT_NEAR(fileReports[2].first, 0.7, 1e-9);
    EXPECT_EQ(fileReports[2].second, QStringLiteral("Processing files... 70%"));
    EXPECT_EQ(m_reports.front().second, QStringLiteral("Discovering files..."));
    EXPECT_EQ(m_reports.back().second, QStringLiteral("Merging data..."));
}

// The damaged activity files of the fault reports: four bytes of a list of an empty object and
// bytes that are no FIT file are refused with their reasons, in the counts and in the summary; a
// recorded run cut short keeps the records before the cut, as every FIT import does, with a
// warning; the whole one is stored.
TEST_F(GarminHistoryImportTest, DamagedActivityFilesAreRefusedWithTheirReasonsAndTheRestStored)
{
    TAVROLO_REQUIRE_FIXTURE(QStringLiteral("python-fitparse/garmin-fenix-5-run.fit"));
    const QByteArray activity =
        fixtureBytes(QStringLiteral("python-fitparse/garmin-fenix-5-run.fit"));
    QByteArray binary;
    // A fixed pattern, so every run sees the same bytes: 11, 84, 157 and so on. As 73 is odd, each
    // byte value turns up, twice over the 512 bytes.
    for (int i = 0; i < 512; ++i)
        binary += static_cast<char>((i * 73 + 11) % 256);
    const QString folder = QStringLiteral("DI_CONNECT/DI-Connect-Uploaded-Files/");
    writeFile(exportPath(folder + QStringLiteral("user_1.fit")), "[{}]");
    // Half of a real run: the header and the first records are intact, and the data simply ends
    // too early.
    writeFile(exportPath(folder + QStringLiteral("user_2.fit")),
              activity.left(activity.size() / 2));
    writeFile(exportPath(folder + QStringLiteral("user_3.fit")), binary);
    writeFile(exportPath(folder + QStringLiteral("user_42.fit")), activity);

    const integrations::ImportCounts counts =
        run({QStringLiteral("trainingSession")}, m_export.path());

    // Two of the four files are stored, the whole run and the one cut short, which counts as
    // imported and not as refused.
    EXPECT_EQ(counts.value("trainingSession", 0), 2) << counts.dump();
    EXPECT_EQ(storedSessionIds(), (std::vector<QString>{"2", "42"}));
    // The warning is matched with its file name, so a message about another file can't satisfy the
    // check.
    EXPECT_EQ(m_log.messages(logging::LogLevel::Warning)
                  .filter(QStringLiteral("user_2.fit: Decoding stopped at byte"))
                  .size(),
              1)
        << m_log.messages(logging::LogLevel::Warning).join('\n').toStdString();
    // Stops here if the key is absent, as the const lookups below need it to exist.
    ASSERT_TRUE(counts.contains("refusedFiles")) << counts.dump();
    std::vector<std::string> files;
    for (const auto &refused : counts["refusedFiles"]) {
        files.push_back(refused["file"].get<std::string>());
        const std::string reason = refused["reason"].get<std::string>();
        SCOPED_TRACE(files.back());
        // A reason has to tell the user something: it may be neither empty nor one of the general
        // texts that an exception without a message of its own would leave.
        EXPECT_FALSE(reason.empty());
        EXPECT_EQ(reason.find("std::exception"), std::string::npos) << reason;
        EXPECT_EQ(reason.find("unknown error"), std::string::npos) << reason;
    }
    EXPECT_EQ(files, (std::vector<std::string>{"user_1.fit", "user_3.fit"}));
    history_import::ImportProvider garmin;
    garmin.resultText = &GarminIntegrationInfoController::formatImportResults;
    const QString summary = history_import::importSummary(garmin, counts);
    // Just the beginning is compared, because the rest of the text carries the decoder's own
    // reasons.
    EXPECT_TRUE(summary.startsWith(
        QStringLiteral("Imported 2 training sessions, 2 files refused: user_1.fit (Not a readable "
                       "FIT file: ")))
        << summary.toStdString();
    EXPECT_EQ(m_reports.back().second, QStringLiteral("Merging data..."));
}

TEST_F(GarminHistoryImportTest, ADateWithJsonAndFitSleepIsSavedOnceFromBothSources)
{
    // Has to precede the building of the FIT night, whose hours are local. Local midnight in
    // Helsinki is 22:00 UTC of the day before, so the two sources meet on 6 March only if the FIT
    // night is dated by local time.
    tavrolo::testing::ScopedTimeZone zone("Europe/Helsinki");
    writeFile(
        exportPath(QStringLiteral("DI_CONNECT/DI-Connect-Wellness/2024-03-06_sleepData.json")),
        jsonNights({QStringLiteral("2024-03-06"), QStringLiteral("2024-03-08")}));
    // The uploaded FIT files of an export come in zips of their own.
    writeZip(exportPath(QStringLiteral("DI_CONNECT/DI-Connect-Uploaded-Files/UploadedFiles_0.zip")),
             {{QStringLiteral("2024-03-06_sleep.fit"), fitNight()}});

    const integrations::ImportCounts counts =
        run({QStringLiteral("sleepData"), QStringLiteral("dailyActivity")}, m_export.path());

    // Three nights were read, two from JSON and one from FIT, but the count is of saved dates, so
    // the shared date counts once.
    EXPECT_EQ(counts.value("sleepData", 0), 2) << counts.dump();
    const QStringList saved =
        m_log.messages(logging::LogLevel::Info).filter(QStringLiteral("Saved sleep record for "));
    // The lines are compared as one text, which fixes their order by date and shows that the
    // second night, without a FIT partner, is saved from JSON alone.
    EXPECT_EQ(saved.join('\n'),
              QStringLiteral("Saved sleep record for 2024-03-06 (sources: json+fit)\n"
                             "Saved sleep record for 2024-03-08 (sources: json)"));
}

// The values of the fault reports: a night with a stage and its score beyond any integer and a
// stage of half a second is stored without those two values, after one warning.
TEST_F(GarminHistoryImportTest, ANightWithValuesOutOfRangeIsStoredWithoutThem)
{
    tavrolo::testing::ScopedTimeZone zone("Europe/Helsinki");
    // The largest signed 64-bit integer is about 9.2e18, so 1e19 fits none. The valid values
    // beside it show that the night isn't dropped because of its bad ones.
    writeFile(exportPath(QStringLiteral("DI_CONNECT/DI-Connect-Wellness/x_sleepData.json")),
              R"([{"calendarDate":"2024-03-06","sleepStartTimestampGMT":"2024-03-05T22:00:00.0",
                   "sleepEndTimestampGMT":"2024-03-06T05:00:00.0","deepSleepSeconds":1e19,
                   "lightSleepSeconds":12000.5,"remSleepSeconds":3600,
                   "sleepScores":{"overallScore":1e19,"durationScore":80}}])");

    const integrations::ImportCounts counts = run({QStringLiteral("sleepData")}, m_export.path());

    EXPECT_EQ(counts.value("sleepData", 0), 1) << counts.dump() << m_log.errors().toStdString();
    const auto nights = awaitTask(m_database->select(database::GarminSleepsTable{}));
    ASSERT_EQ(nights.size(), 1u);
    EXPECT_EQ(nights[0].calendarDate, QStringLiteral("2024-03-06"));
    // The duration falls back to 0, while the score further down stays without a value. The half
    // second is rounded up: 12000.5 becomes 12001.
    EXPECT_EQ(nights[0].deepSleepDurationInSeconds, 0);
    EXPECT_EQ(nights[0].lightSleepDurationInSeconds, 12001);
    EXPECT_EQ(nights[0].remSleepInSeconds, 3600);
    EXPECT_EQ(nights[0].overallSleepScoreValue, std::nullopt);
    // Two values are out of range in this night, but they share a single warning.
    EXPECT_EQ(m_log.messages(logging::LogLevel::Warning)
                  .filter(QStringLiteral("values that are not numbers or out of range"))
                  .size(),
              1);
    EXPECT_TRUE(m_log.messages(logging::LogLevel::Warning)
                    .filter(QStringLiteral("Failed to save merged sleep record"))
                    .isEmpty());
}

TEST_F(GarminHistoryImportTest, ZonesBeyondTheirRangeNeverReachTheAthleteSettings)
{
    const auto athlete = std::make_shared<RecordingAthleteSettings>();
    // The import finds the settings through the registry, so this has to be in place before the
    // run. The test keeps its own pointer to read the recorded calls afterwards.
    m_registry.put(std::make_shared<settings::UpdateAthleteSettingsUseCase>(athlete, nullptr));
    const QString folder = QStringLiteral("DI_CONNECT/DI-Connect-Wellness/");
    // Read as 64-bit integers these wrap to negative bounds; 1e19 watts has no integer FTP.
    writeFile(exportPath(folder + QStringLiteral("user_heartRateZones.json")),
              R"([{"zone1Floor":98,"zone2Floor":118,"zone3Floor":18446744073709551000,
                "zone4Floor":157,"zone5Floor":177,"maxHeartRateUsed":196}])");
    // The two sports differ so that one is refused and the other is valid: cycling has a threshold
    // power beyond any integer, running has 280 watts.
    writeFile(exportPath(folder + QStringLiteral("user_powerZones.json")),
              R"([{"sport":"CYCLING","functionalThresholdPower":1e19,"zone1Floor":0,
                "zone2Floor":1,"zone3Floor":2,"zone4Floor":3,"zone5Floor":4,"zone6Floor":5,
                "zone7Floor":6},
               {"sport":"RUNNING","functionalThresholdPower":280,"zone1Floor":0,
                "zone2Floor":100,"zone3Floor":150,"zone4Floor":200,"zone5Floor":250,
                "zone6Floor":300,"zone7Floor":350}])");

    const integrations::ImportCounts counts =
        run({QStringLiteral("heartRateZones"), QStringLiteral("powerZones")}, m_export.path());

    // One floor out of range discards the whole set, even though the other four are good. The
    // value is 616 below 2 to the power of 64, so read as a signed integer it would become -616.
    EXPECT_TRUE(athlete->heartRateZones.empty()) << "a zone without its floor is not stored";
    // One update with one sport: the bad cycling entry is left out without taking the running
    // entry with it.
    EXPECT_EQ(athlete->ftps, std::vector<std::int64_t>{280});
    EXPECT_EQ(athlete->powerSports, std::vector<std::size_t>{1});
    EXPECT_EQ(counts.value("powerZones", 0), 1) << counts.dump();
    // Reading with a default accepts both a missing key and a 0.
    EXPECT_EQ(counts.value("heartRateZones", 0), 0) << counts.dump();
}

TEST_F(GarminHistoryImportTest, TheRangeKeepsRecordsByCalendarDateAndSessionsByStartTime)
{
    tavrolo::testing::ScopedTimeZone zone("Europe/Helsinki");
    TAVROLO_REQUIRE_FIXTURE(QStringLiteral("python-fitparse/garmin-fenix-5-run.fit"));
    // These nights run from 00:00 to 06:00 GMT, in Helsinki 02:00 to 08:00. The night of 6 March
    // thus begins before the range does at 18:00, and that of 7 March ends after the range does at
    // 06:00; a comparison by time would lose them. The night of 5 March lies outside by its date.
    writeFile(exportPath(QStringLiteral("DI_CONNECT/DI-Connect-Wellness/x_sleepData.json")),
              jsonNights({QStringLiteral("2024-03-05"),
                          QStringLiteral("2024-03-06"),
                          QStringLiteral("2024-03-07")}));
    writeFile(exportPath(QStringLiteral("DI_CONNECT/DI-Connect-Uploaded-Files/user_42.fit")),
              fixtureBytes(QStringLiteral("python-fitparse/garmin-fenix-5-run.fit")));

    // The range's ends carry a time of day; the calendar dates of both ends are kept.
    const integrations::ImportCounts counts =
        run({QStringLiteral("sleepData"), QStringLiteral("trainingSession")},
            m_export.path(),
            common::DateTime::local(2024, 3, 6, 18),
            common::DateTime::local(2024, 3, 7, 6));

    EXPECT_EQ(counts, nlohmann::json::parse(R"({"sleepData":2})"))
        << "the session of the file was recorded years before the range";
    // Confirms which two nights were kept, as the count alone would also fit another pair.
    EXPECT_EQ(m_log.messages(logging::LogLevel::Info)
                  .filter(QStringLiteral("Saved sleep record"))
                  .join('\n'),
              QStringLiteral("Saved sleep record for 2024-03-06 (sources: json)\n"
                             "Saved sleep record for 2024-03-07 (sources: json)"));
}

// Adds the controller, and with it the path a user's import takes. The constructor already uses
// the progress and the registry, which works because the base class constructor has run by then; a
// SetUp method would run too late for that.
class GarminImportControllerTest : public GarminHistoryImportTest
{
protected:
    GarminImportControllerTest()
    {
        m_progress->onInit();
        m_controller = std::make_shared<GarminIntegrationInfoController>(m_registry);
    }

    // Imports sleep data alone, with no date limits and without overriding. An exception from the
    // import passes through to the caller, which the tests of failure rely on.
    integrations::ImportCounts importVia(QString path)
    {
        return awaitTask(m_controller->performImport(
            std::nullopt, std::nullopt, {}, {QStringLiteral("sleepData")}, false, std::move(path)));
    }

    std::shared_ptr<GarminIntegrationInfoController> m_controller;
};

TEST_F(GarminImportControllerTest, AFailedImportStoresNoLastSyncAndLeavesNoExtractionFolder)
{
    QTemporaryDir source;
    const QString zip = source.filePath(QStringLiteral("export.zip"));
    // A valid zip without any Garmin data: it can be opened and extracted, so the failure comes
    // after an extraction folder may exist, and the check for leftovers has something to prove.
    writeZip(zip, {{QStringLiteral("export/readme.txt"), "nothing to import"}});
    QStringList statuses;
    // The signal can fire several times for one status, so a status is noted just when it differs
    // from the one before. Empty statuses are skipped.
    QObject::connect(m_progress.get(), &integrations::SyncLoadingController::changed, [&] {
        const QString status = m_progress->syncStatus(QStringLiteral("garmin"));
        if (!status.isEmpty() && (statuses.isEmpty() || statuses.back() != status))
            statuses << status;
    });

    EXPECT_ANY_THROW(importVia(zip));

    EXPECT_TRUE(extractionFolders().isEmpty()) << extractionFolders().join(", ").toStdString();
    // A failed import must still end its sync entry, or later syncs would be refused. It leaves no
    // time of a last sync, neither in the progress nor in the preferences.
    EXPECT_FALSE(m_progress->isSyncing());
    EXPECT_FALSE(m_progress->getLastSyncTimestamp(m_controller->integration()));
    EXPECT_FALSE(m_preferences->contains(QStringLiteral("garmin_last_sync")));
    ASSERT_FALSE(statuses.isEmpty());
    EXPECT_EQ(
        statuses.mid(0, 2),
        (QStringList{QStringLiteral("Starting sync..."), QStringLiteral("Preparing import...")}));
    EXPECT_EQ(statuses.back(), QStringLiteral("Import failed"));
}

TEST_F(GarminImportControllerTest, AZippedExportIsImportedOnceAsTheGarminSyncAndItsFolderRemoved)
{
    QTemporaryDir source;
    const QString zip = source.filePath(QStringLiteral("export.zip"));
    writeZip(zip,
             {{QStringLiteral("DI_CONNECT/DI-Connect-Wellness/a_sleepData.json"),
               jsonNights({QStringLiteral("2024-03-06")})}});
    std::vector<bool> syncing;
    QStringList statuses;
    // Notes each change of the syncing state, not each signal. An import that started its own sync
    // inside another would show up here as additional changes.
    QObject::connect(m_progress.get(), &integrations::SyncLoadingController::changed, [&] {
        if (syncing.empty() || syncing.back() != m_progress->isSyncing())
            syncing.push_back(m_progress->isSyncing());
        const QString status = m_progress->syncStatus(QStringLiteral("garmin"));
        if (!status.isEmpty() && (statuses.isEmpty() || statuses.back() != status))
            statuses << status;
    });

    const integrations::ImportCounts counts = importVia(zip);

    EXPECT_EQ(counts, nlohmann::json::parse(R"({"sleepData":1})"));
    EXPECT_EQ(syncing, (std::vector<bool>{true, false})) << "one start and one finish";
    EXPECT_TRUE(m_progress->getLastSyncTimestamp(m_controller->integration()));
    ASSERT_FALSE(statuses.isEmpty());
    EXPECT_EQ(
        statuses.mid(0, 2),
        (QStringList{QStringLiteral("Starting sync..."), QStringLiteral("Preparing import...")}));
    // The percentages in between depend on the extraction, so just the final one is looked for.
    EXPECT_TRUE(statuses.contains(QStringLiteral("Extracting archive... 100%")))
        << statuses.join(" | ").toStdString();
    EXPECT_EQ(statuses.back(), QStringLiteral("Imported 1 sleep records"));
    EXPECT_TRUE(extractionFolders().isEmpty());
}

TEST_F(GarminImportControllerTest, TheSummaryOfAnArchiveWithDamagedEntriesNamesThem)
{
    QTemporaryDir source;
    const QString zip = source.filePath(QStringLiteral("export.zip"));
    // Stored, so that the marker stands in the archive as it is and its change fails the CRC.
    tavrolo::testing::writeZip(zip,
                               {{.name = "DI_CONNECT/DI-Connect-Wellness/a_sleepData.json",
                                 .data = jsonNights({QStringLiteral("2024-03-06")})},
                                {.name = "DI_CONNECT/DI-Connect-Wellness/b_sleepData.json",
                                 .data = "MARKER",
                                 .stored = true}});
    // Has to follow the writing of the zip: the checksum is stored by then, and the changed bytes
    // no longer match it.
    tavrolo::testing::damageMarker(zip);
    // Holds the last status that wasn't empty, so a status cleared at the end doesn't wipe out the
    // summary.
    QString status;
    QObject::connect(m_progress.get(), &integrations::SyncLoadingController::changed, [&] {
        if (const QString now = m_progress->syncStatus(QStringLiteral("garmin")); !now.isEmpty())
            status = now;
    });
    // This test starts the import from the object behind the import page instead of the
    // controller's method, because the status text of that page is checked too.
    integrations::HistoricalImport &import = *m_controller->historicalImport();
    import.selectedSourcePath.set(zip);
    import.importAllDates.set(true);
    // Sets every type explicitly, so the test doesn't depend on which ones are selected at the
    // start.
    for (const auto &[key, flag] : import.dataTypeSelections)
        flag->set(key == QStringLiteral("sleepData"));

    awaitTask(import.importHistoricalData());

    const QString summary =
        QStringLiteral("Imported 1 sleep records, 1 damaged entry skipped: b_sleepData.json");
    EXPECT_EQ(import.importStatusText(), summary);
    EXPECT_EQ(status, summary) << "the page's sync status says the same";
    EXPECT_EQ(m_log.messages(logging::LogLevel::Info)
                  .filter(QStringLiteral("Saved sleep record"))
                  .join('\n'),
              QStringLiteral("Saved sleep record for 2024-03-06 (sources: json)"))
        << "the good entry beside the damaged one is stored";
}

TEST_F(GarminImportControllerTest, AnImportAndASyncOfGarminRefuseEachOther)
{
    writeFile(exportPath(QStringLiteral("DI_CONNECT/DI-Connect-Wellness/a_sleepData.json")),
              jsonNights({QStringLiteral("2024-03-06")}));
    const auto garmin = m_controller->integration();

    m_progress->startSync(garmin);
    // Caught by hand instead of with EXPECT_THROW, because the message is compared as well. The
    // failure in the try block covers an import that wasn't refused.
    try {
        importVia(m_export.path());
        ADD_FAILURE() << "an import during a Garmin sync ran";
    } catch (const std::exception &error) {
        EXPECT_STREQ(error.what(), "A sync is already in progress. Try again when it finishes.");
    }
    EXPECT_TRUE(m_progress->isSyncing()) << "the refused import left the sync's entry alone";
    // Ends the first half with no sync running; otherwise the second half couldn't tell its own
    // start from this one.
    m_progress->finishSync(garmin);

    // And a sync asked for while an import runs is refused by the sync entry.
    bool refused = false;
    // The registered sync succeeds at once, so if the entry let it run, the outcome would be a
    // success and the check below would fail.
    integrations::registerProviderSync(m_registry, garmin.name, [](integrations::SyncRange) {
        // The inner coroutine lambda is called as a temporary. That is fine because it captures
        // nothing: the coroutine would outlive any captures.
        return []() -> QCoro::Task<integrations::SyncOutcome> {
            co_return integrations::SyncOutcome::success();
        }();
    });
    const integrations::SyncFunction entry = integrations::statefulBaseSync(m_registry);
    m_progress->startSync(garmin); // as the import's own start does
    const integrations::SyncOutcome outcome = awaitTask(entry.run(
        integrations::Integration::garmin(), integrations::defaultIntegrationSyncDateRange()));
    // Both parts are needed: the outcome must be a failure, and for this reason rather than
    // another.
    refused =
        outcome.failed
        && outcome.message
               == QStringLiteral("A sync is already in progress. Try again when it finishes.");
    EXPECT_TRUE(refused) << outcome.message.toStdString();
    m_progress->finishSync(garmin);
}

// A restart during an import: the import runs under the running syncs, the restart's cancel is
// read before the next file, and its wait ends only after the import has, with nothing stored
// behind it and the extraction's folders gone.
TEST_F(GarminImportControllerTest, ARestartCancelsARunningImportAndWaitsForItsEnd)
{
    // Several files with one night each, from 1 to 5 March, so there is a next file before which
    // the cancel can be read.
    for (int i = 0; i < 5; ++i)
        writeFile(
            exportPath(QStringLiteral("DI_CONNECT/DI-Connect-Wellness/%1_sleepData.json").arg(i)),
            jsonNights({QStringLiteral("2024-03-0%1").arg(i + 1)}));
    const auto running = integrations::RunningSyncs::create();
    // Registered before the import starts, so the import can enter itself among the running syncs
    // and be found by the restart.
    m_registry.put(running);

    // The import is passed as a function and started by the helper, which can then cancel it while
    // it is under way and note which of the two ended first.
    const auto restart = integrations::testing::restartDuringImport(running, [this] {
        return m_controller->performImport(
            std::nullopt, std::nullopt, {}, {QStringLiteral("sleepData")}, false, m_export.path());
    });
    EXPECT_EQ(restart.runningWhileImporting, 1);

    // The order is the point: a wait that returned before the import ended would let it go on
    // working during the restart.
    EXPECT_TRUE(restart.importEndedFirst);
    EXPECT_TRUE(restart.importFailed);
    EXPECT_EQ(running->runningCount(), 0);
    // Nothing may be stored from the files read before the cancel either, so no saved night is
    // expected in the log.
    EXPECT_TRUE(m_log.messages(logging::LogLevel::Info)
                    .filter(QStringLiteral("Saved sleep record"))
                    .isEmpty());
    EXPECT_FALSE(m_progress->isSyncing());
    EXPECT_TRUE(extractionFolders().isEmpty());
}

} // namespace
} // namespace tavrolo::garmin_export
