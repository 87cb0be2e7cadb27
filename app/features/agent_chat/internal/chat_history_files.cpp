#include "features/agent_chat/internal/chat_history_files.h"

#include "common/capped_json_parse.h"
#include "common/json_array_of.h"
#include "common/name_validation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <limits>

namespace tavrolo::agent_chat::history_files {

namespace {
using common::Failure;

constexpr auto jsonSuffix = u".json";

// A long conversation is larger than the usual 1 MiB cap; the depth cap stays, so a file
// nested beyond it is a read failure rather than a crash.
constexpr common::JsonCaps storedCaps{std::numeric_limits<std::size_t>::max(), 128};

QString indexPath(const QString &chatsFolder)
{
    return QDir(chatsFolder).filePath(QLatin1String(indexFileName));
}

common::Result<void, QString> writeWhole(const QString &path, const QByteArray &bytes)
{
    // Written aside and renamed over: a crash mid-write never leaves half a file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Failure{QStringLiteral("Cannot write %1: %2").arg(path, file.errorString())};
    if (file.write(bytes) != bytes.size() || !file.commit())
        return Failure{QStringLiteral("Cannot write %1: %2").arg(path, file.errorString())};
    return {};
}

common::Result<Json, QString> readJsonFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Failure{QStringLiteral("Cannot read %1: %2").arg(path, file.errorString())};
    const QByteArray bytes = file.readAll();
    auto parsed = common::parseCappedJson(
        std::string_view(bytes.constData(), std::size_t(bytes.size())), storedCaps);
    if (!parsed)
        return Failure{QStringLiteral("Cannot decode %1: %2")
                           .arg(path, QString::fromStdString(parsed.error()))};
    return std::move(parsed).value();
}

/// The conversation files directly in the folder, the index not counted.
QFileInfoList conversationFiles(const QString &chatsFolder)
{
    QFileInfoList files;
    const QFileInfoList entries =
        QDir(chatsFolder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (entry.fileName().endsWith(jsonSuffix)
            && entry.fileName() != QLatin1String(indexFileName))
            files << entry;
    }
    return files;
}

QString idOf(const QFileInfo &file)
{
    return file.fileName().chopped(5);
}

common::Result<AgentConversation, QString> readConversation(const QString &path)
{
    auto json = readJsonFile(path);
    if (!json)
        return Failure{json.error()};
    try {
        return AgentConversation::fromJson(json.value());
    } catch (const ChatDataError &error) {
        return Failure{
            QStringLiteral("Cannot read %1: %2").arg(path, QString::fromUtf8(error.what()))};
    } catch (const nlohmann::json::exception &error) {
        return Failure{
            QStringLiteral("Cannot read %1: %2").arg(path, QString::fromUtf8(error.what()))};
    }
}

common::Result<void, QString> writeIndex(const QString &chatsFolder, const Summaries &summaries)
{
    const Json list = common::jsonArrayOf<Json>(summaries, &ConversationMetadata::toJson);
    return writeWhole(indexPath(chatsFolder), encodePretty(list));
}

/// The index as stored, or a failure when it is not an array of readable summaries.
common::Result<Summaries, QString> readIndex(const QString &chatsFolder)
{
    auto json = readJsonFile(indexPath(chatsFolder));
    if (!json)
        return Failure{json.error()};
    if (!json.value().is_array())
        return Failure{QStringLiteral("The chat index is not a list")};
    Summaries summaries;
    try {
        for (const Json &entry : json.value())
            summaries.push_back(ConversationMetadata::fromJson(entry));
    } catch (const ChatDataError &error) {
        return Failure{QString::fromUtf8(error.what())};
    }
    sortNewestFirst(summaries);
    return summaries;
}

/// Step 5: the index, an empty list without one, rebuilt when it cannot be read.
common::Result<Summaries, QString> loadIndex(const QString &chatsFolder)
{
    if (!QFileInfo::exists(indexPath(chatsFolder)))
        return Summaries{};
    auto summaries = readIndex(chatsFolder);
    if (summaries)
        return summaries;
    return rebuildIndex(chatsFolder);
}

bool isStale(const QString &chatsFolder, const Summaries &summaries)
{
    const QFileInfo index(indexPath(chatsFolder));
    const bool indexExists = index.exists();
    const QDateTime indexModified = indexExists ? index.lastModified() : QDateTime();
    QSet<QString> storedIds;
    bool newerFile = false;
    for (const QFileInfo &file : conversationFiles(chatsFolder)) {
        storedIds.insert(idOf(file));
        if (!newerFile && indexExists && file.lastModified() > indexModified)
            newerFile = true;
    }
    QSet<QString> indexIds;
    for (const ConversationMetadata &summary : summaries)
        indexIds.insert(summary.id);
    return newerFile || storedIds.size() != indexIds.size() || !storedIds.contains(indexIds);
}

std::optional<QString> moveLegacyChats(const QString &legacyFolder, const QString &target)
{
    QDir legacy(legacyFolder);
    if (!legacy.exists()
        || QDir::cleanPath(legacy.absolutePath()) == QDir::cleanPath(QDir(target).absolutePath()))
        return std::nullopt;
    const QFileInfoList entries = legacy.entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (!entry.fileName().endsWith(jsonSuffix))
            continue;
        if (entry.fileName() == QLatin1String(indexFileName)) {
            if (!QFile::remove(entry.filePath()))
                return QStringLiteral("Cannot delete ") + entry.filePath();
            continue;
        }
        const QString destination = QDir(target).filePath(entry.fileName());
        if (!QFileInfo::exists(destination) && !QFile::copy(entry.filePath(), destination))
            return QStringLiteral("Cannot copy ") + entry.filePath();
        if (!QFile::remove(entry.filePath()))
            return QStringLiteral("Cannot delete ") + entry.filePath();
    }
    if (legacy.isEmpty())
        legacy.removeRecursively();
    return std::nullopt;
}
} // namespace

common::Result<PreparedFolder, QString> prepareChatsFolder(const QString &applicationFolder,
                                                           const QString &documentsFolder)
{
    const QString base = applicationFolder.isEmpty() ? documentsFolder : applicationFolder;
    const QString chats = QDir(base).filePath(QStringLiteral("chats"));
    if (!QDir().mkpath(chats))
        return Failure{QStringLiteral("Cannot create the chats folder ") + chats};
    PreparedFolder prepared{chats, std::nullopt};
    if (!documentsFolder.isEmpty())
        prepared.legacyFailure =
            moveLegacyChats(QDir(documentsFolder).filePath(QStringLiteral("chats")), chats);
    return prepared;
}

std::optional<QString> conversationFilePath(const QString &chatsFolder, const QString &id)
{
    if (!common::NameValidation::isFileId(id))
        return std::nullopt;
    const QString path = chatsFolder + u'/' + id + jsonSuffix;
    if (QFileInfo(path).absolutePath() != QFileInfo(chatsFolder).absoluteFilePath())
        return std::nullopt;
    return path;
}

QByteArray encodePretty(const Json &value)
{
    const std::string text = value.dump(2);
    return QByteArray(text.data(), qsizetype(text.size()));
}

common::Result<Summaries, QString> saveConversation(const QString &chatsFolder,
                                                    const AgentConversation &conversation)
{
    const auto path = conversationFilePath(chatsFolder, conversation.id());
    if (!path)
        return Failure{QStringLiteral("Refused conversation id: ") + conversation.id()};
    QByteArray bytes;
    try {
        bytes = encodePretty(conversation.toJson());
    } catch (const nlohmann::json::exception &error) {
        return Failure{QStringLiteral("Cannot encode the conversation: ")
                       + QString::fromUtf8(error.what())};
    }
    if (auto written = writeWhole(*path, bytes); !written)
        return Failure{written.error()};

    auto summaries = loadIndex(chatsFolder);
    if (!summaries)
        return summaries;
    Summaries list = std::move(summaries).value();
    const ConversationMetadata summary = ConversationMetadata::fromConversation(conversation);
    const auto same = std::ranges::find(list, summary.id, &ConversationMetadata::id);
    if (same != list.end())
        *same = summary;
    else
        list.push_back(summary);
    sortNewestFirst(list);
    if (auto written = writeIndex(chatsFolder, list); !written)
        return Failure{written.error()};
    return list;
}

common::Result<std::optional<AgentConversation>, QString>
loadConversation(const QString &chatsFolder, const QString &id)
{
    const auto path = conversationFilePath(chatsFolder, id);
    if (!path || !QFileInfo::exists(*path))
        return std::optional<AgentConversation>();
    auto conversation = readConversation(*path);
    if (!conversation)
        return Failure{conversation.error()};
    return std::optional<AgentConversation>(std::move(conversation).value());
}

common::Result<IndexListing, QString> allSummaries(const QString &chatsFolder, bool checkStaleness)
{
    const bool indexExists = QFileInfo::exists(indexPath(chatsFolder));
    auto stored = indexExists ? readIndex(chatsFolder) : Summaries{};
    const bool mustRebuild = !stored || (checkStaleness && isStale(chatsFolder, stored.value()));
    if (!mustRebuild)
        return IndexListing{std::move(stored).value(), false};
    auto rebuilt = rebuildIndex(chatsFolder);
    if (!rebuilt)
        return Failure{rebuilt.error()};
    return IndexListing{std::move(rebuilt).value(), true};
}

common::Result<Summaries, QString> deleteConversation(const QString &chatsFolder, const QString &id)
{
    const auto path = conversationFilePath(chatsFolder, id);
    if (!path)
        return Failure{QStringLiteral("Refused conversation id: ") + id};
    if (QFileInfo::exists(*path) && !QFile::remove(*path))
        return Failure{QStringLiteral("Cannot delete ") + *path};
    auto summaries = loadIndex(chatsFolder);
    if (!summaries)
        return summaries;
    Summaries list = std::move(summaries).value();
    std::erase_if(list, [&](const ConversationMetadata &summary) { return summary.id == id; });
    if (auto written = writeIndex(chatsFolder, list); !written)
        return Failure{written.error()};
    return list;
}

common::Result<Summaries, QString> rebuildIndex(const QString &chatsFolder)
{
    Summaries summaries;
    for (const QFileInfo &file : conversationFiles(chatsFolder)) {
        // A file whose name could not be written back, or whose "id" differs from its name,
        // is left out: saving it would write elsewhere.
        if (!conversationFilePath(chatsFolder, idOf(file)))
            continue;
        auto conversation = readConversation(file.filePath());
        if (!conversation || conversation.value().id() != idOf(file))
            continue;
        summaries.push_back(ConversationMetadata::fromConversation(conversation.value()));
    }
    sortNewestFirst(summaries);
    if (auto written = writeIndex(chatsFolder, summaries); !written)
        return Failure{written.error()};
    return summaries;
}

} // namespace tavrolo::agent_chat::history_files
