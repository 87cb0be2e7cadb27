#pragma once

#include <QString>

#include <optional>

namespace tavrolo::garmin_sync {

/// The backend path of one Garmin data file: "/api/garmin/data/" and the name as one
/// percent-encoded path segment. None for a name that is not a plain file name: empty, with
/// "/", "\" or "..", or with a control character (NUL included), since the name also names
/// the file's raw copy.
[[nodiscard]] std::optional<QString> garminDataFilePath(const QString &fileName);

} // namespace tavrolo::garmin_sync
