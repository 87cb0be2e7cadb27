#pragma once

#include <QString>

namespace tavrolo::planning {

/// The application folder the FIT export writes below: the storage location in force, where
/// both stores lie. The planning sidebar and the settings dialog show the export folder below
/// this same folder, so the files are where the user is told they are.
[[nodiscard]] QString fitExportApplicationFolder();

} // namespace tavrolo::planning
