#include "features/integrations/export_archive/polar_path_discovery.h"

#include "logging/log_manager.h"
#include "runtime/worker_pool.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace tavrolo::export_archive {

namespace {

using common::Failure;

void collectJsonDirs(const QString &folder, int depth, int maxDepth, QStringList &result)
{
    if (depth > maxDepth)
        return;
    const QDir dir(folder);
    const QFileInfoList files =
        dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
    const bool hasJson = std::any_of(files.begin(), files.end(), [](const QFileInfo &info) {
        return info.filePath().toLower().endsWith(QStringLiteral(".json"));
    });
    if (hasJson && !result.contains(folder)) {
        result << folder;
        logging::getLogger().debug(QStringLiteral("Found JSON directory: ") + folder);
    }
    for (const QFileInfo &sub : dir.entryInfoList(
             QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks, QDir::Name))
        collectJsonDirs(sub.filePath(), depth + 1, maxDepth, result);
}

common::Result<PolarPathDiscoveryResult, QString> discoverIn(const QString &path,
                                                             ExtractionContext &context)
{
    auto &log = logging::getLogger();
    log.debug(QStringLiteral("Discovering JSON files from: ") + path);
    const PathType type = getPathType(path);
    QStringList folders;
    if (type == PathType::file && isZipFile(path)) {
        log.debug(QStringLiteral("User selected ZIP file: ") + path);
        auto extracted = extractZipToTempIo(path, context);
        if (!extracted)
            return Failure{extracted.error()};
        folders =
            discoverJsonDirsInDirectory(extracted.value().tempDirectory, context.limits.maxDepth);
    } else if (type != PathType::directory) {
        return Failure{QStringLiteral("Unsupported path type: ") + pathTypeName(type)
                       + QStringLiteral(" for ") + path};
    } else {
        log.debug(QStringLiteral("User selected directory: ") + path);
        folders = discoverJsonDirsInDirectory(QDir::cleanPath(path), context.limits.maxDepth);
    }
    folders.removeDuplicates();
    std::sort(folders.begin(), folders.end());
    log.info(QStringLiteral("Found ") + QString::number(folders.size())
             + QStringLiteral(" directories with JSON files"));
    return PolarPathDiscoveryResult{folders, context.tempDirectories, context.damagedEntries};
}

} // namespace

ExtractionContext polarExtractionContext()
{
    ExtractionContext context;
    context.prefix = QStringLiteral("polar_extract_");
    return context;
}

QStringList discoverJsonDirsInDirectory(const QString &folder, int maxDepth)
{
    const QFileInfo info(folder);
    if (!info.isDir() || info.isSymLink()) {
        logging::getLogger().warning(QStringLiteral("Directory does not exist: ") + folder);
        return {};
    }
    QStringList result;
    collectJsonDirs(folder, 0, maxDepth, result);
    return result;
}

common::Result<PolarPathDiscoveryResult, QString> discoverJsonFilePaths(const QString &path,
                                                                        ExtractionContext context)
{
    auto result = discoverIn(path, context);
    if (!result) {
        logging::getLogger().error(QStringLiteral("Failed to discover JSON files"), result.error());
        cleanupTempDirectories(context.tempDirectories);
    }
    return result;
}

QCoro::Task<common::Result<PolarPathDiscoveryResult, QString>>
discoverJsonFilePathsOn(runtime::WorkerPool &pool, QString path, ExtractionContext context)
{
    auto work = [path = std::move(path), context = std::move(context)] {
        return discoverJsonFilePaths(path, context);
    };
    co_return co_await pool.run(std::move(work));
}

} // namespace tavrolo::export_archive
