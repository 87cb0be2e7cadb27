/*
 * Imports a Garmin export from a path into the database and the athlete settings. Training
 * sessions and zones are saved while their file is processed; sleep and daily records are first
 * gathered by date, with JSON and FIT apart, and saved by saveMerged once the files are done. The
 * coroutines share one counts object and one progress callback, whose scale is split into 0 to 0.3
 * for extraction, 0.3 to 0.7 for files, 0.7 to 0.85 for sleep and 0.85 to 1 for daily activity.
 * The controller at the end turns the user's choice into a request and starts this chain.
 */
#include "features/integrations/garmin_export/garmin_history_import.h"

#include "common/json_member.h"
#include "data/database/tavrolo_database.h"
#include "features/activity/sync/garmin_daily_activity_sync.h"
#include "features/integrations/device_service.h"
#include "features/integrations/export_archive/garmin_path_discovery.h"
#include "features/integrations/garmin/garmin_sleep_sync.h"
#include "features/integrations/garmin/garmin_stores.h"
#include "features/integrations/garmin_export/daily_activity.h"
#include "features/integrations/garmin_export/sleep_parser.h"
#include "features/integrations/garmin_export/uds_parser.h"
#include "features/integrations/garmin_export/zones_parser.h"
#include "features/integrations/history_import/history_import_pipeline.h"
#include "features/settings/athlete_settings_use_cases.h"
#include "features/training/data/save_session.h"
#include "features/training/usecases/manual_import_training_session.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "runtime/worker_pool.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <qcoro/qcorotimer.h>

#include <cmath>
#include <map>
#include <stdexcept>

namespace tavrolo::garmin_export {

namespace {
using export_archive::GarminFile;
using export_archive::GarminHistoryFileType;
using Json = nlohmann::ordered_json;
using history_import::addCount;
using history_import::onPool;
using history_import::percent;

/// Records by calendar date in the order each date first came; a later record of a date
/// replaces the earlier one in place.
class DateMap
{
public:
    // A record without a textual calendarDate is dropped silently, since it could be neither
    // matched with the other source nor filtered by range. The text itself is the key, so both
    // sources must write a date the same way to be merged.
    void put(const Json &record)
    {
        const auto *found = common::jsonMember(record, "calendarDate");
        if (!found || !found->is_string())
            return;
        const QString date = QString::fromStdString(found->get<std::string>());
        // This test must come before the assignment below, which inserts the date; afterwards it
        // would always find the date and the order would stay empty.
        if (!m_records.contains(date))
            m_order.push_back(date);
        m_records[date] = record;
    }

    [[nodiscard]] bool contains(const QString &date) const { return m_records.contains(date); }

    // Returns a copy, or nothing for an unknown date, which is the form in which the mergers
    // expect an absent side.
    [[nodiscard]] std::optional<Json> get(const QString &date) const
    {
        const auto found = m_records.find(date);
        if (found == m_records.end())
            return std::nullopt;
        return found->second;
    }

    // Dates in order of first arrival, which need not be calendar order.
    [[nodiscard]] const std::vector<QString> &dates() const { return m_order; }

private:
    std::vector<QString> m_order;
    std::map<QString, Json> m_records;
};

/// The dates of `first` in their order, then those only `second` holds.
std::vector<QString> mergedDates(const DateMap &first, const DateMap &second)
{
    std::vector<QString> dates = first.dates();
    for (const QString &date : second.dates()) {
        if (!first.contains(date))
            dates.push_back(date);
    }
    return dates;
}

/// The chosen range by calendar date and by instant; no bound keeps everything.
struct RangeFilter
{
    // Both bounds are inclusive, and each may be missing on its own.
    std::optional<common::DateTime> start;
    std::optional<common::DateTime> end;

    // Compares whole local days. With a start on the 10th at 15:00 the record of the 10th is kept,
    // while keepsTime drops a session that began at 14:00 that day.
    [[nodiscard]] bool keepsDate(const QString &calendarDate) const
    {
        const QDate date = QDate::fromString(calendarDate, Qt::ISODate);
        // A date that cannot be read cannot be placed in a range, so it passes only when no bound
        // is set.
        if (!date.isValid())
            return !start && !end;
        if (start && date < start->toLocal().date())
            return false;
        return !(end && date > end->toLocal().date());
    }

    // For records with an exact start, compared as instants in microseconds, so the time zones of
    // the bounds and of the session do not matter.
    [[nodiscard]] bool keepsTime(const common::DateTime &time) const
    {
        if (start && time.microsecondsSinceEpoch() < start->microsecondsSinceEpoch())
            return false;
        return !(end && time.microsecondsSinceEpoch() > end->microsecondsSinceEpoch());
    }
};

/// What the file phase gathers for the merge phases.
struct Gathered
{
    // The sources stay apart because a later record replaces an earlier one of the same date
    // within a map. In one shared map a FIT night could wipe out the JSON night instead of being
    // merged with it.
    DateMap jsonSleep;
    DateMap fitSleep;
    DateMap jsonDaily;
    DateMap fitDaily;
};

// Workers get the file handle by value; the parsers only read it.
std::optional<Json> fitSleepOrNothing(std::shared_ptr<GarminFile> file)
{
    return parseSleepDataFromFit(*file);
}

std::optional<Json> fitDailyOrNothing(std::shared_ptr<GarminFile> file)
{
    return parseDailyActivityFromFit(*file);
}

// Runs on a worker, so it takes its arguments by value and shares nothing with the waiting
// coroutine.
training::ParsedActivityFile parseGarminActivity(QByteArray bytes, QString id)
{
    return training::parseActivityFile(
        training::ActivityFileFormat::Fit,
        std::move(bytes),
        {.idFromIntegration = std::move(id), .integration = QStringLiteral("garmin")});
}

// Reads the file here, parses it on the pool and saves the session back in this coroutine. A read
// or parse error is thrown to the caller; a file without a session, or with one outside the range,
// is skipped without an error or a count. The registry and counts are raw pointers and must
// outlive the task.
QCoro::Task<void> processTrainingSession(runtime::ServiceRegistry *registry,
                                         std::shared_ptr<GarminFile> file,
                                         bool shouldOverride,
                                         RangeFilter range,
                                         integrations::ImportCounts *counts)
{
    const QString path = file->path();
    auto bytes = file->readAsBytes();
    if (!bytes)
        throw std::runtime_error(bytes.error().toStdString());
    const QString id = garminActivityIdFromFileName(QFileInfo(path).fileName());
    auto parsing = onPool(
        registry->tryFind<runtime::WorkerPool>(), &parseGarminActivity, std::move(*bytes), id);
    const training::ParsedActivityFile parsed = co_await std::move(parsing);
    // Warnings are logged before the error check, so they are kept even when the file is then
    // refused.
    for (const QString &warning : parsed.warnings)
        logging::getLogger().warning(path + QStringLiteral(": ") + warning);
    if (parsed.error)
        throw std::runtime_error(parsed.error->toStdString());
    if (!parsed.session || !range.keepsTime(parsed.session->startTime()))
        co_return;
    const auto database = registry->find<database::TavroloDatabase>();
    auto saving = training::saveTrainingSession(
        *database, *registry, *parsed.session, {.shouldOverride = shouldOverride});
    co_await std::move(saving);
    // Counted only after the save has finished, so a save that throws adds nothing to the result.
    addCount(*counts, "trainingSession");
    logging::getLogger().info(QStringLiteral("Saved training session: ") + parsed.session->id());
}

// Handles one file by its type. Sessions and zones are written at once, while sleep and daily
// records only go into gathered, so nothing of them is stored until saveMerged runs.
QCoro::Task<void> processFile(runtime::ServiceRegistry *registry,
                              std::shared_ptr<GarminFile> file,
                              GarminHistoryFileType type,
                              bool shouldOverride,
                              RangeFilter range,
                              Gathered *gathered,
                              integrations::ImportCounts *counts)
{
    const auto pool = registry->tryFind<runtime::WorkerPool>();
    switch (type) {
    case GarminHistoryFileType::trainingSession: {
        auto processing = processTrainingSession(registry, file, shouldOverride, range, counts);
        co_await std::move(processing);
        break;
    }
    case GarminHistoryFileType::dailyActivity: {
        // The type does not tell a night from a day, so the file is tried as sleep first and as
        // daily activity only if that yields nothing. One FIT file therefore fills at most one of
        // the two maps.
        auto sleepParse = onPool(pool, &fitSleepOrNothing, file);
        if (const std::optional<Json> sleep = co_await std::move(sleepParse)) {
            gathered->fitSleep.put(*sleep);
            break;
        }
        auto dailyParse = onPool(pool, &fitDailyOrNothing, file);
        if (const std::optional<Json> daily = co_await std::move(dailyParse)) {
            gathered->fitDaily.put(*daily);
            break;
        }
        // Content of neither kind is not an error; the file is just noted at debug level and does
        // not count as refused.
        logging::getLogger().debug(QStringLiteral("FIT file ") + file->path()
                                   + QStringLiteral(" did not contain monitoring data."));
        break;
    }
    case GarminHistoryFileType::heartRateZones: {
        // Zones are written straight to the settings and not gathered, so with several zone files
        // each successful update follows the one before, in the order of the file list.
        const auto zones = parseGarminHeartRateZones(*file);
        if (!zones)
            break;
        const auto useCase = registry->find<settings::UpdateAthleteSettingsUseCase>();
        auto updating = useCase->updateHeartRateZones({zones->zones, zones->maxHeartRate});
        const auto updated = co_await std::move(updating);
        // Only an update that reports success is counted and logged.
        if (updated) {
            addCount(*counts, "heartRateZones");
            logging::getLogger().info(QStringLiteral("Updated heart rate zones: Max HR ")
                                      + QString::number(zones->maxHeartRate));
        }
        break;
    }
    case GarminHistoryFileType::powerZones: {
        const auto zones = parseGarminPowerZones(*file);
        if (!zones)
            break;
        const auto useCase = registry->find<settings::UpdateAthleteSettingsUseCase>();
        settings::UpdatePowerZonesParams params;
        // The parsed sports are copied one by one into the parameter's own list, together with the
        // FTP below, so zones and threshold are updated in a single call.
        for (const auto &[sport, list] : zones->zonesBySport)
            params.zonesBySport.emplace_back(sport, list);
        params.ftp = zones->ftp;
        auto updating = useCase->updatePowerZones(std::move(params));
        const auto updated = co_await std::move(updating);
        if (updated) {
            addCount(*counts, "powerZones");
            logging::getLogger().info(QStringLiteral("Updated power zones: FTP ")
                                      + QString::number(zones->ftp));
        }
        break;
    }
    case GarminHistoryFileType::sleepData:
        if (const auto nights = parseGarminSleepData(*file)) {
            // One JSON file can hold many nights. Each is stored under its own date, and a night
            // repeated in a later file replaces the earlier one.
            for (const Json &night : *nights)
                gathered->jsonSleep.put(night);
        }
        break;
    case GarminHistoryFileType::dailyWellness:
        if (const auto days = parseGarminUdsJsonData(*file)) {
            for (const Json &day : *days)
                gathered->jsonDaily.put(day);
        }
        break;
    case GarminHistoryFileType::unknown:
        break;
    }
}

struct ListedFile
{
    std::shared_ptr<GarminFile> file;
    GarminHistoryFileType type;
};

/// The direct files of each folder whose extension (any letter case) and type are selected;
/// by name, so that the order of the zone files, of which the last wins, is the same on every
/// platform.
std::vector<ListedFile> listFiles(const QStringList &folders,
                                  const QString &extension,
                                  const std::vector<GarminHistoryFileType> &types)
{
    std::vector<ListedFile> files;
    for (const QString &folder : folders) {
        const QDir dir(folder);
        // A missing folder ends the whole import: the listing runs before the per-file processing,
        // so this exception is not turned into a single refused file.
        if (!dir.exists())
            throw std::runtime_error(
                QString(QStringLiteral("Cannot list ") + folder).toStdString());
        // Hidden files are included, and subfolders are not entered.
        const QFileInfoList entries =
            dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
        for (const QFileInfo &entry : entries) {
            // If a folder is listed for both FIT and JSON, the extension keeps its files from
            // being taken twice.
            if (!entry.fileName().endsWith(extension, Qt::CaseInsensitive))
                continue;
            const GarminHistoryFileType type = export_archive::getFileType(entry.fileName());
            // The type comes from the file name alone; nothing is opened here. Files of a type the
            // user did not choose are left out now, so they do not count towards the progress
            // total.
            if (type == GarminHistoryFileType::unknown
                || std::ranges::find(types, type) == types.end())
                continue;
            files.push_back({export_archive::createGarminFileImpl(entry), type});
        }
    }
    return files;
}

// Expects at least one source to be true, as holds for dates taken from mergedDates; with neither
// it would answer "fit".
QString sourcesOf(bool json, bool fit)
{
    if (json && fit)
        return QStringLiteral("json+fit");
    return json ? QStringLiteral("json") : QStringLiteral("fit");
}

// Saves the gathered nights, then the days. Each date is tried on its own: a failure is logged
// with its date and the loop moves on, so one bad record does not cost the others. The reference
// parameters must stay alive until the task ends, which the caller ensures by awaiting it in the
// same scope.
QCoro::Task<void> saveMerged(runtime::ServiceRegistry *registry,
                             const Gathered &gathered,
                             const RangeFilter &range,
                             const GarminImportProgress &progress,
                             integrations::ImportCounts &counts)
{
    // An import of only sessions or zones ends here, before the stores needed for merging are
    // looked up.
    if (gathered.jsonSleep.dates().empty() && gathered.fitSleep.dates().empty()
        && gathered.jsonDaily.dates().empty() && gathered.fitDaily.dates().empty())
        co_return;
    const auto database = registry->find<database::TavroloDatabase>();
    // One device service serves both loops.
    integrations::DeviceService devices(database);
    const garmin_integration::GarminStores stores =
        garmin_integration::GarminStores::fromRegistry(*registry);

    std::vector<QString> sleepDates;
    // The range is applied before the loop, so the total used for progress counts only the nights
    // that will be tried.
    for (const QString &date : mergedDates(gathered.jsonSleep, gathered.fitSleep)) {
        if (range.keepsDate(date))
            sleepDates.push_back(date);
    }
    int saved = 0;
    const auto sleepTotal = static_cast<double>(sleepDates.size());
    for (const QString &date : sleepDates) {
        const bool json = gathered.jsonSleep.contains(date);
        const bool fit = gathered.fitSleep.contains(date);
        std::optional<QString> failure;
        try {
            const auto merged =
                mergeSleepData(gathered.jsonSleep.get(date), gathered.fitSleep.get(date));
            // Each date comes from one of the two maps, so a merge should have a side to return;
            // the check protects the dereference below.
            if (!merged)
                throw std::runtime_error("nothing to merge");
            auto saving =
                garmin_integration::saveGarminSleepEntityFromJsonSimple(stores, *merged, devices);
            co_await std::move(saving);
        } catch (...) {
            // errorMessage takes no argument, so it is called inside the handler, while the
            // exception is still the current one.
            failure = runtime::errorMessage();
        }
        if (failure) {
            logging::getLogger().warning(
                QStringLiteral("Failed to save merged sleep record for ") + date, *failure);
            continue;
        }
        ++saved;
        addCount(counts, "sleepData");
        logging::getLogger().info(QStringLiteral("Saved sleep record for ") + date
                                  + QStringLiteral(" (sources: ") + sourcesOf(json, fit)
                                  + QLatin1Char(')'));
        // Reports every fifth save and the last. With 12 nights and no failures that is after 5,
        // 10 and 12; after 5 the value is 0.7 + 0.15 × 5/12 = 0.7625, while the text shows the
        // share of this phase, 5/12. The division is sound because a save implies a total of at
        // least one.
        if (saved % 5 == 0 || saved == static_cast<int>(sleepTotal))
            progress(0.7 + 0.15 * saved / sleepTotal,
                     QStringLiteral("Merging sleep data... ") + percent(saved / sleepTotal));
    }

    std::vector<QString> dailyDates;
    for (const QString &date : mergedDates(gathered.jsonDaily, gathered.fitDaily)) {
        if (range.keepsDate(date))
            dailyDates.push_back(date);
    }
    // The save function is created once and then called for each day with the shared device
    // service.
    const auto save = activity_sync::saveGarminActivitySummaryJson(database);
    // The counter starts again because it is now measured against the number of days.
    saved = 0;
    const auto dailyTotal = static_cast<double>(dailyDates.size());
    for (const QString &date : dailyDates) {
        std::optional<QString> failure;
        try {
            const auto merged =
                mergeDailyActivityData(gathered.jsonDaily.get(date), gathered.fitDaily.get(date));
            if (!merged)
                throw std::runtime_error("nothing to merge");
            auto saving = save(*merged, devices);
            co_await std::move(saving);
        } catch (...) {
            failure = runtime::errorMessage();
        }
        if (failure) {
            logging::getLogger().warning(
                QStringLiteral("Failed to save merged daily activity record for ") + date,
                *failure);
            continue;
        }
        ++saved;
        addCount(counts, "dailyActivity");
        // Same rhythm as for sleep, on the last stretch of the scale: after 10 of 20 days the
        // value is 0.85 + 0.15 × 10/20 = 0.925.
        if (saved % 5 == 0 || saved == static_cast<int>(dailyTotal))
            progress(0.85 + 0.15 * saved / dailyTotal,
                     QStringLiteral("Merging activity data... ") + percent(saved / dailyTotal));
    }
}

// Runs the phases in order: discover and extract, list, process, merge. Problems with the archive
// or the folders throw and end the import, while those of single files are noted in counts. The
// temporary directories are handed out through the pointer as soon as they are known, so the
// caller has them even if a later phase throws.
QCoro::Task<integrations::ImportCounts> readAndSave(runtime::ServiceRegistry *registry,
                                                    GarminHistoryDataParseAndSave::Request request,
                                                    GarminImportProgress progress,
                                                    QStringList *tempDirectories)
{
    integrations::ImportCounts counts = integrations::ImportCounts::object();
    logging::getLogger().info(QStringLiteral("Starting path discovery for: ") + request.path);
    progress(0.0, QStringLiteral("Discovering files..."));
    // Only the chosen zip reports its extraction; the receiver keeps the reports on this loop.
    const auto receiver = std::make_shared<QObject>();
    // Maps the extraction's own fraction onto the first 30 percent of the scale: half extracted is
    // reported as 0.15. The callback is captured by value, so the lambda does not depend on this
    // frame.
    auto extraction = [progress](double fraction) {
        progress(0.3 * fraction, QStringLiteral("Extracting archive... ") + percent(fraction));
    };
    // The result is held in an optional because it is filled in one of two branches, on the pool
    // if there is one and otherwise directly on this thread.
    std::optional<common::Result<export_archive::GarminPathDiscoveryResult, QString>> found;
    if (const auto pool = registry->tryFind<runtime::WorkerPool>()) {
        // The QPointer clears itself once the receiver is gone, and the receiver lives as long as
        // this coroutine's frame.
        auto discovering = export_archive::discoverFitFilePathsOn(
            *pool, request.path, QPointer<QObject>(receiver.get()), extraction, {});
        found.emplace(co_await std::move(discovering));
    } else {
        found.emplace(export_archive::discoverFitFilePaths(request.path, extraction));
    }
    // A reference into found, which must therefore stay untouched for the rest of the function.
    auto &discovered = *found;
    if (!discovered)
        throw std::runtime_error(discovered.error().toStdString());
    *tempDirectories = discovered->tempDirectories;
    // Damaged archive entries are noted in the result and do not stop the import.
    history_import::noteDamagedEntries(counts, discovered->damagedEntries);
    logging::getLogger().info(QStringLiteral("Found ")
                              + QString::number(discovered->fitDirectories.size())
                              + QStringLiteral(" directories with FIT files, ")
                              + QString::number(discovered->jsonDirectories.size())
                              + QStringLiteral(" directories with JSON files"));

    std::vector<ListedFile> files =
        listFiles(discovered->fitDirectories, QStringLiteral(".fit"), request.fileTypes);
    for (ListedFile &file :
         listFiles(discovered->jsonDirectories, QStringLiteral(".json"), request.fileTypes))
        files.push_back(std::move(file));

    const RangeFilter range{request.start, request.end};
    Gathered gathered;
    const auto total = static_cast<double>(files.size());
    // The callbacks capture files, gathered, counts and progress by reference. This holds because
    // the task is awaited below in the same frame, so those locals outlive it; do not return or
    // detach the task.
    auto processing = history_import::processEachFile(
        request.cancel,
        files.size(),
        [registry, &files, &request, range, &gathered, &counts](std::size_t index) {
            return processFile(registry,
                               files[index].file,
                               files[index].type,
                               request.shouldOverride,
                               range,
                               &gathered,
                               &counts);
        },
        [&files](std::size_t index) -> QString {
            return QStringLiteral("Failed to process file: ") + files[index].file->path();
        },
        [&files, total, &progress](std::size_t index) {
            // Reports every tenth file and the last. With 25 files that is after 10, 20 and 25;
            // after 10 the value is 0.3 + 0.4 × 10/25 = 0.46, and here the text shows this overall
            // value, not the share of files.
            if ((index + 1) % 10 == 0 || index + 1 == files.size()) {
                const double value = 0.3 + 0.4 * static_cast<double>(index + 1) / total;
                progress(value, QStringLiteral("Processing files... ") + percent(value));
            }
        },
        [&files, &counts](std::size_t index, const QString &reason) {
            // Only the bare file name is noted, without its folder.
            history_import::noteRefusedFile(
                counts, QFileInfo(files[index].file->path()).fileName(), reason);
        });
    co_await std::move(processing);
    // A cancelled import stops before the merge, so no gathered night or day is saved. Sessions
    // and zones already written in the file phase are not undone here.
    history_import::throwIfCancelled(request.cancel);

    progress(0.7, QStringLiteral("Merging data..."));
    auto merging = saveMerged(registry, gathered, range, progress, counts);
    co_await std::move(merging);
    co_return counts;
}

history_import::ImportProvider garminImport()
{
    return {.logName = QStringLiteral("Garmin"),
            .preparingStatus = QStringLiteral("Preparing import..."),
            .syncFailureLog = QStringLiteral("Failed to import Garmin Connect history data"),
            .statusForProgress = {},
            .resultText = &GarminIntegrationInfoController::formatImportResults};
}

/// The start's status is shown for a turn before the work begins.
QCoro::Task<integrations::ImportCounts>
startAfterATurn(runtime::ServiceRegistry *registry,
                GarminHistoryDataParseAndSave::Request request,
                GarminImportProgress progress)
{
    // Even a zero-length sleep resumes through a timer, which gives the event loop a pass to show
    // the status.
    auto turn = QCoro::sleepFor(std::chrono::milliseconds(0));
    co_await std::move(turn);
    auto running = GarminHistoryDataParseAndSave::parseAndSaveHistoryData(
        registry, std::move(request), std::move(progress));
    co_return co_await std::move(running);
}
} // namespace

// Translates the choice keys into file types. Keys it does not know are ignored, and a repeated
// key adds its types only once, since each key is looked up and not walked through.
std::vector<GarminHistoryFileType> garminFileTypesForKeys(const std::vector<QString> &keys)
{
    const auto has = [&keys](const char *key) {
        return std::ranges::find(keys, QString::fromLatin1(key)) != keys.end();
    };
    std::vector<GarminHistoryFileType> types;
    if (has("trainingSession"))
        types.push_back(GarminHistoryFileType::trainingSession);
    if (has("dailyActivity")) {
        // One choice stands for two kinds of file, the JSON day summaries and the FIT monitoring
        // files, whose records are merged by date later.
        types.push_back(GarminHistoryFileType::dailyWellness);
        types.push_back(GarminHistoryFileType::dailyActivity);
    }
    if (has("heartRateZones"))
        types.push_back(GarminHistoryFileType::heartRateZones);
    if (has("powerZones"))
        types.push_back(GarminHistoryFileType::powerZones);
    if (has("sleepData"))
        types.push_back(GarminHistoryFileType::sleepData);
    return types;
}

// Takes what follows the last underscore, without the extension: "a_b_77.fit" gives "77", and
// "77.FIT", having no underscore, gives "77" too. The result becomes the session's id from the
// integration, so changing this rule would give the same file a different id on the next import.
QString garminActivityIdFromFileName(const QString &fileName)
{
    const qsizetype underscore = fileName.lastIndexOf(QLatin1Char('_'));
    QString id = underscore < 0 ? fileName : fileName.mid(underscore + 1);
    id.remove(QStringLiteral(".fit"), Qt::CaseInsensitive);
    return id;
}

QCoro::Task<integrations::ImportCounts> GarminHistoryDataParseAndSave::parseAndSaveHistoryData(
    runtime::ServiceRegistry *registry, Request request, GarminImportProgress progress)
{
    // The temporary directories reach the wrapper through the pointer it passes in. The lambda's
    // captures are const, so request and progress are copied into readAndSave's value parameters,
    // and that coroutine owns what it uses.
    return history_import::readAndSaveCleaningUp(
        QStringLiteral("Failed to parse and save Garmin history data"),
        [registry, request = std::move(request), progress = std::move(progress)](
            QStringList *tempDirectories) {
            return readAndSave(registry, request, progress, tempDirectories);
        });
}

GarminIntegrationInfoController::GarminIntegrationInfoController(runtime::ServiceRegistry &registry)
    : GarminIntegrationInfoController(registry, Options{})
{}

GarminIntegrationInfoController::GarminIntegrationInfoController(runtime::ServiceRegistry &registry,
                                                                 Options options)
    : HistoryImportController(
        registry, options, garminImport(), integrations::garminHistoricalImportConfiguration())
{}

GarminIntegrationInfoController::~GarminIntegrationInfoController() = default;

integrations::AvailableIntegration GarminIntegrationInfoController::integration() const
{
    // Relies on the catalogue holding a "garmin" entry, as the lookup result is dereferenced
    // directly.
    return *integrations::catalogueEntry(QStringLiteral("garmin"));
}

QCoro::Task<integrations::ImportCounts>
GarminIntegrationInfoController::performImport(std::optional<common::DateTime> start,
                                               std::optional<common::DateTime> end,
                                               std::function<void(double)> onProgress,
                                               std::vector<QString> dataTypes,
                                               bool overrideExisting,
                                               QString path)
{
    // The choice is filled by position, so the order of these values must match the order of its
    // fields.
    return startImport({start, end, std::move(dataTypes), overrideExisting, std::move(path)},
                       std::move(onProgress));
}

history_import::ImportRun
GarminIntegrationInfoController::importRun(history_import::ImportChoice choice)
{
    // garminFileTypesForKeys turns the chosen keys into file types for the request, and
    // startAfterATurn is what starts the work.
    return history_import::importRunOf(
        &registry(), history_import::requestFor(choice, &garminFileTypesForKeys), &startAfterATurn);
}

QString
GarminIntegrationInfoController::formatImportResults(const integrations::ImportCounts &counts)
{
    // The keys must equal those given to addCount during the import. The zone texts have no %1,
    // because there the number of updates says nothing useful.
    static constexpr history_import::CountText texts[] = {
        {"trainingSession", "Imported %1 training sessions"},
        {"sleepData", "Imported %1 sleep records"},
        {"dailyActivity", "Imported %1 daily activity records"},
        {"heartRateZones", "Updated heart rate zones"},
        {"powerZones", "Updated power zones"},
    };
    return history_import::countTexts(counts, texts);
}

} // namespace tavrolo::garmin_export
