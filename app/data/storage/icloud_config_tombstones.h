#pragma once

#include "common/date_time.h"
#include "data/storage/file_system_error.h"

#include <QString>

#include <map>
#include <optional>

namespace tavrolo::storage {

/// Deletion marks: domain ("dashboards", "chats", ...) → item key → time of the deletion.
using DeletionMarks = std::map<QString, std::map<QString, common::DateTime>>;

/// The deletion marks kept in ".icloud_config_tombstones.json" of a settings folder, which keep
/// a merge of the local and the cloud-drive configuration from bringing back a deleted item.
class ICloudConfigTombstones final
{
public:
    ICloudConfigTombstones() = delete;

    static constexpr const char16_t *fileName = u".icloud_config_tombstones.json";

    /// The marks of the folder's file. A missing, empty or unreadable file, or one whose top
    /// level is not an object, has none; entries that are not objects or times are skipped.
    [[nodiscard]] static DeletionMarks load(const QString &folder);
    /// Replaces the folder's file (compact JSON, UTF-8), leaving out domains without marks.
    /// An empty folder writes nothing.
    [[nodiscard]] static FileResult<void> save(const QString &folder, const DeletionMarks &marks);
    /// The marks of both; of two marks of one item the strictly later wins, so equal times keep
    /// the first.
    [[nodiscard]] static DeletionMarks merge(const DeletionMarks &first,
                                             const DeletionMarks &second);
    /// Sets the item's mark to now (UTC) in the folder's file. An empty key does nothing.
    [[nodiscard]] static FileResult<void>
    markDeleted(const QString &domain, const QString &key, const QString &folder);
    /// Whether an item changed at updatedAt counts as deleted: it has a mark and was not
    /// changed strictly after it (an item without a change time stays deleted).
    [[nodiscard]] static bool isDeleted(const DeletionMarks &marks,
                                        const QString &domain,
                                        const QString &key,
                                        const std::optional<common::DateTime> &updatedAt);
};

} // namespace tavrolo::storage
