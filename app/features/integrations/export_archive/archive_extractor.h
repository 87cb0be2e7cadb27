#pragma once

#include "common/result.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace tavrolo::export_archive {

/// Bounds of one extraction. The defaults hold for real exports; tests make them tiny.
struct ArchiveLimits
{
    std::int64_t maxEntries = 200'000;
    std::int64_t maxEntryBytes = std::int64_t{4} << 30;
    std::int64_t maxTotalBytes = std::int64_t{32} << 30;
    /// Space left free on the temporary folder's volume after the extraction.
    std::int64_t freeSpaceReserve = std::int64_t{1} << 30;
    /// Past ratioFloorBytes, neither an entry, nor the entries written so far taken together,
    /// nor the whole archive as its entries declare it may have grown more than maxRatio times:
    /// many small entries add up as one large one does.
    std::int64_t maxRatio = 200;
    std::int64_t ratioFloorBytes = std::int64_t{1} << 20;
    int maxDepth = 32;
    int maxNameLength = 1024;
    std::int64_t chunkBytes = 64 * 1024;
    /// Overrides the volume's free space (tests); negative reads the volume.
    std::int64_t freeSpaceOverride = -1;
};

/// The folder of one extracted archive.
struct ZipExtractionResult
{
    QString tempDirectory;
    /// Entries that could not be read whole (a CRC error, an unknown method): skipped, the
    /// others written.
    QStringList damagedEntries;
};

/// Progress as the fraction of entries handled, 0 to 1.
using ExtractionProgress = std::function<void(double)>;

/// What one discovery shares with its extractions: the prefix of their folders, the limits,
/// the folders made so far (the caller removes them) and a cancel flag read between chunks.
struct ExtractionContext
{
    QString prefix = QStringLiteral("garmin_extract_");
    ArchiveLimits limits;
    QStringList tempDirectories;
    /// "<archive file name>: <entry name>" of every damaged entry skipped so far.
    QStringList damagedEntries;
    std::shared_ptr<std::atomic_bool> cancelled = std::make_shared<std::atomic_bool>(false);
    /// Where the folders are made; empty is the system's temporary folder.
    QString tempRoot;
};

enum class PathType {
    file,
    directory,
    link,
    notFound,
    other,
};

[[nodiscard]] QString pathTypeName(PathType type);

/// The entity type of the path, links followed (a dangling link is notFound).
[[nodiscard]] PathType getPathType(const QString &path);

/// True when the lower-cased path ends with ".zip".
[[nodiscard]] bool isZipFile(const QString &path);

/// Why an archive entry's name is refused, or empty when it may be written. "\\" separates
/// like "/"; `relative` receives the cleaned relative path.
[[nodiscard]] QString
refuseEntryName(const QString &name, const ArchiveLimits &limits, QString *relative = nullptr);

/// Unpacks the archive into a new 0700 folder "<prefix>XXXXXX" in the temporary folder,
/// recorded in `context.tempDirectories` before the first write. Entries are streamed in
/// chunks; unsafe names, links and devices are skipped, and so are damaged entries (named in
/// the result and the log); a limit or a cancel fails and removes the folder. Blocking: run
/// it on a worker.
[[nodiscard]] common::Result<ZipExtractionResult, QString> extractZipToTempIo(
    const QString &zipPath, ExtractionContext &context, const ExtractionProgress &progress = {});

/// Every archive listed directly in the folder, extracted one after another, by file name.
[[nodiscard]] common::Result<std::vector<std::pair<QString, ZipExtractionResult>>, QString>
extractAllZipsInDirectoryIo(const QString &folder, ExtractionContext &context);

/// Removes the folder with its contents; never fails (a failure is logged).
void cleanupTempDirectory(const QString &folder);
void cleanupTempDirectories(const QStringList &folders);

} // namespace tavrolo::export_archive
