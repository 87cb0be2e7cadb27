/*
 * Turns a Polar export into stored records, in phases that feed each other. readAndSave lists the
 * recognised files, stores 24/7 heart rate while it collects nightly recovery, reads sleep scores,
 * and last handles activities, training sessions and sleep in two halves side by side. Heart-rate
 * statistics, recovery maps and scores travel between the phases in one Gathered value, so the
 * order of the phases is fixed. Parsing goes to the worker pool, while counts, progress and
 * gathered maps change on the calling loop without locks. The controller at the end supplies the
 * status texts, the type keys and the entry points of the import.
 */
#include "features/integrations/polar_export/polar_history_import.h"

#include "common/capped_json_parse.h"
#include "common/number_list.h"
#include "data/database/tavrolo_database.h"
#include "data/database/training_sessions_table.h"
#include "data/samplestore/duckdb_service.h"
#include "data/samplestore/period/generic_period.h"
#include "features/activity/sync/continuous_hr_sync.h"
#include "features/activity/sync/polar_activity_sync.h"
#include "features/integrations/export_archive/archive_extractor.h"
#include "features/integrations/export_archive/garmin_file.h"
#include "features/integrations/export_archive/polar_path_discovery.h"
#include "features/integrations/history_import/history_import_pipeline.h"
#include "features/integrations/polar_export/polar_history_activity_parser.h"
#include "features/integrations/polar_export/polar_history_data_parser.h"
#include "features/integrations/polar_export/polar_history_hr_data_parser.h"
#include "features/integrations/polar_export/polar_history_nightly_recovery_parser.h"
#include "features/integrations/polar_export/polar_history_sleep_data_parser.h"
#include "features/integrations/polar_export/polar_history_training_data_parser.h"
#include "features/sleep/save_sleep.h"
#include "features/sleep/sleep_services.h"
#include "features/training/data/save_session.h"
#include "http/http_cancel_token.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "runtime/worker_pool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <set>
#include <stdexcept>

namespace tavrolo::polar_export {

// Named rather than anonymous: this file shares its compilation with the parsers'.
namespace history_run {
using Json = nlohmann::ordered_json;
using RecoveryPoints = std::map<common::DateTime, PolarNightlyRecoveryDataPoint>;
using RecoverySamples = std::map<common::DateTime, PolarNightlyRecoverySampleDataPoint>;
using ScoreMap = std::map<QString, Json>;
using history_import::addCount;
using history_import::mergeCounts;
using history_import::onPool;
using history_import::percent;
using history_import::roundHalfAway;

// Whole beats per minute as statsOf rounds them; processFile later sets them on the activity of
// the same date.
struct DayHrStats
{
    std::int64_t average = 0;
    std::int64_t maximum = 0;
    std::int64_t minimum = 0;
};

// One file chosen for this run. The bare name yields the type, the activity date and the session
// id, while the path is what gets opened.
struct ListedFile
{
    QString path;
    QString name;
    PolarHistoryFileType type;
};

/// The run's shared progress: each handled file is one step of the listed total.
struct Steps
{
    // Real numbers, so that the division gives a fraction: 5 of 20 files report 0.25.
    double processed = 0;
    double total = 0;
    PolarImportProgress progress;

    void step()
    {
        // Several interleaved tasks call this, all on the calling loop. A plain addition is enough
        // there; it would not be from a worker.
        processed += 1;
        if (total > 0)
            progress(processed / total,
                     QStringLiteral("Processing files... ") + percent(processed / total));
    }
};

/// What the first phases gather for the last one; changed only on the calling loop.
struct Gathered
{
    // Keyed by the date that the heart-rate day carries. processFile looks up the local midnight
    // of the activity's date, so the two have to compare equal.
    std::map<common::DateTime, DayHrStats> dailyHrStats;
    // The lists sit behind shared pointers because PolarSleepInputs hands them to the workers, and
    // copying them for each sleep file would be costly.
    std::shared_ptr<std::vector<samplestore::GenericPeriodEntity>> hrData =
        std::make_shared<std::vector<samplestore::GenericPeriodEntity>>();
    std::shared_ptr<RecoveryPoints> recoveryPoints = std::make_shared<RecoveryPoints>();
    std::shared_ptr<RecoverySamples> recoverySamples = std::make_shared<RecoverySamples>();
    // Keyed by the "night" text exactly as the file spells it; the value is the whole list
    // element.
    ScoreMap scores;
};

/// The bytes of a file of at most the JSON read cap.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    // The size is checked before anything is read, so an oversized file never reaches memory; one
    // of exactly the cap passes. A missing file has size 0 and fails at open, with the system's
    // reason in the message.
    if (file.size() > export_archive::GarminFile::maxJsonBytes)
        throw std::runtime_error(
            QString(QStringLiteral("File too large to read: ") + path).toStdString());
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QString(QStringLiteral("Cannot read ") + path
                                         + QStringLiteral(": ") + file.errorString())
                                     .toStdString());
    return file.readAll();
}

// Bytes that are not valid UTF-8 become replacement characters instead of an error; what readBytes
// throws passes through.
QString readText(const QString &path)
{
    return QString::fromUtf8(readBytes(path));
}

// Handed to the coroutines by value, so that none depends on the caller's copy once it is
// suspended. The registry is a plain pointer and has to outlive the run. An empty start or end
// leaves that side of the range open, and the pool may be null.
struct Context
{
    runtime::ServiceRegistry *registry;
    std::shared_ptr<runtime::WorkerPool> pool;
    std::optional<common::DateTime> start;
    std::optional<common::DateTime> end;
    bool shouldOverride = false;
    history_import::Cancel cancel;

    // A run without a token counts as not cancelled.
    [[nodiscard]] bool cancelled() const { return cancel && cancel->isCancelled(); }
};

std::vector<samplestore::GenericPeriodEntity>
entitiesOfDay(const samplestore::ContinuousHrData &day)
{
    std::vector<samplestore::GenericPeriodEntity> entities;
    entities.reserve(day.data().size());
    for (const auto &[time, bpm] : day.data())
        activity_sync::continuousHrToGenericPeriodEntities(
            entities, time, bpm, QStringLiteral("polar"));
    return entities;
}

// Works on whole numbers of at least 1: readings of 60, 0 and 80 leave 60 and 80 for the three
// helpers. If nothing is left the day gets no statistics, which also keeps an empty list away from
// the helpers.
std::optional<DayHrStats> statsOf(const std::vector<samplestore::GenericPeriodEntity> &entities)
{
    std::vector<std::int64_t> values;
    values.reserve(entities.size());
    for (const auto &entity : entities) {
        const auto value = static_cast<std::int64_t>(entity.value);
        if (value >= 1)
            values.push_back(value);
    }
    if (values.empty())
        return std::nullopt;
    // The minimum is called on a list of doubles, hence a second copy of the same values.
    std::vector<double> reals(values.begin(), values.end());
    return DayHrStats{
        roundHalfAway(common::getAverageForNumberList(std::span<const std::int64_t>(values))),
        roundHalfAway(static_cast<double>(
            common::getMaxForNumberList(std::span<const std::int64_t>(values)))),
        roundHalfAway(common::getMinNonZeroForNumberList(std::span<const double>(reals)))};
}

/// One 24/7 file made ready for its write off the window's thread: its samples as the
/// generic-period entities the store takes and the statistics of each day that has any.
struct ParsedHrFile
{
    // Days that kept at least one sample; they are counted as "hr247" once their write has
    // succeeded.
    std::size_t days = 0;
    std::vector<samplestore::GenericPeriodEntity> entities;
    // In the order of the file. If a date occurs twice, the later entry wins when
    // processHr247Files copies them into its map.
    std::vector<std::pair<common::DateTime, DayHrStats>> dailyStats;
};

/// The days of a 24/7 file. Valid UTF-8 is decoded straight from the bytes, without the two
/// copies of the text that parseHrDataFromJsonString takes; other bytes go through it, so
/// that they read as they always have (each bad sequence one replacement character).
std::vector<samplestore::ContinuousHrData>
parseHrBytes(const QByteArray &bytes,
             const std::optional<common::DateTime> &start,
             const std::optional<common::DateTime> &end)
{
    // Within the export files' caps: a refused file (too deep, too large, or bytes that are not
    // UTF-8) goes through the text road, which refuses it with its reason or reads it as before.
    auto decoded = common::parseCappedJson(std::string_view(bytes.constData(), bytes.size()),
                                           export_archive::GarminFile::jsonCaps());
    if (!decoded)
        return parseHrDataFromJsonString(start, end)(QString::fromUtf8(bytes));
    if (!decoded.value().is_object())
        throw polar_import::JsonShapeError("a 24/7 heart-rate file is not a JSON object");
    return parseHrData(decoded.value(), start, end);
}

// Runs on a worker and owns its arguments. Reading, parsing and statistics all happen there, so
// the loop only receives finished entities. An exception from any of these steps refuses the whole
// file.
ParsedHrFile parseHrFile(QString path,
                         std::optional<common::DateTime> start,
                         std::optional<common::DateTime> end)
{
    std::vector<samplestore::ContinuousHrData> days = parseHrBytes(readBytes(path), start, end);
    ParsedHrFile parsed;
    parsed.days = days.size();
    // Counting first lets one reserve cover all days, so the large vector need not grow and copy
    // itself while the days are converted.
    std::size_t samples = 0;
    for (const samplestore::ContinuousHrData &day : days)
        samples += day.data().size();
    parsed.entities.reserve(samples);
    for (samplestore::ContinuousHrData &day : days) {
        std::vector<samplestore::GenericPeriodEntity> dayEntities = entitiesOfDay(day);
        if (const auto stats = statsOf(dayEntities))
            parsed.dailyStats.emplace_back(day.date(), *stats);
        parsed.entities.insert(parsed.entities.end(), dayEntities.begin(), dayEntities.end());
        // Putting an empty day in its place frees the samples right after their conversion, so the
        // two forms of a long file do not pile up in memory.
        day = samplestore::ContinuousHrData({}, day.date(), {});
    }
    days.clear();
    days.shrink_to_fit();
    return parsed;
}

/// The most samples gathered for one write. Each write is a transaction of its own with a
/// fixed cost in the store, so a month's file alone is a small write, and the whole export too
/// large a value to hold.
constexpr std::size_t hrSamplesPerWrite = 150'000;
/// Files parsed ahead of the one being gathered, so that no more than a few files are held at
/// once, whatever the length of the export.
constexpr std::size_t hrFilesParsedAhead = 2;

/// Files whose samples go to the store in one write.
struct HrWrite
{
    std::vector<samplestore::GenericPeriodEntity> samples;
    // Counts only the files that parsed, because a refused file has already taken its own step.
    std::size_t files = 0;
    long long days = 0;
};

void reportHrFailure(const QString &failure)
{
    logging::getLogger().warning(QStringLiteral("Failed to process HR 24/7 file"), failure);
}

/// A file that could not be read: its reason goes to the log and to the run's summary.
void refuseHrFile(const ListedFile &file,
                  const QString &failure,
                  integrations::ImportCounts *counts)
{
    reportHrFailure(failure);
    history_import::noteRefusedFile(*counts, file.name, failure);
}

/// Waits for the write under way, if any, and counts its files.
QCoro::Task<void> finishHrWrite(std::optional<QCoro::Task<void>> *writing,
                                const HrWrite *written,
                                integrations::ImportCounts *counts,
                                Steps *steps)
{
    if (!*writing)
        co_return;
    std::optional<QString> failure;
    try {
        // The days are counted after the wait returns, so those of a failed write stay out of the
        // summary.
        co_await std::move(**writing);
        addCount(*counts, "hr247", written->days);
    } catch (...) {
        failure = runtime::errorMessage();
    }
    // Emptying the optional marks the store as idle. It also makes a second call for the same
    // write return at once, without counting its files again.
    writing->reset();
    if (failure)
        reportHrFailure(*failure);
    // A failed write takes its steps too, since its files are done with either way; otherwise the
    // progress would stop short.
    for (std::size_t file = 0; file < written->files; ++file)
        steps->step();
}

/// Stores the files' days in list order. The store writes the samples of consecutive files
/// while the next files are parsed: what was gathered meanwhile (up to hrSamplesPerWrite) is
/// the next write, so that the store never waits for more than the first file. A file that
/// cannot be read or parsed is reported alone; a failed write loses the counts of its files.
/// `entities`, when given, also receives every sample, for the sleep parses.
QCoro::Task<void> processHr247Files(Context context,
                                    std::vector<ListedFile> files,
                                    integrations::ImportCounts *counts,
                                    std::vector<samplestore::GenericPeriodEntity> *entities,
                                    std::map<common::DateTime, DayHrStats> *dailyHrStats,
                                    Steps *steps)
{
    // The store may be absent. Each parsed file then fails at the check below and is refused by
    // name, instead of vanishing without a trace.
    const auto store = context.registry->tryFind<samplestore::AbstractDuckDbService>();
    // The parses under way, in list order: the front one belongs to files[nextToGather]. Results
    // are taken from the front only, so a later file that parses faster cannot overtake an earlier
    // one.
    std::deque<QCoro::Task<ParsedHrFile>> parsing;
    std::size_t nextToParse = 0;
    // A cancelled run parses no further file; those under way are still written.
    const auto parseAhead = [&] {
        while (!context.cancelled() && nextToParse < files.size()
               && parsing.size() < hrFilesParsedAhead) {
            parsing.push_back(onPool(
                context.pool, &parseHrFile, files[nextToParse].path, context.start, context.end));
            ++nextToParse;
        }
    };
    std::optional<QCoro::Task<void>> writing;
    HrWrite written;
    std::size_t nextToGather = 0;
    const auto moreToGather = [&] {
        // After a cancellation only the files whose parse has started are left to gather. With the
        // full list as the limit, the loop would go on to take the front of an empty queue.
        return nextToGather < (context.cancelled() ? nextToParse : files.size());
    };
    while (moreToGather()) {
        HrWrite batch;
        // The limit is tested before a file is added, so a batch may pass it: 149,000 samples plus
        // a file of 80,000 make one write of 229,000.
        while (moreToGather() && batch.samples.size() < hrSamplesPerWrite) {
            // A store with nothing to write takes what is gathered rather than wait for more.
            if (batch.files > 0 && (!writing || writing->isReady()))
                break;
            parseAhead();
            QCoro::Task<ParsedHrFile> parse = std::move(parsing.front());
            parsing.pop_front();
            const ListedFile &gathering = files[nextToGather];
            ++nextToGather;
            // The parse just taken left a free place, which is filled before the wait: while file
            // 0 is awaited, files 1 and 2 are being parsed.
            parseAhead();
            std::optional<QString> failure;
            try {
                ParsedHrFile parsed = co_await std::move(parse);
                if (!store)
                    throw std::runtime_error("the sample store is not open");
                // Statistics and sleep samples are handed on before the write, so a write that
                // fails later does not take them away from the next phases.
                for (const auto &[date, stats] : parsed.dailyStats)
                    (*dailyHrStats)[date] = stats;
                // This copy has to come before the lines below, which may move parsed.entities
                // into the batch.
                if (entities)
                    entities->insert(
                        entities->end(), parsed.entities.begin(), parsed.entities.end());
                if (batch.samples.empty())
                    batch.samples = std::move(parsed.entities);
                else
                    batch.samples.insert(
                        batch.samples.end(), parsed.entities.begin(), parsed.entities.end());
                batch.days += static_cast<long long>(parsed.days);
                ++batch.files;
            } catch (...) {
                failure = runtime::errorMessage();
            }
            // A refused file is not part of batch.files, so its step is taken here and not with
            // the write.
            if (failure) {
                refuseHrFile(gathering, *failure, counts);
                steps->step();
            }
        }
        // Only one write runs at a time: the previous one is awaited before another starts, and
        // also when this batch turned out empty.
        auto finishing = finishHrWrite(&writing, &written, counts, steps);
        co_await std::move(finishing);
        // No file of this batch was accepted, and the refused ones have taken their steps, so
        // there is nothing to write.
        if (batch.files == 0)
            continue;
        // finishHrWrite has just read the old values, so they may be replaced from here on. Set
        // any earlier, the new batch's files would be counted for the previous write.
        written.files = batch.files;
        written.days = batch.days;
        // The task is kept rather than awaited, which lets the next batch be gathered while the
        // store writes.
        writing.emplace(samplestore::saveGenericPeriod(store, std::move(batch.samples)));
    }
    // The loop leaves its last write unawaited; without this call the days and steps of that write
    // would be missing.
    auto finishing = finishHrWrite(&writing, &written, counts, steps);
    co_await std::move(finishing);
}

// The parser returns a function bound to the range. This wrapper builds and calls it on the
// worker, so that onPool gets one plain function with its arguments.
PolarNightlyRecoveryMaps parseRecoveryFile(QString text,
                                           std::optional<common::DateTime> start,
                                           std::optional<common::DateTime> end)
{
    return parseNightlyRecoveryFromJsonStringToMaps(start, end)(text);
}

QCoro::Task<void> processRecoveryFile(Context context,
                                      ListedFile file,
                                      integrations::ImportCounts *counts,
                                      RecoveryPoints *points,
                                      RecoverySamples *samples)
{
    // The file is read on the calling loop and only its parse goes to the pool. A read that fails
    // ends this task with the exception, for processEachFile to report.
    QString text = readText(file.path);
    auto parsing =
        onPool(context.pool, &parseRecoveryFile, std::move(text), context.start, context.end);
    const PolarNightlyRecoveryMaps maps = co_await std::move(parsing);
    // Within one half a later file replaces the same date; readAndSave settles the dates that both
    // halves hold.
    for (const auto &[date, point] : maps.recoveryDataPoints)
        (*points)[date] = point;
    for (const auto &[date, set] : maps.recoverySamples)
        (*samples)[date] = set;
    logging::getLogger().debug(
        QStringLiteral("Processed %1 Nightly Recovery data points and %2 sample sets from file %3")
            .arg(maps.recoveryDataPoints.size())
            .arg(maps.recoverySamples.size())
            .arg(file.name));
    // Called once per file, whatever number of nights the file held.
    addCount(*counts, "nightlyRecovery");
}

QCoro::Task<void> processRecoveryHalf(Context context,
                                      std::vector<ListedFile> files,
                                      integrations::ImportCounts *counts,
                                      RecoveryPoints *points,
                                      RecoverySamples *samples,
                                      Steps *steps)
{
    // The file list is a parameter and lives in this coroutine's frame. The lambdas may refer to
    // it because the processing is awaited before the frame ends.
    auto processing = history_import::processEachFile(
        context.cancel,
        files.size(),
        [context, &files, counts, points, samples](std::size_t index) {
            return processRecoveryFile(context, files[index], counts, points, samples);
        },
        [](std::size_t) { return QStringLiteral("Failed to process Nightly Recovery file"); },
        [steps](std::size_t) { steps->step(); },
        [&files, counts, steps](std::size_t index, const QString &reason) {
            history_import::noteRefusedFile(*counts, files[index].name, reason);
            steps->step();
        });
    co_await std::move(processing);
}

/// Adds the file's score entries to `scores` (a later one of a night wins); throws when the
/// file is no JSON list, keeping what came before.
void collectScores(const QString &text, ScoreMap &scores)
{
    const Json decoded = decodeExportJson(text);
    if (!decoded.is_array())
        throw std::runtime_error("a sleep score file is no JSON list");
    for (const Json &element : decoded) {
        // The order of the tests matters: contains has to guard the lookups, since [] with a
        // missing key on a const JSON object is undefined behaviour. An entry that fails a test is
        // passed over without an error.
        if (!element.is_object() || !element.contains("night")
            || !element.contains("sleepScoreResult") || !element["night"].is_string())
            continue;
        scores[QString::fromStdString(element["night"].get<std::string>())] = element;
    }
}

// Runs on a worker and goes through the paths in list order, so that a later file's entry replaces
// an earlier one for the same night.
ScoreMap scoresOfFiles(std::vector<QString> paths)
{
    ScoreMap scores;
    for (const QString &path : paths) {
        try {
            collectScores(readText(path), scores);
        } catch (...) {
            // A file that fails gives what it gave before the failure.
        }
    }
    return scores;
}

QCoro::Task<ScoreMap>
processSleepScoreFiles(Context context, std::vector<ListedFile> files, Steps *steps)
{
    // One file leaves nothing to split, so it is read right here without the pool. A failure is
    // logged and gives an empty map, which later selects the sleep parse without scores.
    if (files.size() == 1) {
        ScoreMap scores;
        try {
            collectScores(readText(files.front().path), scores);
        } catch (...) {
            logging::getLogger().warning(QStringLiteral("Failed to process sleep score file"),
                                         runtime::errorMessage());
        }
        steps->step();
        co_return scores;
    }
    // Two chunks read side by side; the second wins for the same night.
    const std::size_t half = (files.size() + 1) / 2;
    std::vector<QString> first, second;
    // The first chunk gets the odd file: 5 files give 3 and 2. Both chunks are contiguous, so the
    // second holds the later files of the list.
    for (std::size_t i = 0; i < files.size(); ++i)
        (i < half ? first : second).push_back(files[i].path);
    auto firstTask = onPool(context.pool, &scoresOfFiles, std::move(first));
    auto secondTask = onPool(context.pool, &scoresOfFiles, std::move(second));
    // Both reads were handed out above, so waiting for the first does not hold back the second.
    ScoreMap scores = co_await std::move(firstTask);
    for (auto &[night, entry] : co_await std::move(secondTask))
        scores[night] = std::move(entry);
    co_return scores;
}

/// The local calendar date of an activity file's name "activity-YYYY-MM-DD-…".
common::DateTime activityDateOf(const QString &name)
{
    // "activity-2024-05-10-x.json" splits into "activity", "2024", "05", "10" and "x.json", which
    // gives 10 May 2024. "activity-2024-05-10.json" has the four parts too, but is refused below
    // because "10.json" is not a number.
    const QStringList parts = name.split(QLatin1Char('-'));
    if (parts.size() < 4)
        throw std::runtime_error(
            QString(QStringLiteral("No date in the file name ") + name).toStdString());
    bool yearOk = false, monthOk = false, dayOk = false;
    const int year = parts[1].toInt(&yearOk);
    const int month = parts[2].toInt(&monthOk);
    const int day = parts[3].section(QLatin1Char('-'), 0, 0).toInt(&dayOk);
    // The QDate check turns away numbers that form no date, such as 30 February, before a DateTime
    // is built from them.
    if (!yearOk || !monthOk || !dayOk || !QDate(year, month, day).isValid())
        throw std::runtime_error(
            QString(QStringLiteral("No date in the file name ") + name).toStdString());
    return common::DateTime::local(year, month, day);
}

// Takes the text by value, so that the worker owns it while the parser reads it by reference.
std::optional<activity::DailyActivity> parseActivityText(QString text)
{
    return parseActivityFromJsonString(text);
}

std::optional<training::TrainingSession> parseSessionText(QString text,
                                                          QString path,
                                                          std::optional<common::DateTime> start,
                                                          std::optional<common::DateTime> end)
{
    return parseSessionFromJsonFileString(text, path, start, end);
}

// An empty map means that no scores were gathered and selects the parse that takes none. The map
// arrives as a copy, while the inputs share the gathered lists by pointer.
std::vector<sleep::Sleep> parseSleepText(QString text, ScoreMap scores, PolarSleepInputs inputs)
{
    if (scores.empty())
        return parseSleepEntriesWithScoresAndHrFromJsonString(text, inputs);
    return parseSleepEntriesWithScoresMapAndHrFromJsonString(text, scores, inputs);
}

// Handles one file of the last phase. It reads gathered and existingIds but does not change them,
// so both halves can share them. An exception leaves the task for processFilesHalf, whose callback
// notes the file and takes its step; records saved before the failure are not undone here.
QCoro::Task<void> processFile(Context context,
                              ListedFile file,
                              const std::set<QString> *existingIds,
                              const Gathered *gathered,
                              integrations::ImportCounts *counts,
                              Steps *steps)
{
    auto *registry = context.registry;
    const auto database = registry->find<database::TavroloDatabase>();
    switch (file.type) {
    case PolarHistoryFileType::activity: {
        const common::DateTime date = activityDateOf(file.name);
        // Compared as local calendar dates with both ends included: a start of 10 May at 15:00
        // still takes the activity of 10 May. The test needs only the name, so a file outside the
        // range is not read.
        if (context.start && date.date() < context.start->toLocal().date())
            co_return;
        if (context.end && date.date() > context.end->toLocal().date())
            co_return;
        auto parsing = onPool(context.pool, &parseActivityText, readText(file.path));
        const std::optional<activity::DailyActivity> day = co_await std::move(parsing);
        if (day) {
            const auto save = activity_sync::savePolarDailyActivity(
                database, registry->tryFind<samplestore::AbstractDuckDbService>());
            auto saving = save(*day);
            co_await std::move(saving);
            // The averages are set after the day itself has been saved. A date without gathered
            // heart-rate statistics skips this step and still counts as an activity.
            if (const auto found = gathered->dailyHrStats.find(date);
                found != gathered->dailyHrStats.end()) {
                const auto setAverages = activity_sync::setPolarHrDataAverages(database);
                auto setting = setAverages(
                    found->second.average, found->second.maximum, found->second.minimum, date);
                co_await std::move(setting);
            }
            addCount(*counts, "activity");
        }
        break;
    }
    case PolarHistoryFileType::trainingSession: {
        const QString id = extractIdFromFilePath(file.name);
        // The id comes from the name, so a session that is already stored is skipped before its
        // file is read. With shouldOverride the set stays empty and is not consulted.
        if (!context.shouldOverride && existingIds->contains(id))
            co_return;
        auto parsing = onPool(context.pool,
                              &parseSessionText,
                              readText(file.path),
                              file.path,
                              context.start,
                              context.end);
        const std::optional<training::TrainingSession> session = co_await std::move(parsing);
        if (session) {
            auto saving = training::saveTrainingSession(
                *database, *registry, *session, {.shouldOverride = context.shouldOverride});
            co_await std::move(saving);
            // Counted once stored whole: a session whose samples were not written is refused.
            addCount(*counts, "trainingSession");
        }
        break;
    }
    case PolarHistoryFileType::sleepResult: {
        // The worker gets pointers to the gathered lists, not copies. That works because the
        // phases which fill them have ended before the first sleep file is parsed.
        PolarSleepInputs inputs{.start = context.start,
                                .end = context.end,
                                .hrData = gathered->hrData,
                                .nightlyRecoveryData = gathered->recoveryPoints,
                                .nightlyRecoverySamples = gathered->recoverySamples};
        auto parsing =
            onPool(context.pool, &parseSleepText, readText(file.path), gathered->scores, inputs);
        const std::vector<sleep::Sleep> nights = co_await std::move(parsing);
        const sleep::SleepServices services{
            .database = database,
            .sampleStore = registry->tryFind<samplestore::AbstractDuckDbService>(),
            .pool = context.pool,
            .averages = registry->tryFind<sleep::SleepAveragesCache>()};
        // Nights are saved and counted one at a time, so a failure midway keeps the count of those
        // already stored.
        for (const sleep::Sleep &night : nights) {
            auto saving = sleep::saveSleep(services, night, context.shouldOverride);
            co_await std::move(saving);
            addCount(*counts, "sleepResult");
        }
        break;
    }
    // A requested kind without a case of its own, such as ppiSamples, stores nothing and only
    // takes its step.
    default:
        break;
    }
    steps->step();
}

QCoro::Task<void> processFilesHalf(Context context,
                                   std::vector<ListedFile> files,
                                   const std::set<QString> *existingIds,
                                   const Gathered *gathered,
                                   integrations::ImportCounts *counts,
                                   Steps *steps)
{
    // processFile takes its step itself, so the callback that does this in processRecoveryHalf is
    // left empty here; filling it would count files twice.
    auto processing = history_import::processEachFile(
        context.cancel,
        files.size(),
        [context, &files, existingIds, gathered, counts, steps](std::size_t index) {
            return processFile(context, files[index], existingIds, gathered, counts, steps);
        },
        [&files](std::size_t index) -> QString {
            return QStringLiteral("Failed to process file: ") + files[index].path;
        },
        {},
        // A refused file is handled too: the progress counts it.
        [&files, counts, steps](std::size_t index, const QString &reason) {
            history_import::noteRefusedFile(*counts, files[index].name, reason);
            steps->step();
        });
    co_await std::move(processing);
}

// The cut rounds down: 5 items give 2 and 3, and a single item leaves the first half empty. The
// order is kept, so the second half holds the later files.
template<typename T>
std::pair<std::vector<T>, std::vector<T>> halves(const std::vector<T> &items)
{
    const std::size_t cut = items.size() / 2;
    return {std::vector<T>(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(cut)),
            std::vector<T>(items.begin() + static_cast<std::ptrdiff_t>(cut), items.end())};
}

bool holds(const std::vector<PolarHistoryFileType> &types, PolarHistoryFileType type)
{
    return std::ranges::find(types, type) != types.end();
}

// The ids are read once, before any file is handled, so that each session file costs a set lookup
// and not a query.
QCoro::Task<std::set<QString>> storedPolarSessionIds(database::TavroloDatabase &database)
{
    database::Query query;
    query.where =
        database::equals(&database::TrainingSessionEntity::integration, QStringLiteral("polar"));
    auto selecting = database.select(database::TrainingSessionsTable{}, std::move(query));
    std::set<QString> ids;
    for (const auto &row : co_await std::move(selecting))
        ids.insert(row.id);
    co_return ids;
}

// Owns what the tasks share: the steps, count objects, maps and id set are locals passed by
// address, so every task has to end before they go out of scope. The refusal of a single file is
// noted in the counts, whereas a failed discovery or a cancellation throws.
QCoro::Task<integrations::ImportCounts> readAndSave(runtime::ServiceRegistry *registry,
                                                    PolarHistoryDataParseAndSave::Request request,
                                                    PolarImportProgress progress,
                                                    QStringList *tempDirectories)
{
    integrations::ImportCounts counts = integrations::ImportCounts::object();
    const Context context{registry,
                          registry->tryFind<runtime::WorkerPool>(),
                          request.start,
                          request.end,
                          request.shouldOverride,
                          request.cancel};
    // A copy, because request.fileTypes is needed unchanged at the end, to drop the counts of
    // kinds that were added here.
    std::vector<PolarHistoryFileType> kinds = request.fileTypes;
    // The sleep parses draw on heart rate and nightly recovery, so both kinds join the run even
    // when not asked for: sleepResult alone becomes sleepResult, hr247 and nightlyRecovery. The
    // added files are handled like requested ones, so their heart rate is stored as well.
    if (holds(kinds, PolarHistoryFileType::sleepResult)) {
        if (!holds(kinds, PolarHistoryFileType::hr247)) {
            logging::getLogger().debug(
                QStringLiteral("Adding HR 24/7 processing for sleep metrics calculation"));
            kinds.push_back(PolarHistoryFileType::hr247);
        }
        if (!holds(kinds, PolarHistoryFileType::nightlyRecovery)) {
            logging::getLogger().debug(
                QStringLiteral("Adding Nightly Recovery processing for sleep metrics calculation"));
            kinds.push_back(PolarHistoryFileType::nightlyRecovery);
        }
    }
    std::set<QString> existingIds;
    // When stored sessions may be overridden no id excludes a file, and the query is not made.
    if (holds(kinds, PolarHistoryFileType::trainingSession) && !request.shouldOverride) {
        auto reading = storedPolarSessionIds(*registry->find<database::TavroloDatabase>());
        existingIds = co_await std::move(reading);
    }

    progress(0.0, QStringLiteral("Discovering files..."));
    std::optional<common::Result<export_archive::PolarPathDiscoveryResult, QString>> found;
    // Without a pool the discovery runs right here and holds the calling loop until it is done.
    if (context.pool) {
        auto discovering = export_archive::discoverJsonFilePathsOn(
            *context.pool, request.path, export_archive::polarExtractionContext());
        found.emplace(co_await std::move(discovering));
    } else {
        found.emplace(export_archive::discoverJsonFilePaths(request.path));
    }
    auto &discovered = *found;
    // A failed discovery throws before any folder is handed out. After a good one the temporary
    // folders go to the caller at once, so that it knows them even if a later phase throws.
    if (!discovered)
        throw std::runtime_error(discovered.error().toStdString());
    *tempDirectories = discovered->tempDirectories;
    history_import::noteDamagedEntries(counts, discovered->damagedEntries);

    std::vector<ListedFile> files;
    for (const QString &folder : discovered->jsonDirectories) {
        const QDir dir(folder);
        if (!dir.exists())
            continue;
        // Sorted by name within a folder, with the folders in the order of the discovery. This
        // list order decides later which of two files wins for the same day or night.
        for (const QFileInfo &entry :
             dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
            // The extension may be in any case, but getPolarFileType compares exactly, so a name
            // in capitals throughout is left out as unknown.
            if (!entry.fileName().endsWith(QStringLiteral(".json"), Qt::CaseInsensitive))
                continue;
            const PolarHistoryFileType type = getPolarFileType(entry.fileName());
            if (type == PolarHistoryFileType::unknown || !holds(kinds, type))
                continue;
            files.push_back({entry.filePath(), entry.fileName(), type});
        }
    }

    // The total covers the listed files of all kinds, so one fraction runs through all phases.
    Steps steps{0, static_cast<double>(files.size()), progress};
    progress(0.1, QStringLiteral("Processing files..."));

    // copy_if keeps the list order, on which the rule that a later file wins depends.
    const auto ofType = [&files](PolarHistoryFileType type) {
        std::vector<ListedFile> chosen;
        std::ranges::copy_if(files, std::back_inserter(chosen), [type](const ListedFile &file) {
            return file.type == type;
        });
        return chosen;
    };
    Gathered gathered;
    const std::vector<ListedFile> hrFiles = ofType(PolarHistoryFileType::hr247);
    const std::vector<ListedFile> recoveryFiles = ofType(PolarHistoryFileType::nightlyRecovery);
    if (!hrFiles.empty() || !recoveryFiles.empty()) {
        const auto [recoveryFirst, recoverySecond] = halves(recoveryFiles);
        integrations::ImportCounts hrCounts = integrations::ImportCounts::object();
        integrations::ImportCounts recoveryCounts = integrations::ImportCounts::object();
        // Only the sleep parses read the samples again; without them none is held.
        const bool keepSamples = holds(kinds, PolarHistoryFileType::sleepResult);
        // Each half fills maps of its own, so the merged result does not depend on which half
        // happens to finish first.
        RecoveryPoints pointsFirst, pointsSecond;
        RecoverySamples samplesFirst, samplesSecond;
        // The three loops run side by side; each keeps its own lists until all have ended.
        auto hr = processHr247Files(context,
                                    hrFiles,
                                    &hrCounts,
                                    keepSamples ? gathered.hrData.get() : nullptr,
                                    &gathered.dailyHrStats,
                                    &steps);
        auto rec1 = processRecoveryHalf(
            context, recoveryFirst, &recoveryCounts, &pointsFirst, &samplesFirst, &steps);
        auto rec2 = processRecoveryHalf(
            context, recoverySecond, &recoveryCounts, &pointsSecond, &samplesSecond, &steps);
        // All three are awaited before the check for cancellation, because they write through
        // pointers to locals of this block. Throwing earlier would destroy those locals under
        // tasks that still run.
        co_await std::move(hr);
        co_await std::move(rec1);
        co_await std::move(rec2);
        history_import::throwIfCancelled(context.cancel);
        // The samples were gathered file by file; this puts them in time order, and equal
        // timestamps keep the order in which they were gathered.
        std::ranges::stable_sort(
            *gathered.hrData, {}, [](const samplestore::GenericPeriodEntity &entity) {
                return entity.timestamp.microsecondsSinceEpoch();
            });
        *gathered.recoveryPoints = std::move(pointsFirst);
        // try_emplace leaves a date that the first half already has as it is, unlike the
        // assignment used for the sample sets below.
        for (auto &[date, point] : pointsSecond)
            gathered.recoveryPoints->try_emplace(date, point);
        *gathered.recoverySamples = std::move(samplesFirst);
        for (auto &[date, set] : samplesSecond)
            (*gathered.recoverySamples)[date] = set;
        mergeCounts(counts, hrCounts);
        mergeCounts(counts, recoveryCounts);
        if (keepSamples && !hrFiles.empty())
            logging::getLogger().debug(QStringLiteral("Processed %1 HR data points for analysis")
                                           .arg(gathered.hrData->size()));
        if (!recoveryFiles.empty())
            logging::getLogger().debug(
                QStringLiteral("Processed %1 Nightly Recovery data points and %2 sample sets for "
                               "analysis")
                    .arg(gathered.recoveryPoints->size())
                    .arg(gathered.recoverySamples->size()));
    }

    // Unlike heart rate and recovery, scores are not added by themselves: unless sleepScore was
    // requested the map stays empty. It has to be complete before the sleep files start, since
    // each of their parses receives a copy.
    const std::vector<ListedFile> scoreFiles = ofType(PolarHistoryFileType::sleepScore);
    if (holds(kinds, PolarHistoryFileType::sleepResult)
        && holds(kinds, PolarHistoryFileType::sleepScore) && !scoreFiles.empty()) {
        auto scoring = processSleepScoreFiles(context, scoreFiles, &steps);
        gathered.scores = co_await std::move(scoring);
    }

    // Activities and sleep results read what the earlier phases left in gathered, so the remaining
    // files wait until here.
    std::vector<ListedFile> rest;
    std::ranges::copy_if(files, std::back_inserter(rest), [](const ListedFile &file) {
        return file.type != PolarHistoryFileType::sleepScore
               && file.type != PolarHistoryFileType::hr247
               && file.type != PolarHistoryFileType::nightlyRecovery;
    });
    const auto [restFirst, restSecond] = halves(rest);
    integrations::ImportCounts firstCounts = integrations::ImportCounts::object();
    integrations::ImportCounts secondCounts = integrations::ImportCounts::object();
    auto first =
        processFilesHalf(context, restFirst, &existingIds, &gathered, &firstCounts, &steps);
    auto second =
        processFilesHalf(context, restSecond, &existingIds, &gathered, &secondCounts, &steps);
    co_await std::move(first);
    co_await std::move(second);
    // A cancelled run ends with an exception and returns no partial counts. Records that were
    // already saved are not removed here.
    history_import::throwIfCancelled(context.cancel);
    mergeCounts(counts, firstCounts);
    mergeCounts(counts, secondCounts);

    // Judged by the request and not by kinds: when sleepResult alone was asked for, the heart-rate
    // and recovery counts are dropped again, although the heart-rate samples stay stored.
    if (!holds(request.fileTypes, PolarHistoryFileType::hr247))
        counts.erase("hr247");
    if (!holds(request.fileTypes, PolarHistoryFileType::nightlyRecovery))
        counts.erase("nightlyRecovery");
    co_return counts;
}
} // namespace history_run

using history_run::holds;

// The enumerator's integer value is the index into the names, so the list has to follow the order
// of the enum. A new enumerator needs its name at the same position.
QString toString(PolarHistoryFileType type)
{
    static const char *const names[] = {"activity",
                                        "trainingSession",
                                        "hr247",
                                        "sleepResult",
                                        "sleepScore",
                                        "ppiSamples",
                                        "nightlyRecovery",
                                        "unknown"};
    return QStringLiteral("PolarHistoryFileType.")
           + QString::fromLatin1(names[static_cast<int>(type)]);
}

// The first match in this order wins, and the text may stand anywhere in the name, so a prefix
// before it does not matter. A name that matches nothing is unknown, and readAndSave passes it
// over.
PolarHistoryFileType getPolarFileType(const QString &fileName)
{
    if (fileName.contains(QStringLiteral("activity-")))
        return PolarHistoryFileType::activity;
    if (fileName.contains(QStringLiteral("training-session-")))
        return PolarHistoryFileType::trainingSession;
    if (fileName.contains(QStringLiteral("247ohr_")))
        return PolarHistoryFileType::hr247;
    if (fileName.contains(QStringLiteral("sleep_result")))
        return PolarHistoryFileType::sleepResult;
    if (fileName.contains(QStringLiteral("sleep_score")))
        return PolarHistoryFileType::sleepScore;
    if (fileName.contains(QStringLiteral("ppi_samples"))
        || fileName.contains(QStringLiteral("ppi-samples")))
        return PolarHistoryFileType::ppiSamples;
    if (fileName.contains(QStringLiteral("nightly_recovery"))
        || fileName.contains(QStringLiteral("nightly-recovery")))
        return PolarHistoryFileType::nightlyRecovery;
    return PolarHistoryFileType::unknown;
}

// Keys without a test here are ignored. Each key is only tested for presence, so one that is given
// twice still adds its type once.
std::vector<PolarHistoryFileType> polarFileTypesForKeys(const std::vector<QString> &keys)
{
    const auto has = [&keys](const char *key) {
        return std::ranges::find(keys, QString::fromLatin1(key)) != keys.end();
    };
    std::vector<PolarHistoryFileType> types;
    if (has("activity"))
        types.push_back(PolarHistoryFileType::activity);
    if (has("trainingSession"))
        types.push_back(PolarHistoryFileType::trainingSession);
    if (has("hr247"))
        types.push_back(PolarHistoryFileType::hr247);
    if (has("sleep")) {
        types.push_back(PolarHistoryFileType::sleepResult);
        types.push_back(PolarHistoryFileType::sleepScore);
    }
    // "sleep" alone gives sleepResult, sleepScore and hr247. Heart rate thereby counts as
    // requested and keeps its count in the result, whereas the nightlyRecovery that readAndSave
    // adds by itself loses its count.
    if ((holds(types, PolarHistoryFileType::sleepResult)
         || holds(types, PolarHistoryFileType::sleepScore))
        && !holds(types, PolarHistoryFileType::hr247))
        types.push_back(PolarHistoryFileType::hr247);
    return types;
}

QCoro::Task<integrations::ImportCounts> PolarHistoryDataParseAndSave::parseAndSaveHistoryData(
    runtime::ServiceRegistry *registry, Request request, PolarImportProgress progress)
{
    // The lambda owns the request and the progress function and passes copies on, so readAndSave
    // has its own for as long as it runs. The folders it reports through tempDirectories are what
    // the surrounding call gets to clean up.
    return history_import::readAndSaveCleaningUp(
        QStringLiteral("Failed to parse and save Polar history data"),
        [registry, request = std::move(request), progress = std::move(progress)](
            QStringList *tempDirectories) {
            return history_run::readAndSave(registry, request, progress, tempDirectories);
        });
}

namespace {

// What the shared import controller needs to speak for Polar. Both functions are static members,
// so they can be given as plain pointers, without an instance.
history_import::ImportProvider polarImport()
{
    return {.logName = QStringLiteral("Polar"),
            .preparingStatus = QStringLiteral("Importing..."),
            .syncFailureLog = QStringLiteral("Failed to import Polar history data"),
            .statusForProgress = &PolarIntegrationInfoController::statusForProgress,
            .resultText = &PolarIntegrationInfoController::formatImportResults};
}

} // namespace

PolarIntegrationInfoController::PolarIntegrationInfoController(runtime::ServiceRegistry &registry)
    : PolarIntegrationInfoController(registry, Options{})
{}

PolarIntegrationInfoController::PolarIntegrationInfoController(runtime::ServiceRegistry &registry,
                                                               Options options)
    : HistoryImportController(
        registry, options, polarImport(), integrations::polarHistoricalImportConfiguration())
{}

PolarIntegrationInfoController::~PolarIntegrationInfoController() = default;

integrations::AvailableIntegration PolarIntegrationInfoController::integration() const
{
    // The entry is dereferenced without a fallback, so the catalogue has to contain "polar".
    return *integrations::catalogueEntry(QStringLiteral("polar"));
}

// Splits one progress value into two stages of 0 to 100 percent, the first up to 0.3 and the
// second from there to 1: 0.15 shows 50% extracted and 0.65 shows 50% processed.
QString PolarIntegrationInfoController::statusForProgress(double value)
{
    // NaN fails every "less than" test and would end up in the rounding at the bottom, so it is
    // caught first.
    if (std::isnan(value) || value >= 1.0)
        return QStringLiteral("Finalizing import...");
    if (value < 0.3)
        return QStringLiteral("Extracting files... ")
               + QString::number(history_run::roundHalfAway(value * 100 / 0.3)) + QLatin1Char('%');
    return QStringLiteral("Processing files... ")
           + QString::number(history_run::roundHalfAway((value - 0.3) * 100 / 0.7))
           + QLatin1Char('%');
}

QCoro::Task<integrations::ImportCounts>
PolarIntegrationInfoController::performImport(std::optional<common::DateTime> start,
                                              std::optional<common::DateTime> end,
                                              std::vector<QString> dataTypes,
                                              bool overrideExisting,
                                              QString path,
                                              std::function<void(double)> onProgress)
{
    // The choice is filled by position. start and end have the same type, so swapping them would
    // still compile.
    return startImport({start, end, std::move(dataTypes), overrideExisting, std::move(path)},
                       std::move(onProgress));
}

// requestFor turns the chosen keys into file types through polarFileTypesForKeys. The run receives
// the registry's address, so the registry has to outlive it.
history_import::ImportRun
PolarIntegrationInfoController::importRun(history_import::ImportChoice choice)
{
    return history_import::importRunOf(&registry(),
                                       history_import::requestFor(choice, &polarFileTypesForKeys),
                                       &PolarHistoryDataParseAndSave::parseAndSaveHistoryData);
}

QString
PolarIntegrationInfoController::formatImportResults(const integrations::ImportCounts &counts)
{
    // The %1 of a text stands for the count under its key. nightlyRecovery has no row, so its
    // count gets no text even when it was requested.
    static constexpr history_import::CountText texts[] = {
        {"trainingSession", "Imported %1 training sessions"},
        {"sleepResult", "%1 sleep records"},
        {"activity", "%1 activity records"},
        {"hr247", "%1 heart rate records"},
    };
    return history_import::countTexts(counts, texts);
}

} // namespace tavrolo::polar_export
