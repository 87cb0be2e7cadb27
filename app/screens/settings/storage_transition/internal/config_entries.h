#pragma once

#include "common/date_time.h"
#include "data/storage/icloud_config_tombstones.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <vector>

namespace tavrolo::settings::storage_transition {

/// One configuration item as the merge handles it: its own map form (what is compared and
/// written), its key and the times that decide which copy is newer.
struct MergeItem
{
    nlohmann::ordered_json map;
    QString key;
    std::optional<QString> fileVersion;
    std::optional<common::DateTime> updatedAt;
    std::optional<common::DateTime> createdAt;
    /// The planned sessions' modification time, compared after the update times.
    std::optional<common::DateTime> modifiedDate;
};

/// Reads one element through its type's map reader; throws std::runtime_error when the
/// reader refuses it.
using ItemReader = std::function<MergeItem(const nlohmann::ordered_json &)>;

enum class EntryKind {
    /// A folder of one JSON file per item, named by its id.
    ItemFolder,
    /// A file holding a JSON array of items.
    ItemList,
    /// "saved_views.json": keyed by name, newer by update time only.
    SavedViews,
    /// A file holding one object without key or deletion marks.
    SettingsObject,
    /// The "chats" folder, whose files are copied as text.
    Chats,
};

/// One row of the merge: what it reads, where, and under which deletion-mark domain.
struct ConfigEntry
{
    QString path;
    EntryKind kind;
    QString domain;
    ItemReader read;
};

/// The ten entries in the order they are merged.
[[nodiscard]] const std::vector<ConfigEntry> &configEntries();

struct MergeFolders
{
    QString local;
    QString cloud;
    QString target;
};

/// Merges one entry into the target folder and answers its conflict count; throws on a file
/// that cannot be read or written, or an item its reader refuses.
[[nodiscard]] int mergeEntry(const ConfigEntry &entry,
                             const MergeFolders &folders,
                             const storage::DeletionMarks &marks);

} // namespace tavrolo::settings::storage_transition
