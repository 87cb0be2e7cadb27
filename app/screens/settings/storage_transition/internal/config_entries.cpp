/*
 * Merges one configuration entry of a local and a cloud folder into a target folder. A table pairs
 * each path with a kind, a deletion-mark domain and a reader, and mergeEntry picks the routine by
 * kind. Keyed kinds follow one course: read both sides, drop what the deletion marks cover, count
 * conflicts, choose one copy per key and write the result. Settings objects have no key and skip
 * the marks. Since the target may be one of the folders read, both sides are listed or loaded
 * before the first merged file is written there.
 */
#include "screens/settings/storage_transition/internal/config_entries.h"

#include "common/json_member.h"
#include "common/name_validation.h"
#include "core/usecases/version_merge.h"
#include "features/custom_metrics/custom_metric.h"
#include "features/custom_scripting/custom_script_map.h"
#include "features/dashboard/dashboard.h"
#include "features/filter/repository/saved_tavrolo_filter.h"
#include "features/planning/planned_training_session.h"
#include "features/planning/training_session_template.h"
#include "features/settings/athlete_settings.h"
#include "logging/log_manager.h"
#include "screens/metrics_page/saved_view.h"
#include "screens/settings/storage_transition/internal/atomic_text_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <map>
#include <stdexcept>

namespace tavrolo::settings::storage_transition {

using Json = nlohmann::ordered_json;

namespace {

[[noreturn]] void refuse(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

// Works for a type that has fileVersion, updatedAt and createdAt members. The modification time
// stays empty here; readPlannedSession fills it in afterwards.
template<typename T>
MergeItem versioned(const T &item, Json map, QString key)
{
    return {.map = std::move(map),
            .key = std::move(key),
            .fileVersion = item.fileVersion,
            .updatedAt = item.updatedAt,
            .createdAt = item.createdAt,
            .modifiedDate = std::nullopt};
}

// A reader for the types whose map reader answers a result with a text error.
template<typename T, typename Read>
ItemReader resultReader(Read read)
{
    // The lambda holds the map reader by value because the returned ItemReader outlives this call:
    // configEntries keeps it in a static table.
    return [read](const Json &map) {
        auto item = read(map);
        if (!item) {
            refuse(item.error());
        }
        // The item carries the value's own toMap output, not the element as read. Comparison and
        // output therefore both work on what the type writes, and a member the type does not write
        // is not carried over.
        const T &value = item.value();
        return versioned(value, value.toMap(), value.id);
    };
}

MergeItem readDashboard(const Json &map)
{
    auto dashboard = dashboard::Dashboard::fromMap(map);
    if (!dashboard) {
        refuse(QStringLiteral("Dashboard %1: %2")
                   .arg(dashboard.error().key, dashboard.error().message));
    }
    const auto &value = dashboard.value();
    return versioned(value, value.toMap(), value.id);
}

MergeItem readScript(const Json &map)
{
    auto script = custom_scripting::customScriptFromMap(map);
    if (!script) {
        refuse(script.error());
    }
    const auto &value = script.value();
    return versioned(value, custom_scripting::customScriptToMap(value), value.id);
}

MergeItem readPlannedSession(const Json &map)
{
    auto session = planning::PlannedTrainingSession::fromMap(map);
    if (!session) {
        refuse(session.error());
    }
    const auto &value = session.value();
    MergeItem item = versioned(value, value.toMap(), value.id);
    // This time matters twice later: deletionTestTime prefers it to the other times, and
    // mergedItems hands it to the merge as the secondary timestamp.
    item.modifiedDate = value.modifiedDate;
    return item;
}

// The name serves as the key, so a view renamed on one side only is merged as two separate views.
MergeItem readSavedView(const Json &map)
{
    const auto view = metrics_page::SavedView::fromMap(map);
    return {.map = view.toMap(),
            .key = view.name,
            .fileVersion = std::nullopt,
            .updatedAt = view.updatedAt,
            .createdAt = view.createdAt,
            .modifiedDate = std::nullopt};
}

// The settings objects are written as they were read; the reader gives only their times.
MergeItem readAthleteSettings(const Json &map)
{
    const auto settings = AthleteSettings::fromMap(map);
    return {.map = map,
            .key = {},
            .fileVersion = std::nullopt,
            .updatedAt = settings.updatedAt,
            .createdAt = settings.createdAt,
            .modifiedDate = std::nullopt};
}

// Parsing doubles as a check: settings that the type refuses end the merge instead of being copied
// on.
MergeItem readPlanningSettings(const Json &map)
{
    const auto settings = planning::PlanningSettings::fromMap(map);
    if (!settings) {
        refuse(settings.error());
    }
    return {.map = map,
            .key = {},
            .fileVersion = std::nullopt,
            .updatedAt = settings.value().updatedAt,
            .createdAt = settings.value().createdAt,
            .modifiedDate = std::nullopt};
}

// Text for comparing two items. An ordered_json keeps its members in insertion order, so the same
// members in another order give a different text and count as a difference.
QString compactText(const Json &map)
{
    return QString::fromStdString(map.dump());
}

QByteArray compactBytes(const Json &json)
{
    return QByteArray::fromStdString(json.dump());
}

// ---- reading ---------------------------------------------------------------------------

/// The JSON of a file; none for a missing or blank file. Text that is not JSON fails.
std::optional<Json> readJsonFile(const QString &path)
{
    // The repair must come before the existence check, or a file whose only copy is its ".bak"
    // would count as missing. It also means that reading can rename or remove files in a source
    // folder.
    repairInterruptedWrite(path);
    QFile file(path);
    if (!file.exists()) {
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        refuse(QStringLiteral("Could not read ") + path);
    }
    const QByteArray bytes = file.readAll();
    // The parser throws on empty text, so a blank file is caught here and treated like a missing
    // one.
    if (bytes.trimmed().isEmpty()) {
        return std::nullopt;
    }
    try {
        return Json::parse(bytes.constData(), bytes.constData() + bytes.size());
    } catch (const Json::exception &error) {
        refuse(
            QStringLiteral("Could not decode %1: %2").arg(path, QString::fromUtf8(error.what())));
    }
}

// A missing or blank file, or JSON that is no array, gives an empty list. Inside an array,
// elements that are no objects are skipped, while an object that the reader refuses throws and
// ends the merge.
std::vector<MergeItem> readList(const ConfigEntry &entry, const QString &folder)
{
    std::vector<MergeItem> items;
    const auto json = readJsonFile(QDir(folder).filePath(entry.path));
    if (!json || !json->is_array()) {
        return items;
    }
    for (const Json &element : *json) {
        if (element.is_object()) {
            items.push_back(entry.read(element));
        }
    }
    return items;
}

// Gives bare file names sorted by name, so the items are read in a fixed order. A folder that does
// not exist gives an empty list.
QStringList jsonFilesIn(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
}

std::vector<MergeItem> readItemFolder(const ConfigEntry &entry, const QString &folder)
{
    std::vector<MergeItem> items;
    const QString dir = QDir(folder).filePath(entry.path);
    for (const QString &name : jsonFilesIn(dir)) {
        const auto json = readJsonFile(QDir(dir).filePath(name));
        if (!json) {
            continue;
        }
        // Throws instead of skipping: mergeItemFolder removes target files whose ids were not
        // kept, so a skipped file would be deleted from the target.
        if (!json->is_object()) {
            refuse(QStringLiteral("Not a dashboard: ") + QDir(dir).filePath(name));
        }
        items.push_back(entry.read(*json));
    }
    return items;
}

// ---- deletion and comparison -------------------------------------------------------------

std::optional<common::DateTime> deletionTestTime(const MergeItem &item)
{
    // The modification time comes first, then the update time, then the creation time. An item
    // with only a creation time of 3 May is tested with 3 May; one without times passes none.
    if (item.modifiedDate) {
        return item.modifiedDate;
    }
    return item.updatedAt ? item.updatedAt : item.createdAt;
}

void dropDeleted(std::vector<MergeItem> &items,
                 const QString &domain,
                 const storage::DeletionMarks &marks)
{
    std::erase_if(items, [&](const MergeItem &item) {
        return storage::ICloudConfigTombstones::isDeleted(
            marks, domain, item.key, deletionTestTime(item));
    });
}

// Counts the keys found on both sides whose maps differ in text. With a and b local, and a changed
// b and a c in the cloud, the answer is 1: a and c exist on one side only. Where a key repeats
// within a side, its last item is compared.
int countConflicts(const std::vector<MergeItem> &local, const std::vector<MergeItem> &cloud)
{
    std::map<QString, const MergeItem *> localByKey;
    std::map<QString, const MergeItem *> cloudByKey;
    for (const auto &item : local) {
        localByKey[item.key] = &item;
    }
    for (const auto &item : cloud) {
        cloudByKey[item.key] = &item;
    }
    int conflicts = 0;
    for (const auto &[key, item] : localByKey) {
        const auto other = cloudByKey.find(key);
        if (other != cloudByKey.end()
            && compactText(item->map) != compactText(other->second->map)) {
            ++conflicts;
        }
    }
    return conflicts;
}

std::vector<MergeItem> mergedItems(const std::vector<MergeItem> &local,
                                   const std::vector<MergeItem> &cloud)
{
    // Items other than planned sessions have no modifiedDate, so for them the secondary timestamp
    // is empty. The local list is passed as the first side, and swapping the two arguments would
    // change which side ties favour.
    usecases::VersionMergeOptions<MergeItem> options;
    options.secondaryTimestamp = [](const MergeItem &item) { return item.modifiedDate; };
    return usecases::mergeVersionedCollectionsByKey<MergeItem>(
        local, cloud, [](const MergeItem &item) { return item.key; }, options);
}

Json arrayOf(const std::vector<MergeItem> &items)
{
    // Starts from an explicit array because a default-made Json is null: an empty list must be
    // written as [], which readList takes as an array again.
    Json array = Json::array();
    for (const auto &item : items) {
        array.push_back(item.map);
    }
    return array;
}

// ---- the kinds of entry ------------------------------------------------------------------

// Both folders' items of one entry, the deleted ones dropped, and the conflicts between them.
struct BothSides
{
    // Callers unpack this struct by position with structured bindings. The two vectors have the
    // same type, so exchanging them here would still compile and silently swap local and cloud.
    std::vector<MergeItem> local;
    std::vector<MergeItem> cloud;
    int conflicts = 0;
};

using SideReader = std::vector<MergeItem> (*)(const ConfigEntry &, const QString &);

BothSides readBothSides(SideReader read,
                        const ConfigEntry &entry,
                        const MergeFolders &folders,
                        const storage::DeletionMarks &marks)
{
    BothSides sides{read(entry, folders.local), read(entry, folders.cloud)};
    // Marks are applied before the conflicts are counted, so an item dropped from either side no
    // longer counts as a conflict, even if its two copies differed.
    dropDeleted(sides.local, entry.domain, marks);
    dropDeleted(sides.cloud, entry.domain, marks);
    sides.conflicts = countConflicts(sides.local, sides.cloud);
    return sides;
}

int mergeList(const ConfigEntry &entry,
              const MergeFolders &folders,
              const storage::DeletionMarks &marks)
{
    auto [local, cloud, conflicts] = readBothSides(&readList, entry, folders, marks);
    // The file is written even when neither folder had one; the target then gets an empty array.
    writeTextFileAtomically(QDir(folders.target).filePath(entry.path),
                            compactBytes(arrayOf(mergedItems(local, cloud))));
    return conflicts;
}

// Chooses by update time alone and keeps the local order, with views found only in the cloud
// appended. Example: local A from 10:00 and B without a time, cloud A from 11:00, B from 12:00 and
// C. The result is the cloud's A, the local B and the cloud's C.
int mergeSavedViews(const ConfigEntry &entry,
                    const MergeFolders &folders,
                    const storage::DeletionMarks &marks)
{
    auto [local, cloud, conflicts] = readBothSides(&readList, entry, folders, marks);
    // The pointers refer to elements of the cloud vector, which must not grow or shrink while the
    // map is in use.
    std::map<QString, const MergeItem *> cloudByName;
    for (const auto &view : cloud) {
        cloudByName[view.key] = &view;
    }
    std::vector<MergeItem> merged;
    std::map<QString, std::size_t> position;
    for (const auto &view : local) {
        const MergeItem *chosen = &view;
        const auto other = cloudByName.find(view.key);
        // The cloud copy wins only if both copies have a time and its own is strictly later; an
        // equal or missing time keeps the local view.
        if (other != cloudByName.end() && view.updatedAt && other->second->updatedAt
            && other->second->updatedAt->isAfter(*view.updatedAt)) {
            chosen = other->second;
        }
        // A name that repeats in the local list replaces the earlier choice in its place, so the
        // output holds each name once.
        if (const auto seen = position.find(view.key); seen != position.end()) {
            merged[seen->second] = *chosen;
        } else {
            position[view.key] = merged.size();
            merged.push_back(*chosen);
        }
    }
    for (const auto &view : cloud) {
        if (!position.contains(view.key)) {
            position[view.key] = merged.size();
            merged.push_back(view);
        }
    }
    writeTextFileAtomically(QDir(folders.target).filePath(entry.path),
                            compactBytes(arrayOf(merged)));
    return conflicts;
}

std::optional<MergeItem> readSettings(const ConfigEntry &entry, const QString &folder)
{
    const auto json = readJsonFile(QDir(folder).filePath(entry.path));
    if (!json || !json->is_object()) {
        return std::nullopt;
    }
    return entry.read(*json);
}

// Has three answers: no value means that a time is missing and the question is open, while false
// means that the cloud is not later. mergeSettings tries the next pair of times only for an open
// question.
std::optional<bool> cloudLater(const std::optional<common::DateTime> &local,
                               const std::optional<common::DateTime> &cloud)
{
    if (!local || !cloud) {
        return std::nullopt;
    }
    return cloud->isAfter(*local);
}

int mergeSettings(const ConfigEntry &entry, const MergeFolders &folders)
{
    const auto local = readSettings(entry, folders.local);
    const auto cloud = readSettings(entry, folders.cloud);
    // With no settings on either side nothing is written, so no empty settings file appears in the
    // target.
    if (!local && !cloud) {
        return 0;
    }
    const QString target = QDir(folders.target).filePath(entry.path);
    if (!local || !cloud) {
        writeTextFileAtomically(target, compactBytes((local ? local : cloud)->map));
        return 0;
    }
    // Equal update times already answer false, so the creation times are not consulted then.
    // Example: the local file has no update time, and the creation times are 1 March local and 2
    // March cloud. The first comparison gives no value, the second gives true, and the cloud's
    // object is written. If neither pair can be compared, local wins.
    auto cloudWins = cloudLater(local->updatedAt, cloud->updatedAt);
    if (!cloudWins) {
        cloudWins = cloudLater(local->createdAt, cloud->createdAt);
    }
    writeTextFileAtomically(target, compactBytes((cloudWins.value_or(false) ? cloud : local)->map));
    // Differing contents count as one conflict whichever side won. A file found on one side only
    // returned earlier with 0.
    return compactText(local->map) != compactText(cloud->map) ? 1 : 0;
}

int mergeItemFolder(const ConfigEntry &entry,
                    const MergeFolders &folders,
                    const storage::DeletionMarks &marks)
{
    auto [local, cloud, conflicts] = readBothSides(&readItemFolder, entry, folders, marks);
    const QString dir = QDir(folders.target).filePath(entry.path);
    if (!QDir().mkpath(dir)) {
        refuse(QStringLiteral("Could not create ") + dir);
    }
    // Collects the ids written below. The sweep after the loop needs the full set, because it
    // removes target files whose ids are missing from it, such as those of items dropped by a
    // deletion mark.
    QSet<QString> kept;
    for (const MergeItem &item : mergedItems(local, cloud)) {
        // An id becomes a file name: one that could leave the folder is not written.
        if (!common::NameValidation::isFileId(item.key)) {
            logging::getLogger().warning(
                QStringLiteral("Skipping a configuration item whose id is no file name: ")
                + item.key);
            continue;
        }
        kept.insert(item.key);
        writeTextFileAtomically(QDir(dir).filePath(item.key + QStringLiteral(".json")),
                                compactBytes(item.map));
    }
    for (const QString &name : jsonFilesIn(dir)) {
        // Cuts the five characters of ".json", so "abc.json" gives the id "abc" to look up among
        // the kept ones.
        const QString id = name.chopped(5);
        if (name != QStringLiteral("_index.json") && !kept.contains(id)) {
            QFile::remove(QDir(dir).filePath(name));
        }
    }
    return conflicts;
}

// Holds a chat's path instead of its text. The content is read again only when a winner is copied,
// so the source file has to stay in place until then.
struct ChatFile
{
    QString id;
    common::DateTime updatedAt;
    QString path;
};

std::vector<ChatFile> chatFiles(const QString &dir)
{
    std::vector<ChatFile> files;
    std::map<QString, std::size_t> position;
    for (const QString &name : jsonFilesIn(dir)) {
        if (name == QStringLiteral("_index.json")) {
            continue;
        }
        const QString path = QDir(dir).filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            continue;
        }
        // With exceptions switched off, a parse error gives a discarded value, for which is_object
        // is false. The next check therefore covers both broken text and JSON of another shape.
        const Json json = Json::parse(file.readAll().toStdString(), nullptr, false);
        if (!json.is_object()) {
            continue;
        }
        // The file name supplies the id unless the object has an "id" that is a string.
        QString id = name.chopped(5);
        if (const auto it = json.find("id"); it != json.end() && it->is_string()) {
            id = QString::fromStdString(it->get<std::string>());
        }
        std::optional<common::DateTime> updatedAt;
        if (const auto *it = common::presentJsonMember(json, "updatedAt")) {
            updatedAt =
                it->is_string()
                    ? common::DateTime::tryParse(QString::fromStdString(it->get<std::string>()))
                    : std::nullopt;
            // A time that is present but cannot be parsed leaves the file out; the file system's
            // time stands in only where presentJsonMember finds none.
            if (!updatedAt) {
                continue;
            }
        } else {
            updatedAt = common::DateTime::fromQDateTime(QFileInfo(path).lastModified());
        }
        ChatFile chat{.id = id, .updatedAt = *updatedAt, .path = path};
        // Keeps ids unique within a side, so mergeChats counts and copies each chat once. Names
        // come sorted, so the later file name takes the slot of the earlier one.
        if (const auto seen = position.find(id); seen != position.end()) {
            files[seen->second] = std::move(chat);
        } else {
            position[id] = files.size();
            files.push_back(std::move(chat));
        }
    }
    return files;
}

int mergeChats(const ConfigEntry &entry,
               const MergeFolders &folders,
               const storage::DeletionMarks &marks)
{
    auto local = chatFiles(QDir(folders.local).filePath(entry.path));
    auto cloud = chatFiles(QDir(folders.cloud).filePath(entry.path));
    const auto deleted = [&](const ChatFile &chat) {
        return storage::ICloudConfigTombstones::isDeleted(
            marks, entry.domain, chat.id, chat.updatedAt);
    };
    // Erasing must be finished before pointers into the two vectors are taken, because erase_if
    // moves the remaining elements.
    std::erase_if(local, deleted);
    std::erase_if(cloud, deleted);
    std::map<QString, const ChatFile *> cloudById;
    for (const auto &chat : cloud) {
        cloudById[chat.id] = &chat;
    }
    int conflicts = 0;
    std::vector<const ChatFile *> winners;
    QSet<QString> seen;
    for (const auto &chat : local) {
        const auto other = cloudById.find(chat.id);
        const bool both = other != cloudById.end();
        // Chats conflict when their times differ, not their texts, since a ChatFile carries no
        // content. Local 10:00 against cloud 10:05 is one conflict and the cloud wins; two copies
        // from 10:00 are no conflict and the local one stays.
        if (both && !other->second->updatedAt.isAtSameMomentAs(chat.updatedAt)) {
            ++conflicts;
        }
        winners.push_back(both && other->second->updatedAt.isAfter(chat.updatedAt) ? other->second
                                                                                   : &chat);
        seen.insert(chat.id);
    }
    for (const auto &chat : cloud) {
        if (!seen.contains(chat.id)) {
            winners.push_back(&chat);
            seen.insert(chat.id);
        }
    }
    const QString dir = QDir(folders.target).filePath(entry.path);
    if (!QDir().mkpath(dir)) {
        refuse(QStringLiteral("Could not create ") + dir);
    }
    QSet<QString> kept;
    for (const ChatFile *chat : winners) {
        // An id becomes a file name: one that could leave the folder is not written.
        if (!common::NameValidation::isFileId(chat->id)) {
            logging::getLogger().warning(
                QStringLiteral("Skipping a chat whose id is no file name: ") + chat->id);
            // Its own file in the target stays where it is.
            kept.insert(QFileInfo(chat->path).fileName().chopped(5));
            continue;
        }
        kept.insert(chat->id);
        if (QFileInfo(chat->path).absolutePath() == QFileInfo(dir).absoluteFilePath()) {
            continue;
        }
        QFile source(chat->path);
        if (!source.open(QIODevice::ReadOnly)) {
            refuse(QStringLiteral("Could not read ") + chat->path);
        }
        writeTextFileAtomically(QDir(dir).filePath(chat->id + QStringLiteral(".json")),
                                source.readAll());
    }
    QFile::remove(QDir(dir).filePath(QStringLiteral("_index.json")));
    for (const QString &name : jsonFilesIn(dir)) {
        if (!kept.contains(name.chopped(5))) {
            QFile::remove(QDir(dir).filePath(name));
        }
    }
    return conflicts;
}

} // namespace

const std::vector<ConfigEntry> &configEntries()
{
    // Built once, on the first call, and shared by later ones. The row order is the order of the
    // merge and of its summaries. The settings rows have an empty domain because no marks apply to
    // them. The chats row has an empty reader, and calling an empty std::function throws, so
    // mergeChats must not use entry.read.
    static const std::vector<ConfigEntry> entries = {
        {QStringLiteral("dashboards"),
         EntryKind::ItemFolder,
         QStringLiteral("dashboards"),
         readDashboard},
        {QStringLiteral("custom_metrics.json"),
         EntryKind::ItemList,
         QStringLiteral("customMetrics"),
         resultReader<custom_metrics::CustomMetric>(&custom_metrics::CustomMetric::fromMap)},
        {QStringLiteral("saved_filters.json"),
         EntryKind::ItemList,
         QStringLiteral("filters"),
         resultReader<filter::SavedTavroloFilter>(&filter::SavedTavroloFilter::fromMap)},
        {QStringLiteral("custom_scripts.json"),
         EntryKind::ItemList,
         QStringLiteral("customScripts"),
         readScript},
        {QStringLiteral("training_session_templates.json"),
         EntryKind::ItemList,
         QStringLiteral("trainingTemplates"),
         resultReader<planning::TrainingSessionTemplate>(
             &planning::TrainingSessionTemplate::fromMap)},
        {QStringLiteral("planned_training_sessions.json"),
         EntryKind::ItemList,
         QStringLiteral("plannedSessions"),
         readPlannedSession},
        {QStringLiteral("saved_views.json"),
         EntryKind::SavedViews,
         QStringLiteral("savedViews"),
         readSavedView},
        {QStringLiteral("settings/athlete_settings.json"),
         EntryKind::SettingsObject,
         {},
         readAthleteSettings},
        {QStringLiteral("settings/planning_settings.json"),
         EntryKind::SettingsObject,
         {},
         readPlanningSettings},
        {QStringLiteral("chats"), EntryKind::Chats, QStringLiteral("chats"), {}},
    };
    return entries;
}

int mergeEntry(const ConfigEntry &entry,
               const MergeFolders &folders,
               const storage::DeletionMarks &marks)
{
    switch (entry.kind) {
    case EntryKind::ItemFolder:
        return mergeItemFolder(entry, folders, marks);
    case EntryKind::ItemList:
        return mergeList(entry, folders, marks);
    case EntryKind::SavedViews:
        return mergeSavedViews(entry, folders, marks);
    case EntryKind::SettingsObject:
        return mergeSettings(entry, folders);
    case EntryKind::Chats:
        return mergeChats(entry, folders, marks);
    }
    // Reached only for a value outside the enumerators; a new kind needs its own case above, or it
    // would merge nothing and report 0.
    return 0;
}

} // namespace tavrolo::settings::storage_transition
