#pragma once

#include "data/storage/file_system_error.h"
#include "features/dashboard/dashboard.h"
#include "runtime/runtime_fwd.h"

#include <QByteArray>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace tavrolo::dashboard {

/// Reads a whole file; storage::readAll outside tests.
using LegacyFileReader = std::function<storage::FileResult<QByteArray>(const QString &path)>;

/// A legacy file that could not be read (locked, gone): the import is tried again later.
class LegacyDashboardReadFailure final : public std::runtime_error
{
public:
    explicit LegacyDashboardReadFailure(storage::FileSystemError error);

    [[nodiscard]] const storage::FileSystemError &error() const { return m_error; }

private:
    storage::FileSystemError m_error;
};

/// The regular files ending in ".json" directly in the folder, in listing order; symbolic
/// links and everything below are left out.
[[nodiscard]] std::vector<QString> legacyDashboardFiles(const QString &folder);

/// The dashboards of the legacy files. An empty file stays and is skipped; a file that is not
/// UTF-8 or not a dashboard is renamed with ".corrupt" appended and skipped. Throws
/// LegacyDashboardReadFailure when a file cannot be read. The files are decoded in slices on
/// the pool when one is given.
[[nodiscard]] QCoro::Task<std::vector<Dashboard>> readLegacyDashboards(
    QString folder, LegacyFileReader readFile, std::shared_ptr<runtime::WorkerPool> pool = {});

} // namespace tavrolo::dashboard
