#pragma once

#include <QString>

namespace tavrolo::backups {

/// Why a restore did not happen: what a user is told, and what they can do about it, comes from
/// it.
enum class RestoreRefusal {
    /// The databases could not be replaced (closing, moving or opening them failed); the
    /// previous files are back.
    failed,
    /// A file the backup names is not in the cloud drive.
    missing,
    /// A file has not the size the backup recorded: it was cut short.
    incomplete,
    /// A file's bytes are not those the backup recorded.
    checksumMismatch,
    /// A file cannot be read as its database (not a database, pages that do not check out).
    unreadable,
    /// The backup was made by a newer version of the application.
    newerVersion,
    /// The backup's description names no checksum to check its files against.
    damagedDescription,
    /// The cloud drive cannot be reached.
    noCloudDrive,
    /// An earlier restore was cut short and is not settled yet.
    interrupted,
    /// A file could not be copied to this device (no space, no permission).
    copyFailed,
};

/// The database file of a backup a refusal is about.
enum class BackupFile { none, relational, sampleStore };

/// A restore that did not happen: why, about which file, and the cause as the log has it.
struct RestoreICloudBackupFailure
{
    RestoreRefusal refusal = RestoreRefusal::failed;
    BackupFile file = BackupFile::none;
    QString detail;

    bool operator==(const RestoreICloudBackupFailure &) const = default;
};

} // namespace tavrolo::backups
