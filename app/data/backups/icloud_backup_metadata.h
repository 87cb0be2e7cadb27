#pragma once

#include "common/date_time.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace tavrolo::backups {

/// A metadata text that is not a backup description (missing key, wrong type, not JSON).
class BackupMetadataFormatError final : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// One backup of the two database files, or the local relational database in the same terms.
struct ICloudBackupMetadata
{
    QString deviceId;
    common::DateTime timestamp;
    QString dbChecksum; ///< SHA-256, 64 lower-case hexadecimal digits
    std::int64_t dbSizeBytes = 0;
    int schemaVersion = 0;
    std::optional<QString> deviceName;
    bool hasDuckDB = false;
    std::optional<QString> duckDbChecksum;
    std::optional<std::int64_t> duckDbSizeBytes;

    /// Keys in field order; the optional texts and size only when set.
    [[nodiscard]] nlohmann::ordered_json toJson() const;
    [[nodiscard]] std::string toJsonString() const;
    /// Throws BackupMetadataFormatError.
    [[nodiscard]] static ICloudBackupMetadata fromJson(const nlohmann::ordered_json &json);
    [[nodiscard]] static ICloudBackupMetadata fromJsonString(const std::string &text);

    [[nodiscard]] QString toString() const;
    [[nodiscard]] std::size_t hash() const;

    bool operator==(const ICloudBackupMetadata &) const = default;
};

/// Size and modification time of the local relational database file.
struct LocalFileMetadata
{
    common::DateTime timestamp;
    std::int64_t sizeBytes = 0;

    [[nodiscard]] QString toString() const;

    bool operator==(const LocalFileMetadata &) const = default;
};

/// The database files of one backup.
struct ResolvedICloudBackupFiles
{
    QString sqliteFile;
    std::optional<QString> duckDbFile;
};

/// "tavrolo_backup_2025-03-07_081502.sqlite": the timestamp's own fields (UTC or local as it
/// stands). Only digits come from the metadata, so the name never holds a separator.
[[nodiscard]] QString backupSqliteFileName(const common::DateTime &timestamp);

/// The relational backup name with every ".sqlite" replaced by ".duckdb".
[[nodiscard]] QString duckDbBackupFileName(const QString &sqliteFileName);

/// Whether a text is a SHA-256 digest as the metadata writes it.
[[nodiscard]] bool isChecksumText(const QString &text);

/// Whether two checksums name the same digest: hexadecimal digits in either case. Two absent
/// ones are the same.
[[nodiscard]] bool isSameChecksum(const QString &a, const QString &b);
[[nodiscard]] bool isSameChecksum(const std::optional<QString> &a, const std::optional<QString> &b);

} // namespace tavrolo::backups
