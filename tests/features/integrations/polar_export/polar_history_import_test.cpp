/*
 * Runs Polar history imports from hand-made folders and zip archives and checks what they count,
 * store, report and leave behind. session, night and writeExport build the files; the fixture
 * writes them for each of its tests, and its run method starts an import, waits for it and
 * collects progress in m_reports. The counts are a JSON object with a number per kind, plus lists
 * of refused files and damaged entries when there are some. Tests without the fixture cover the
 * texts made from counts and progress and the kind read from a file name.
 */
#include "features/integrations/polar_export/polar_history_import.h"

#include "data/database/tavrolo_database.h"
#include "data/database/training_sessions_table.h"
#include "data/samplestore/duckdb_service.h"
#include "data/samplestore/period/hr_samples.h"
#include "features/integrations/history_import/history_import_pipeline.h"
#include "features/integrations/integration_services.h"
#include "features/integrations/running_syncs.h"
#include "features/sleep/sleep_queries.h"
#include "features/sleep/sleep_services.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"
#include "runtime/worker_pool.h"
#include "support/await_task.h"
#include "support/file_io.h"
#include "support/log_capture.h"
#include "support/scoped_time.h"
#include "support/temp_app_folder.h"
#include "tests/data/storage/qt_printers.h"
#include "tests/features/integrations/history_import_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <map>

namespace tavrolo::polar_export {
namespace {

using integrations::testing::writeZip;
using tavrolo::testing::awaitTask;
using tavrolo::testing::writeFile;

// day is spliced in at four places and must be two digits, as in "03", to give a valid
// 2024-05-03T08:00:00. Sessions built here differ in nothing else, so the day alone keeps them
// apart.
QByteArray session(const char *day)
{
    return QByteArray(R"({"startTime": "2024-05-)") + day + R"(T08:00:00", "stopTime": "2024-05-)"
           + day + R"(T08:10:00",
        "durationMillis": 600000, "distanceMeters": 2000, "calories": 120,
        "hrAvg": 140, "hrMax": 170, "timezoneOffsetMinutes": 180,
        "exercises": [{"startTime": "2024-05-)"
           + day + R"(T08:00:00", "stopTime": "2024-05-)" + day + R"(T08:10:00",
            "sport": {"id": 26}, "distanceMeters": 2000, "calories": 120,
            "heartRate": {"avg": 141, "max": 171}}]})";
}

// Gives one JSON object; the caller adds the brackets and the comma of the list. start and end are
// times without an offset, and date is passed separately because it is not worked out from start.
QByteArray night(const char *date, const char *start, const char *end)
{
    return QByteArray(R"({"night": ")") + date + R"(",
        "evaluation": {"sleepType": "SLEEP", "sleepSpan": "PT8H", "asleepDuration": "PT7H30M",
                       "analysis": {"continuityIndex": 3.5, "continuityClass": 2.0},
                       "interruptions": {"totalDuration": "PT20M", "longDuration": "PT5M"}},
        "sleepResult": {"hypnogram": {"sleepStart": ")"
           + start + R"(", "sleepEnd": ")" + end + R"(", "rating": "SLEPT_WELL",
            "sleepStateChanges": [{"offsetFromStart": "PT0S", "state": "NONREM2"}]},
            "sleepCycles": {"cycles": {"sleepCycleModels": [{}]}}}})";
}

/// A hand-made export: three sessions (one written with ".JSON"), two nights, two days of
/// 24/7 heart rate, a nightly-recovery file and a day of activity, in a folder whose name
/// holds a kind's marker.
void writeExport(const QString &root)
{
    const QString folder = root + QStringLiteral("/polar-activity-2024/");
    writeFile(folder + QStringLiteral("training-session-2024-05-03-a.json"), session("03"));
    writeFile(folder + QStringLiteral("training-session-2024-05-04-b.JSON"), session("04"));
    writeFile(folder + QStringLiteral("training-session-2024-05-05-c.json"), session("05"));
    writeFile(folder + QStringLiteral("sleep_result_1.json"),
              "[" + night("2024-05-03", "2024-05-03T23:00:00", "2024-05-04T07:00:00") + ","
                  + night("2024-05-04", "2024-05-04T23:00:00", "2024-05-05T06:30:00") + "]");
    // 82800 seconds is 23:00, the very moment the second night starts, so that sample falls inside
    // it. The samples of 3 May are at 01:00 and 01:01, long before the first night begins at
    // 23:00, and so outside it. Two days in one file give an hr247 count of 2.
    writeFile(folder + QStringLiteral("247ohr_2024_05.json"), R"({"deviceDays": [
        {"date": "2024-05-03", "samples": [{"heartRate": 60, "secondsFromDayStart": 3600},
                                           {"heartRate": 71, "secondsFromDayStart": 3660}]},
        {"date": "2024-05-04", "samples": [{"heartRate": 55, "secondsFromDayStart": 82800}]}]})");
    writeFile(folder + QStringLiteral("nightly_recovery_1.json"),
              R"([{"night": "2024-05-03", "ansStatus": 1, "ansRate": 3,
                   "meanNightlyRecoveryRmssd": 41}])");
    writeFile(folder + QStringLiteral("activity-2024-05-03-x.json"),
              R"({"date": "2024-05-03", "summary": {"stepCount": 4200, "calories": 2100}})");
}

// gtest makes a new fixture object for each test, so each starts from a fresh export and can add
// files to it or point run at another path.
class PolarHistoryImportTest : public integrations::testing::HistoryImportTest
{
protected:
    // The zone is fixed because the files hold local times. Helsinki is three hours ahead of UTC
    // in May, which agrees with the timezoneOffsetMinutes of 180 in the sessions.
    PolarHistoryImportTest()
        : HistoryImportTest("Europe/Helsinki")
    {
        writeExport(m_export.path());
    }

    // Blocks until the import ends and hands back its counts, or lets the exception through when
    // the import fails. Without a path the folder filled by the constructor is read; a path may
    // name a folder or a zip archive.
    integrations::ImportCounts run(const std::vector<QString> &keys,
                                   bool shouldOverride = false,
                                   std::optional<QString> path = {})
    {
        // Reports of an earlier run must go first, because tests check the number of reports and
        // the first and last one of a single run.
        m_reports.clear();
        PolarHistoryDataParseAndSave::Request request{.fileTypes = polarFileTypesForKeys(keys),
                                                      .shouldOverride = shouldOverride,
                                                      .path = path.value_or(m_export.path())};
        return awaitTask(PolarHistoryDataParseAndSave::parseAndSaveHistoryData(
            &m_registry, request, [this](double value, const QString &status) {
                m_reports.emplace_back(value, status);
            }));
    }

    QStringList extractionFolders() const
    {
        return extractionFoldersMatching(QStringLiteral("polar_extract_*"));
    }
};

TEST(PolarHistoryImportTextsTest, TheResultTextAndTheDerivedStatus)
{
    // In these texts the word Imported comes with the training sessions; without them the text
    // opens with a number. A nightlyRecovery count is left out, and an empty object gives an empty
    // text.
    const std::pair<const char *, const char *> results[] = {
        {"{}", ""},
        {R"({"trainingSession":3,"sleepResult":12,"hr247":40})",
         "Imported 3 training sessions, 12 sleep records, 40 heart rate records"},
        {R"({"sleepResult":12,"hr247":40,"nightlyRecovery":2})",
         "12 sleep records, 40 heart rate records"},
        {R"({"activity":5})", "5 activity records"},
    };
    for (const auto &[counts, text] : results)
        EXPECT_EQ(
            PolarIntegrationInfoController::formatImportResults(nlohmann::json::parse(counts)),
            QString::fromUtf8(text))
            << counts;
    // The values fit an extraction phase up to 0.3 and a processing phase from there to 1.0: 0.15
    // / 0.3 and (0.65 - 0.3) / 0.7 are both 50%. At exactly 1.0 the text changes to the final
    // step.
    const std::pair<double, const char *> statuses[] = {
        {0.15, "Extracting files... 50%"},
        {0.65, "Processing files... 50%"},
        {1.0, "Finalizing import..."},
    };
    for (const auto &[value, text] : statuses)
        EXPECT_EQ(PolarIntegrationInfoController::statusForProgress(value), QString::fromUtf8(text))
            << value;
}

TEST(PolarHistoryImportTextsTest, AFileKindComesFromItsNameAlone)
{
    const std::pair<const char *, PolarHistoryFileType> cases[] = {
        {"activity-2024-05-03-x.json", PolarHistoryFileType::activity},
        {"training-session-2024-05-03-a.json", PolarHistoryFileType::trainingSession},
        {"247ohr_2024_05.json", PolarHistoryFileType::hr247},
        {"sleep_result_1.json", PolarHistoryFileType::sleepResult},
        {"sleep_score_1.json", PolarHistoryFileType::sleepScore},
        {"ppi-samples-1.json", PolarHistoryFileType::ppiSamples},
        {"nightly-recovery-1.json", PolarHistoryFileType::nightlyRecovery},
        {"account-data.json", PolarHistoryFileType::unknown},
    };
    for (const auto &[name, type] : cases)
        EXPECT_EQ(toString(getPolarFileType(QString::fromUtf8(name))), toString(type)) << name;
}

TEST_F(PolarHistoryImportTest, SleepAloneAlsoReadsTheHeartRateAndRecoveryFiles)
{
    const integrations::ImportCounts counts = run({QStringLiteral("sleep")});

    // The key sleep also stores and counts the two days of heart rate. The recovery file is read
    // but has no count, so the debug message checked below is what shows that it was used.
    EXPECT_EQ(counts, nlohmann::json::parse(R"({"hr247":2,"sleepResult":2})"));
    EXPECT_EQ(PolarIntegrationInfoController::formatImportResults(counts),
              QStringLiteral("2 sleep records, 2 heart rate records"));
    EXPECT_TRUE(m_log.messages(logging::LogLevel::Debug)
                    .contains(QStringLiteral("Processed 1 Nightly Recovery data points and 0 "
                                             "sample sets for analysis")))
        << m_log.messages(logging::LogLevel::Warning).join('\n').toStdString();
}

TEST_F(PolarHistoryImportTest, TheNightsReadTheHeartRateOfTheDayFiles)
{
    ASSERT_EQ(run({QStringLiteral("sleep")}),
              nlohmann::json::parse(R"({"hr247":2,"sleepResult":2})"));

    // The second night (23:00 to 06:30) holds the 24/7 sample of 23:00; the first holds none.
    const sleep::SleepServices services{.database = m_database, .sampleStore = m_store};
    // The upper bound is the last second of 4 May because the second night starts at 23:00 that
    // evening; an end at 00:00 would miss it.
    const std::vector<sleep::Sleep> nights =
        awaitTask(sleep::getSleepForRange(services,
                                          common::DateTime::local(2024, 5, 3),
                                          common::DateTime::local(2024, 5, 4, 23, 59, 59)));
    std::vector<std::pair<std::string, std::int64_t>> averages;
    for (const sleep::Sleep &night : nights)
        averages.emplace_back(night->startTime.toLocal().toString().toStdString(), night->hrAvg);
    // Sorting frees the check from the order the query returns. Texts that start with the year
    // sort in order of time.
    std::ranges::sort(averages);
    // An average of 0 means that no heart rate fell into the night; 55 is the mean of the single
    // sample at 23:00.
    EXPECT_EQ(averages,
              (std::vector<std::pair<std::string, std::int64_t>>{{"2024-05-03 23:00:00.000", 0},
                                                                 {"2024-05-04 23:00:00.000", 55}}));
}

TEST_F(PolarHistoryImportTest, DeeplyNestedScoreAndDayFilesCostOnlyThemselves)
{
    // Copying or reading 200,000 levels recursively runs out of stack; the caps refuse them.
    const QByteArray deep = QByteArray(200'000, '[') + QByteArray(200'000, ']');
    const QString folder = m_export.path() + QStringLiteral("/polar-activity-2024/");
    // This file is not listed among the refused ones below; both nights are still stored and
    // counted.
    writeFile(folder + QStringLiteral("sleep_score_1.json"),
              R"([{"night": "2024-05-03", "sleepScoreResult": )" + deep + "}]");
    writeFile(folder + QStringLiteral("247ohr_deep.json"), R"({"deviceDays": )" + deep + "}");

    integrations::ImportCounts counts = run({QStringLiteral("sleep")});
    // counts is not const here, so a missing refusedFiles becomes null, whose size is 0, and the
    // assertion stops the test before element 0 is read.
    ASSERT_EQ(counts["refusedFiles"].size(), 1u) << counts.dump();
    EXPECT_EQ(counts["refusedFiles"][0]["file"], "247ohr_deep.json");
    counts.erase("refusedFiles");
    EXPECT_EQ(counts, nlohmann::json::parse(R"({"hr247":2,"sleepResult":2})"));
}

TEST_F(PolarHistoryImportTest, DayFilesAreStoredInListOrderAndABadOneCostsOnlyItself)
{
    QTemporaryDir exported;
    const QString folder = exported.path() + QStringLiteral("/polar-user/");
    writeFile(folder + QStringLiteral("247ohr_1.json"), R"({"deviceDays": [
        {"date": "2024-06-01", "samples": [{"heartRate": 60, "secondsFromDayStart": 3600},
                                           {"heartRate": 70, "secondsFromDayStart": 7200}]}]})");
    // The text ends where the value of date should begin, so the file is no valid JSON and is
    // refused; the file after it must still be stored.
    writeFile(folder + QStringLiteral("247ohr_2.json"), R"({"deviceDays": [{"date": )");
    // A name that is no UTF-8 reads as it always has: the file still counts.
    writeFile(folder + QStringLiteral("247ohr_3.json"),
              "{\"deviceName\": \"Unit \xff\", "
              "\"deviceDays\": [{\"date\": "
              "\"2024-06-01\", \"samples\": "
              "[{\"heartRate\": 80, "
              "\"secondsFromDayStart\": 7200}]}]}");

    integrations::ImportCounts counts = run({QStringLiteral("hr247")}, false, exported.path());
    ASSERT_EQ(counts["refusedFiles"].size(), 1u) << counts.dump();
    EXPECT_EQ(counts["refusedFiles"][0]["file"], "247ohr_2.json");
    counts.erase("refusedFiles");
    // Files 1 and 3 hold the same day, which counts once for each file, so 2 is not the number of
    // different days.
    EXPECT_EQ(counts, nlohmann::json::parse(R"({"hr247":2})"));

    // The later file's reading of 02:00 replaced the earlier one's.
    std::vector<std::pair<std::string, std::optional<int>>> stored;
    for (const samplestore::HrSample &sample :
         awaitTask(samplestore::getHrSamplesForRange(m_store,
                                                     common::DateTime::local(2024, 6, 1),
                                                     common::DateTime::local(2024, 6, 2),
                                                     QStringLiteral("polar"))))
        stored.emplace_back(sample.timestamp.toLocal().toString().toStdString(), sample.hr);
    EXPECT_EQ(stored,
              (std::vector<std::pair<std::string, std::optional<int>>>{
                  {"2024-06-01 01:00:00.000", 60}, {"2024-06-01 02:00:00.000", 80}}));
    EXPECT_EQ(m_log.messages(logging::LogLevel::Warning)
                  .filter(QStringLiteral("Failed to process HR 24/7 file"))
                  .size(),
              1);
    // A refused file still counts as a step done, or the last report would stop short of 1.0.
    EXPECT_EQ(m_reports.back(), std::make_pair(1.0, QStringLiteral("Processing files... 100%")));
}

TEST_F(PolarHistoryImportTest, EveryKindIsStoredWhateverTheFolderAndExtensionCase)
{
    const integrations::ImportCounts counts = run({QStringLiteral("activity"),
                                                   QStringLiteral("trainingSession"),
                                                   QStringLiteral("hr247"),
                                                   QStringLiteral("sleep")});

    // The three sessions include the one with the upper-case extension, and the folder's name does
    // not turn the other files into activity files.
    EXPECT_EQ(
        counts,
        nlohmann::json::parse(R"({"hr247":2,"activity":1,"trainingSession":3,"sleepResult":2})"))
        << m_log.errors().toStdString();
    EXPECT_EQ(m_reports.front().second, QStringLiteral("Discovering files..."));
    EXPECT_EQ(m_reports.back(), std::make_pair(1.0, QStringLiteral("Processing files... 100%")));
}

TEST_F(PolarHistoryImportTest, AStoredSessionIsNeitherParsedNorCountedWithoutTheOverride)
{
    EXPECT_EQ(run({QStringLiteral("trainingSession")}),
              nlohmann::json::parse(R"({"trainingSession":3})"));

    const integrations::ImportCounts again = run({QStringLiteral("trainingSession")});
    // A kind with nothing new is absent from the counts and not present with 0, so the result is
    // an empty object.
    EXPECT_EQ(again, nlohmann::json::object());
    // No file gave a step: only the two opening reports.
    EXPECT_EQ(m_reports.size(), 2u);

    EXPECT_EQ(run({QStringLiteral("trainingSession")}, true),
              nlohmann::json::parse(R"({"trainingSession":3})"));
}

/// The damaged session files of the fault reports: four bytes of a list of an empty object, a
/// session cut short, and bytes that are no text.
std::vector<std::pair<QString, QByteArray>> damagedSessionFiles()
{
    const QByteArray whole = session("06");
    QByteArray binary;
    // 73 is odd and so shares no factor with 256, which makes the 512 bytes run through each byte
    // value twice, starting 11, 84, 157. The damage is therefore the same on each run.
    for (int i = 0; i < 512; ++i)
        binary += static_cast<char>((i * 73 + 11) % 256);
    // "[{}]" is valid JSON of the wrong shape, so it is refused for its form and not for its
    // syntax. The names sort in the order listed, and the summary checked by the test below gives
    // the first two in that order.
    return {{QStringLiteral("training-session-2024-05-06-empty.json"), "[{}]"},
            {QStringLiteral("training-session-2024-05-07-cut.json"), whole.left(whole.size() / 2)},
            {QStringLiteral("training-session-2024-05-08-binary.json"), binary}};
}

// Each damaged file is refused with the reason its reader gave, in the counts and in the
// summary a user reads; the rest of the export is stored, and the run goes on to its end.
TEST_F(PolarHistoryImportTest, DamagedSessionFilesAreRefusedWithTheirReasonsAndTheRestStored)
{
    const QString folder = m_export.path() + QStringLiteral("/polar-activity-2024/");
    for (const auto &[name, bytes] : damagedSessionFiles())
        writeFile(folder + name, bytes);

    const integrations::ImportCounts counts = run({QStringLiteral("trainingSession")});

    EXPECT_EQ(counts.value("trainingSession", 0), 3) << counts.dump();
    EXPECT_EQ(awaitTask(m_database->select(database::TrainingSessionsTable{})).size(), 3u);
    // counts is const, and reading a missing key of a const nlohmann object with [] is undefined,
    // so this check has to come before the lookups.
    ASSERT_TRUE(counts.contains("refusedFiles")) << counts.dump();
    std::map<std::string, std::string> reasons;
    for (const auto &refused : counts["refusedFiles"])
        reasons[refused["file"].get<std::string>()] = refused["reason"].get<std::string>();
    ASSERT_EQ(reasons.size(), 3u) << counts.dump();
    // This is the one reason matched whole; the other two are only checked for saying something
    // and for not being a catch-all text.
    EXPECT_EQ(reasons["training-session-2024-05-06-empty.json"],
              "a training-session file is not a JSON object");
    for (const auto &[file, reason] : reasons) {
        SCOPED_TRACE(file);
        EXPECT_FALSE(reason.empty());
        // What QtConcurrent made of an error it did not know.
        EXPECT_EQ(reason.find("std::exception"), std::string::npos) << reason;
        EXPECT_EQ(reason.find("unknown error"), std::string::npos) << reason;
    }
    history_import::ImportProvider polar;
    polar.resultText = &PolarIntegrationInfoController::formatImportResults;
    const QString summary = history_import::importSummary(polar, counts);
    // The comparison stops at the opening bracket of the second reason, whose wording is not
    // pinned down here.
    EXPECT_TRUE(summary.startsWith(
        QStringLiteral("Imported 3 training sessions, 3 files refused: "
                       "training-session-2024-05-06-empty.json (a training-session file is not a "
                       "JSON object), training-session-2024-05-07-cut.json (")))
        << summary.toStdString();
    EXPECT_EQ(m_reports.back(), std::make_pair(1.0, QStringLiteral("Processing files... 100%")));
}

TEST(PolarHistoryImportTextsTest, TheSummaryNamesRefusedFilesWithTheirReasonsCutShort)
{
    history_import::ImportProvider polar;
    polar.resultText = &PolarIntegrationInfoController::formatImportResults;
    integrations::ImportCounts counts = nlohmann::json::parse(R"({"trainingSession":1})");
    history_import::noteRefusedFile(counts, QStringLiteral("a.json"), QStringLiteral("no object"));
    history_import::noteRefusedFile(counts, QStringLiteral("b.json"), QString(300, u'x'));
    const QString summary = history_import::importSummary(polar, counts);
    EXPECT_TRUE(summary.startsWith(QStringLiteral(
        "Imported 1 training sessions, 2 files refused: a.json (no object), b.json (xxx")))
        << summary.toStdString();
    // The reason of 300 characters is cut to 159 and an ellipsis, 160 in all, before the closing
    // bracket.
    EXPECT_TRUE(summary.endsWith(QString(QString(159, u'x') + QChar(0x2026) + u')')))
        << summary.toStdString();

    // Lists of halves run side by side follow each other; their numbers add up.
    integrations::ImportCounts merged = nlohmann::json::parse(R"({"hr247":1})");
    // Merging the same counts twice shows both rules: trainingSession, absent at first, goes 0 + 1
    // + 1 = 2, and the two refused files are appended each time without removing duplicates, which
    // gives 4.
    history_import::mergeCounts(merged, counts);
    history_import::mergeCounts(merged, counts);
    EXPECT_EQ(merged.value("trainingSession", 0), 2);
    EXPECT_EQ(merged["refusedFiles"].size(), 4u);
}

TEST_F(PolarHistoryImportTest, TheExtractionFolderIsGoneAfterARunThatWorkedOrFailed)
{
    QTemporaryDir source;
    const QString zip = source.filePath(QStringLiteral("polar.zip"));
    writeZip(zip,
             {{QStringLiteral("polar-user/247ohr_2024_05.json"),
               R"({"deviceDays": [{"date": "2024-05-03", "samples":
                   [{"heartRate": 60, "secondsFromDayStart": 3600}]}]})"}});
    EXPECT_EQ(run({QStringLiteral("hr247")}, false, zip), nlohmann::json::parse(R"({"hr247":1})"));
    EXPECT_TRUE(extractionFolders().isEmpty());

    // A damaged entry is skipped and the whole ones imported.
    const QString damaged = source.filePath(QStringLiteral("damaged.zip"));
    const QString name = QStringLiteral("polar-user/247ohr_2024_06.json");
    writeZip(damaged,
             {{name, QByteArray(4096, 'x')},
              {QStringLiteral("polar-user/247ohr_2024_07.json"),
               R"({"deviceDays": [{"date": "2024-07-03", "samples":
                   [{"heartRate": 61, "secondsFromDayStart": 3600}]}]})"}});
    {
        // The file object closes at the end of this inner block, so the changed bytes are written
        // before the import opens the archive.
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // A zip entry opens with a 30-byte header and its name, here also 30 bytes, so data is 30
        // + 30 + 8 = 68, eight bytes into the compressed content. This relies on the entry being
        // the first in the archive and on its header having no extra field.
        const qint64 data = 30 + name.size() + 8;
        file.seek(data);
        // The length is passed because the bytes include zeros, at which a plain C string would
        // end.
        file.write("\xff\x00\xff\x00", 4);
    }
    const integrations::ImportCounts counts = run({QStringLiteral("hr247")}, false, damaged);
    // The damaged entry is listed with its archive and full path, while the summary further down
    // shows only its file name. The run itself does not fail, as the 1 for the whole entry shows.
    EXPECT_EQ(
        counts,
        nlohmann::json::parse(
            R"({"hr247":1,"damagedEntries":["damaged.zip: polar-user/247ohr_2024_06.json"]})"));
    history_import::ImportProvider polar;
    polar.resultText = &PolarIntegrationInfoController::formatImportResults;
    EXPECT_EQ(history_import::importSummary(polar, counts),
              QStringLiteral("1 heart rate records, 1 damaged entry skipped: 247ohr_2024_06.json"))
        << "the summary names the damaged entry";
    EXPECT_TRUE(m_log.messages(logging::LogLevel::Warning)
                    .contains(QStringLiteral("Skipped 1 damaged entries of damaged.zip: ") + name));
    EXPECT_TRUE(extractionFolders().isEmpty()) << extractionFolders().join(", ").toStdString();

    // An archive that cannot be read fails after its folder was made.
    const QString unreadable = source.filePath(QStringLiteral("unreadable.zip"));
    ASSERT_NO_FATAL_FAILURE(writeFile(unreadable, "not an archive"));
    // Here the whole import fails, unlike with a damaged entry, and the folder check after it
    // covers the case where an exception leaves the run.
    EXPECT_ANY_THROW(run({QStringLiteral("hr247")}, false, unreadable));
    EXPECT_TRUE(m_log.messages(logging::LogLevel::Error)
                    .contains(QStringLiteral("Failed to parse and save Polar history data")));
    EXPECT_TRUE(extractionFolders().isEmpty()) << extractionFolders().join(", ").toStdString();
}

// A restart during an import of the export: the run is registered with the running syncs and
// stops before its next file, so the restart's wait ends after it, with no session stored.
TEST_F(PolarHistoryImportTest, ARestartCancelsARunningImportAndWaitsForItsEnd)
{
    m_progress->onInit();
    // This object has to be in the registry before the import starts, as the number of running
    // imports checked below is read from it.
    const auto running = integrations::RunningSyncs::create();
    m_registry.put(running);
    PolarIntegrationInfoController controller(m_registry);

    // The helper is given a function that starts the import, and returns what it saw: how many
    // runs were registered meanwhile, whether the import ended first, and whether it failed.
    const auto restart = integrations::testing::restartDuringImport(running, [&controller, this] {
        return controller.performImport(std::nullopt,
                                        std::nullopt,
                                        {QStringLiteral("trainingSession")},
                                        false,
                                        m_export.path(),
                                        {});
    });
    EXPECT_EQ(restart.runningWhileImporting, 1);

    EXPECT_TRUE(restart.importEndedFirst);
    EXPECT_TRUE(restart.importFailed);
    EXPECT_EQ(running->runningCount(), 0);
    // The export holds three sessions, so an empty table shows that the run stopped before it
    // stored the first.
    EXPECT_TRUE(awaitTask(m_database->select(database::TrainingSessionsTable{})).empty());
    EXPECT_FALSE(m_progress->isSyncing());
}

} // namespace
} // namespace tavrolo::polar_export
