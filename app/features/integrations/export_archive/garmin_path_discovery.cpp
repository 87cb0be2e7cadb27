/*
 * Finds the folders of an export that hold .fit files or known JSON files, unpacking zip archives
 * on the way. discoverIn takes a zip file or a folder, and Walk::discover searches it from the
 * likeliest place to the least: the folder itself, the DI_CONNECT layout, archives lying in it,
 * then its subfolders. discoverFitFilePathsOn runs this on a worker and sends progress back to the
 * calling thread. Unpacked folders gather in the ExtractionContext; on success their list goes to
 * the caller with the result, on failure they are removed.
 */
#include "features/integrations/export_archive/garmin_path_discovery.h"

#include "logging/log_manager.h"
#include "runtime/worker_pool.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaObject>

#include <functional>
#include <memory>

namespace tavrolo::export_archive {

namespace {

using common::Failure;

// Links are left out of both listings, so the walk can neither leave the chosen tree nor run in a
// circle.
constexpr QDir::Filters fileFilter = QDir::Files | QDir::Hidden | QDir::NoSymLinks;
constexpr QDir::Filters folderFilter =
    QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks;

// Looks at files directly in the folder and stops at the first match. A missing folder lists
// nothing and gives false.
bool anyFile(const QString &folder, const std::function<bool(const QFileInfo &)> &test)
{
    for (const QFileInfo &info : QDir(folder).entryInfoList(fileFilter, QDir::Name)) {
        if (test(info))
            return true;
    }
    return false;
}

// These are the names getFileType sorts into its JSON kinds. Keep the two in step: a kind known
// only there would not get its folder found.
bool isRelevantJsonName(const QString &fileName)
{
    const QString name = fileName.toLower();
    return name.contains(QStringLiteral("heartratezones.json"))
           || name.contains(QStringLiteral("powerzones.json"))
           || name.contains(QStringLiteral("sleepdata.json"))
           || (name.contains(QStringLiteral("udsfile")) && name.endsWith(QStringLiteral(".json")));
}

QFileInfoList subfolders(const QString &folder)
{
    return QDir(folder).entryInfoList(folderFilter, QDir::Name);
}

struct DirectoryResult
{
    QStringList fitDirectories;
    QStringList jsonDirectories;

    // Appends in order and does not look for duplicates.
    void add(const DirectoryResult &other)
    {
        fitDirectories << other.fitDirectories;
        jsonDirectories << other.jsonDirectories;
    }

    [[nodiscard]] bool empty() const
    {
        return fitDirectories.isEmpty() && jsonDirectories.isEmpty();
    }
};

// A folder that is a plain folder and not a link.
bool isRealFolder(const QString &path)
{
    const QFileInfo info(path);
    return info.isDir() && !info.isSymLink();
}

// Searches one tree. All extractions go through the shared context, which must outlive the walk
// and ends up listing each folder they made.
class Walk final
{
public:
    explicit Walk(ExtractionContext &context)
        : m_context(context)
    {}

    // mayExtract: archives found here are unpacked; false inside an inner archive.
    common::Result<DirectoryResult, QString>
    discover(const QString &folder, int depth, bool mayExtract);

private:
    QStringList processUploadedFiles(const QString &folder);
    QStringList findAllDirectoriesWithFitFiles(const QString &folder, int depth);

    ExtractionContext &m_context;
};

// Unlike discover, goes on below a folder that has FIT files, so "a" and "a/b" can both be listed.
// Depth starts at 0, so the default limit of 32 allows 33 levels.
QStringList Walk::findAllDirectoriesWithFitFiles(const QString &folder, int depth)
{
    QStringList result;
    if (depth > m_context.limits.maxDepth || !isRealFolder(folder))
        return result;
    if (directoryContainsFitFiles(folder))
        result << folder;
    for (const QFileInfo &sub : subfolders(folder))
        result << findAllDirectoriesWithFitFiles(sub.filePath(), depth + 1);
    return result;
}

// A failed archive is logged and yields an empty list instead of an error, so discover can still
// report the wellness and aggregator folders. Folders unpacked before the failure stay registered
// in the context.
QStringList Walk::processUploadedFiles(const QString &folder)
{
    auto &log = logging::getLogger();
    auto extracted = extractAllZipsInDirectoryIo(folder, m_context);
    if (!extracted) {
        log.error(QStringLiteral("Failed to process uploaded files directory"), extracted.error());
        return {};
    }
    QStringList result;
    for (const auto &[name, extraction] : extracted.value()) {
        // FIT files at the top of the archive settle it; its subfolders are searched only when
        // there are none.
        if (directoryContainsFitFiles(extraction.tempDirectory))
            result << extraction.tempDirectory;
        else
            result << findAllDirectoriesWithFitFiles(extraction.tempDirectory, 0);
    }
    log.info(QStringLiteral("Processed ") + QString::number(extracted.value().size())
             + QStringLiteral(" zip files from uploaded files directory"));
    return result;
}

common::Result<DirectoryResult, QString>
Walk::discover(const QString &folder, int depth, bool mayExtract)
{
    auto &log = logging::getLogger();
    DirectoryResult result;
    // Too deep a folder counts as empty and does not fail the discovery.
    if (depth > m_context.limits.maxDepth)
        return result;
    if (!isRealFolder(folder)) {
        log.warning(QStringLiteral("Directory does not exist: ") + folder);
        return result;
    }
    if (directoryContainsFitFiles(folder)) {
        result.fitDirectories << folder;
        log.debug(QStringLiteral("Found FIT files directly in: ") + folder);
    }
    if (directoryContainsRelevantJsonFiles(folder)) {
        result.jsonDirectories << folder;
        log.debug(QStringLiteral("Found JSON files directly in: ") + folder);
    }
    // A direct hit ends the search of this folder: DI_CONNECT, archives and subfolders are then
    // not looked at.
    if (!result.empty())
        return result;

    const QString connect = folder + QStringLiteral("/DI_CONNECT");
    if (isRealFolder(connect)) {
        log.debug(QStringLiteral("Found DI_CONNECT folder, checking for data..."));
        const QString uploaded = connect + QStringLiteral("/DI-Connect-Uploaded-Files");
        // Inside an inner archive mayExtract is false, and the uploaded archives are left packed.
        if (isRealFolder(uploaded) && mayExtract) {
            log.debug(QStringLiteral("Found DI-Connect-Uploaded-Files, processing zip files..."));
            result.fitDirectories << processUploadedFiles(uploaded);
        }
        const QString wellness = connect + QStringLiteral("/DI-Connect-Wellness");
        if (isRealFolder(wellness)) {
            log.debug(QStringLiteral("Found DI-Connect-Wellness, checking for JSON files..."));
            if (directoryContainsRelevantJsonFiles(wellness))
                result.jsonDirectories << wellness;
        }
        const QString aggregator = connect + QStringLiteral("/DI-Connect-Aggregator");
        if (isRealFolder(aggregator)) {
            log.debug(QStringLiteral("Found DI-Connect-Aggregator, checking for UDS files..."));
            if (directoryContainsRelevantJsonFiles(aggregator))
                result.jsonDirectories << aggregator;
        }
    }

    // Archives are unpacked only while nothing else was found, which spares the time and disk
    // space when the data already lies open.
    if (result.empty() && mayExtract && directoryContainsZipFiles(folder)) {
        log.debug(QStringLiteral("Found zip files in directory, extracting..."));
        auto extracted = extractAllZipsInDirectoryIo(folder, m_context);
        if (!extracted)
            return Failure{extracted.error()};
        for (const auto &[name, extraction] : extracted.value()) {
            // The unpacked folder is a new root, so depth restarts at 0. Passing false bounds the
            // nesting: a chosen zip may hold archives, but archives within those stay packed.
            auto inner = discover(extraction.tempDirectory, 0, false);
            if (!inner)
                return inner;
            result.add(inner.value());
        }
    }

    // Also reached when the archives above held nothing of use. Every subfolder is searched, so
    // data spread over siblings is gathered together.
    if (result.empty()) {
        for (const QFileInfo &sub : subfolders(folder)) {
            auto inner = discover(sub.filePath(), depth + 1, mayExtract);
            if (!inner)
                return inner;
            result.add(inner.value());
        }
    }
    return result;
}

common::Result<GarminPathDiscoveryResult, QString>
discoverIn(const QString &path, const ExtractionProgress &progress, ExtractionContext &context)
{
    auto &log = logging::getLogger();
    Walk walk(context);
    common::Result<DirectoryResult, QString> found = DirectoryResult{};
    switch (getPathType(path)) {
    case PathType::file: {
        // Tested here, before extraction, so that a wrong choice gets a message telling the user
        // what to pick.
        if (!isZipFile(path))
            return Failure{QStringLiteral(
                "Selected file is not a zip file. Please select a .zip file or a directory.")};
        log.info(QStringLiteral("User selected a zip file, extracting..."));
        // Progress covers this outer archive only; the archives found inside it, and those in a
        // chosen folder, are unpacked without reports.
        auto extracted = extractZipToTempIo(path, context, progress);
        if (!extracted)
            return Failure{extracted.error()};
        // True although this is already an unpacked archive, because an export carries its
        // uploaded files as zips inside the outer one.
        found = walk.discover(extracted.value().tempDirectory, 0, true);
        break;
    }
    case PathType::directory:
        log.info(QStringLiteral("User selected a directory, discovering structure..."));
        found = walk.discover(QDir::cleanPath(path), 0, true);
        break;
    default:
        return Failure{QStringLiteral("Invalid path type: ") + path};
    }
    if (!found)
        return Failure{found.error()};
    // Finding nothing is a Failure, so discoverFitFilePaths also removes the folders unpacked in
    // vain.
    if (found.value().empty())
        return Failure{QStringLiteral("No .fit or .json files found in the selected path. Please "
                                      "check your Garmin export data.")};
    log.info(QStringLiteral("Discovery complete: found ")
             + QString::number(found.value().fitDirectories.size())
             + QStringLiteral(" directories with FIT files, ")
             + QString::number(found.value().jsonDirectories.size())
             + QStringLiteral(" directories with JSON files"));
    // Built after the walk, when the context lists every folder made. The caller now has to remove
    // them.
    return GarminPathDiscoveryResult{found.value().fitDirectories,
                                     found.value().jsonDirectories,
                                     context.tempDirectories,
                                     context.damagedEntries};
}

} // namespace

bool directoryContainsFitFiles(const QString &folder)
{
    return anyFile(folder, [](const QFileInfo &info) {
        return info.filePath().toLower().endsWith(QStringLiteral(".fit"));
    });
}

bool directoryContainsZipFiles(const QString &folder)
{
    return anyFile(folder, [](const QFileInfo &info) { return isZipFile(info.filePath()); });
}

bool directoryContainsRelevantJsonFiles(const QString &folder)
{
    return anyFile(folder,
                   [](const QFileInfo &info) { return isRelevantJsonName(info.fileName()); });
}

// `context` is a copy, so the caller's lists stay as they were and the result carries the new
// ones. The cancel flag is held by shared pointer, so the caller's copy still stops the work.
common::Result<GarminPathDiscoveryResult, QString> discoverFitFilePaths(
    const QString &path, const ExtractionProgress &progress, ExtractionContext context)
{
    auto result = discoverIn(path, progress, context);
    if (!result) {
        logging::getLogger().error(QStringLiteral("Failed to discover FIT file paths"),
                                   result.error());
        cleanupTempDirectories(context.tempDirectories);
    }
    return result;
}

// Wraps `progress` so that it may be called from a worker yet runs on the thread that calls this
// function. That thread needs an event loop, and the receiver must live on it, or the check and
// the call below could race with its destruction.
ExtractionProgress progressOnThreadOf(QPointer<QObject> receiver, ExtractionProgress progress)
{
    // An empty callback stays empty, so the extraction's own test skips it and nothing is posted.
    if (!progress)
        return {};
    // The relay lives on the caller's thread for as long as a copy of the callback does, so
    // a worker always posts to a live object; the receiver is checked on its own thread.
    std::shared_ptr<QObject> relay(new QObject, [](QObject *object) { object->deleteLater(); });
    return
        [relay, receiver = std::move(receiver), progress = std::move(progress)](double fraction) {
            QMetaObject::invokeMethod(
                relay.get(),
                [receiver, progress, fraction] {
                    // The receiver may be gone by the time the queued call arrives; the report is
                    // then dropped.
                    if (receiver)
                        progress(fraction);
                },
                Qt::QueuedConnection);
        };
}

// `pool` is taken by reference and must live until the task is done; the other arguments are owned
// by the coroutine.
QCoro::Task<common::Result<GarminPathDiscoveryResult, QString>>
discoverFitFilePathsOn(runtime::WorkerPool &pool,
                       QString path,
                       QPointer<QObject> progressReceiver,
                       ExtractionProgress progress,
                       ExtractionContext context)
{
    // Has to happen before the work moves to the pool, since the relay belongs to the thread that
    // creates it.
    auto relayed = progressOnThreadOf(std::move(progressReceiver), std::move(progress));
    // Owns its path, callback and context, so the worker does not reach into the coroutine's
    // variables.
    auto work =
        [path = std::move(path), relayed = std::move(relayed), context = std::move(context)] {
            return discoverFitFilePaths(path, relayed, context);
        };
    co_return co_await pool.run(std::move(work));
}

} // namespace tavrolo::export_archive
