#pragma once

#include "data/storage/file_system_error.h"
#include "features/dashboard/dashboard.h"

#include <QByteArray>
#include <QString>

#include <functional>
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
/// LegacyDashboardReadFailure when a file cannot be read.
[[nodiscard]] std::vector<Dashboard> readLegacyDashboards(const QString &folder,
                                                          const LegacyFileReader &readFile);

} // namespace tavrolo::dashboard
