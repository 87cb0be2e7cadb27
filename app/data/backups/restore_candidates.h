#pragma once

#include "data/backups/restore_interfaces.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavrolo::backups {

/// The newest relational schema this build can open; a backup above it is refused.
inline constexpr int supportedSchemaVersion = 45;

/// Checks a copied relational backup before anything is closed: present, not empty, the
/// recorded checksum (a copy shorter than recorded counts as cut short), and opened read-only:
/// "SELECT 1 as test" gives 1, its user_version is at most supportedSchemaVersion and its
/// quick_check answers "ok". Throws RestoreError naming why.
QCoro::Task<void> verifySqliteCandidate(QString path, RecordedFile recorded);

/// Checks a copied sample-store backup: present, not empty, the checksum when one is recorded
/// (else the size, when one is), and opened read-only it answers "SELECT 1;". Throws
/// RestoreError naming why.
QCoro::Task<void> verifyDuckDbCandidate(QString path, RecordedFile recorded);

} // namespace tavrolo::backups
