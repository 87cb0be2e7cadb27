#pragma once

#include "features/integrations/export_archive/archive_extractor.h"
#include "runtime/runtime_fwd.h"

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

namespace tavrolo::export_archive {

struct PolarPathDiscoveryResult
{
    /// Folders holding at least one ".json" file (any case), unique, in text order.
    QStringList jsonDirectories;
    /// Empty for a chosen folder, the extraction folder for a chosen zip.
    QStringList tempDirectories;
    /// "<archive file name>: <entry name>" of the damaged entries the extraction skipped.
    QStringList damagedEntries;
};

/// An extraction context for Polar exports: folders named "polar_extract_…".
[[nodiscard]] ExtractionContext polarExtractionContext();

/// The folders with JSON files under a Polar export, chosen as its zip or as a folder. A
/// failure after the extraction removes the extraction folder. Blocking.
[[nodiscard]] common::Result<PolarPathDiscoveryResult, QString>
discoverJsonFilePaths(const QString &path, ExtractionContext context = polarExtractionContext());

[[nodiscard]] QCoro::Task<common::Result<PolarPathDiscoveryResult, QString>>
discoverJsonFilePathsOn(runtime::WorkerPool &pool, QString path, ExtractionContext context);

/// Folders under `folder` that hold a ".json" file, in the order first found; links are not
/// followed and the walk stops at `maxDepth`.
[[nodiscard]] QStringList discoverJsonDirsInDirectory(const QString &folder, int maxDepth = 32);

} // namespace tavrolo::export_archive
