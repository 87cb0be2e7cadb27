#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace tavrolo::app_update {

/// Whether latest is newer than current. Both are dotted decimal numbers; missing parts count
/// as 0 and only the first three are compared. Throws std::invalid_argument for a part that is
/// not a decimal integer ("1.2.3-beta").
[[nodiscard]] bool isNewerVersion(const QString &current, const QString &latest);

/// "512 B", "1.5 KB", "3.0 MB", "1.2 GB".
[[nodiscard]] QString formatDownloadSize(qint64 bytes);

/// The share of a download as a percentage with one decimal ("45.3%").
[[nodiscard]] QString downloadPercentText(double progress);

/// The product version without its build suffix ("2026.2.0+45" gives "2026.2.0").
[[nodiscard]] QString withoutBuildSuffix(const QString &productVersion);

/// The running application's version.
[[nodiscard]] QString runningAppVersion();

/// The installer's URL: a path of the backend appended to its base URL. A value that names
/// another scheme or host, or that leaves the base URL's origin, gives none.
[[nodiscard]] std::optional<QUrl> resolveDownloadUrl(const QUrl &baseUrl, const QString &path);

} // namespace tavrolo::app_update
