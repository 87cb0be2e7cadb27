#pragma once

#include "features/integrations/export_archive/archive_extractor.h"
#include "runtime/runtime_fwd.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

namespace tavrolo::export_archive {

/// The folders of an export that the import reads, and the temporary folders the discovery
/// made: the caller removes those with cleanupTempDirectories when it has read them.
struct GarminPathDiscoveryResult
{
    QStringList fitDirectories;
    QStringList jsonDirectories;
    QStringList tempDirectories;
    /// "<archive file name>: <entry name>" of the damaged entries the extractions skipped, for
    /// the import's summary.
    QStringList damagedEntries;
};

/// The folders with FIT files and with the relevant JSON files under a Garmin export, chosen
/// as its zip archive or as a folder. Archives inside the export are unpacked one level deep;
/// nothing inside an inner archive is unpacked. Walks never follow links and stop at the
/// limits' depth. On failure every temporary folder made is removed. Blocking: run it on a
/// worker (discoverFitFilePathsOn does).
[[nodiscard]] common::Result<GarminPathDiscoveryResult, QString> discoverFitFilePaths(
    const QString &path, const ExtractionProgress &progress = {}, ExtractionContext context = {});

/// The same on the worker pool; the progress reaches `progressReceiver`'s thread (skipped once
/// the receiver is gone). `context.cancelled` set from anywhere stops the extraction.
[[nodiscard]] QCoro::Task<common::Result<GarminPathDiscoveryResult, QString>>
discoverFitFilePathsOn(runtime::WorkerPool &pool,
                       QString path,
                       QPointer<QObject> progressReceiver,
                       ExtractionProgress progress,
                       ExtractionContext context);

/// The folder tests, on the folder's direct entries (links not followed).
[[nodiscard]] bool directoryContainsFitFiles(const QString &folder);
[[nodiscard]] bool directoryContainsZipFiles(const QString &folder);
[[nodiscard]] bool directoryContainsRelevantJsonFiles(const QString &folder);

/// Wraps a progress callback so that it runs on the receiver's thread.
[[nodiscard]] ExtractionProgress progressOnThreadOf(QPointer<QObject> receiver,
                                                    ExtractionProgress progress);

} // namespace tavrolo::export_archive
