#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavrolo::icloud_backup {

/// The newest relational schema this build can open; a backup above it is refused.
inline constexpr int supportedSchemaVersion = 45;

/// Checks a copied relational backup before anything is closed: present, not empty, the
/// expected checksum, and opened read-only: "SELECT 1 as test" gives 1, its user_version is
/// at most supportedSchemaVersion and its quick_check answers "ok". Throws RestoreError.
QCoro::Task<void> verifySqliteCandidate(QString path, QString expectedChecksum);

/// Checks a copied sample-store backup: present, not empty, the checksum when one is given,
/// and opened read-only it answers "SELECT 1;". Throws RestoreError.
QCoro::Task<void> verifyDuckDbCandidate(QString path, std::optional<QString> expectedChecksum);

} // namespace tavrolo::icloud_backup
