/*
 * Exercises saving, listing, loading and deleting conversations against real files in a temporary
 * home, from the single JSON file up to the list that a provider shows. A test first sets up the
 * folders, files or worker pool it needs and only then calls `repository()`, because the store
 * takes those settings as they are at that moment. `awaitTask` runs each asynchronous call to its
 * result. Time moves only through two manual clocks: one drives the pause between looks at the
 * folder, the other counts the uploads that writing leaves pending. Many checks read the files
 * directly, so that the stored bytes are tested and not just what the store reports.
 */
#include "chat_history_in_temp_home.h"
#include "data/storage/icloud_config_sync_service.h"
#include "features/agent_chat/chat_history_provider.h"
#include "features/agent_chat/chat_history_repository.h"
#include "features/agent_chat/internal/chat_history_files.h"
#include "runtime/clock.h"
#include "runtime/worker_pool.h"
#include "support/await_task.h"
#include "support/log_capture.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavrolo::agent_chat {
namespace {

using namespace std::chrono_literals;
using tavrolo::testing::awaitTask;

// A file that cannot be opened reads as empty, the same as an empty file; tests that care about
// the difference ask `QFileInfo::exists`.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The folder must exist already, since QFile creates none. An existing file is replaced as a
// whole. The ASSERT leaves only this helper, not the calling test, and needs the `void` return
// type.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Conversations made one after another in a test share a millisecond: each gets its own
// update time, `minutesAgo` before now, so "newest first" has one answer.
AgentConversation conversationSaying(const QString &title, const QString &text, int minutesAgo = 0)
{
    const AgentConversation made =
        AgentConversation::create(title).addMessage(AgentMessage::user(text));
    // The shift comes last because adding a message renews the update time. With `minutesAgo` 5
    // the conversation sorts behind one made just after it with 0.
    return made.copyWith(
        {.updatedAt = made.updatedAt().subtract(std::chrono::minutes(minutesAgo))});
}

// Every test gets a new fixture, and so its own home and clocks. The members initialise in the
// order they are declared: the paths need `home`, and `sync` needs `syncClock`.
class ChatHistoryTest : public ::testing::Test
{
protected:
    QTemporaryDir home;
    QString appFolder = home.filePath(QStringLiteral("documents/tavrolo"));
    QString documents = home.filePath(QStringLiteral("documents"));
    QString chats = appFolder + QStringLiteral("/chats");
    std::shared_ptr<runtime::ManualClock> clock = std::make_shared<runtime::ManualClock>();
    // Separate from `clock`, so that `pendingTimers()` counts only what the cloud sync has
    // scheduled and moving the folder pause on never fires an upload.
    std::shared_ptr<runtime::ManualClock> syncClock = std::make_shared<runtime::ManualClock>();
    std::shared_ptr<storage::ICloudConfigSyncService> sync = inertCloudSync(syncClock);
    // Null unless a test sets it, which has to happen before `repository()` copies it.
    std::shared_ptr<runtime::WorkerPool> pool;

    // Each call gives a new store over the same folder, with nothing remembered from an earlier
    // one. The folder is captured by value: changing `appFolder` afterwards does not reach a store
    // already made.
    std::shared_ptr<ChatHistoryRepository> repository()
    {
        return std::make_shared<ChatHistoryRepository>(
            ChatHistoryDependencies{.applicationFolder = [folder = appFolder] { return folder; },
                                    .documentsFolder = documents,
                                    .clock = clock,
                                    .pool = pool,
                                    .cloudSync = [s = sync] { return s; }});
    }

    // A failed listing is recorded as a test failure and then returned as an empty list, so
    // callers that expect entries also fail on the size.
    std::vector<ConversationMetadata> all(ChatHistoryRepository &repository)
    {
        auto summaries = awaitTask(repository.getAllMetadata());
        EXPECT_TRUE(summaries) << (summaries ? "" : summaries.error().toStdString());
        return summaries ? summaries.value() : std::vector<ConversationMetadata>{};
    }

    QString indexPath() const { return chats + QStringLiteral("/_index.json"); }
};

TEST_F(ChatHistoryTest, ASaveWritesTheFileAndAnIndexNewestFirst)
{
    auto store = repository();
    const AgentConversation older =
        conversationSaying(QStringLiteral("Older"), QStringLiteral("x"), 5);
    // The 101 letters make the text long enough for the preview checked below to differ from it.
    const AgentConversation newer = conversationSaying(QStringLiteral("Newer"), QString(101, u'a'));
    ASSERT_TRUE(awaitTask(store->saveConversation(older)));
    EXPECT_EQ(syncClock->pendingTimers(), 1) << "an upload is scheduled after a write";
    const auto second = awaitTask(store->saveConversation(newer));
    ASSERT_TRUE(second) << second.error().toStdString();

    const QByteArray file = readBytes(chats + u'/' + newer.id() + QStringLiteral(".json"));
    // Fixes the start of the file: two spaces of indentation, the schema version first and the id
    // next.
    EXPECT_TRUE(file.startsWith("{\n  \"schemaVersion\": 2,\n  \"id\": \""))
        << file.left(60).toStdString();
    EXPECT_FALSE(file.endsWith('\n'));
    // The store writes exactly what `encodePretty` gives, which is why other tests can plant
    // conversation files with it.
    EXPECT_EQ(file, history_files::encodePretty(newer.toJson()));

    const Json index = Json::parse(readBytes(indexPath()).toStdString());
    ASSERT_EQ(index.size(), 2U);
    EXPECT_EQ(index[0].at("title"), "Newer");
    // The size is in UTF-8 bytes. The bare text would give 101, so 103 shows that the preview is
    // not a plain copy of it.
    EXPECT_EQ(index[0].at("preview").get<std::string>().size(), 103U);
    EXPECT_EQ(index[1].at("title"), "Older");

    // A second save of the same conversation replaces its entry.
    const AgentConversation longer = older.addMessage(AgentMessage::user(QStringLiteral("later")));
    // The added message makes `older` the most recently updated: it moves from second place to
    // first, still as one entry, with the new message as its preview and a count of 2.
    ASSERT_TRUE(awaitTask(store->saveConversation(longer)));
    const auto summaries = all(*store);
    ASSERT_EQ(summaries.size(), 2U);
    EXPECT_EQ(summaries[0].id, older.id());
    EXPECT_EQ(summaries[0].preview, QStringLiteral("later"));
    EXPECT_EQ(summaries[0].messageCount, 2);

    // Two things are checked here: that the read succeeded, and that it found a conversation. An
    // unknown id, as in the last line of this test, is a success that holds nothing.
    const auto loaded = awaitTask(store->loadConversation(longer.id()));
    ASSERT_TRUE(loaded && loaded.value());
    EXPECT_EQ(loaded.value()->toJson(), longer.toJson());
    EXPECT_FALSE(awaitTask(store->loadConversation(QStringLiteral("123"))).value());
}

// Listing creates the chats folder when it is missing, but an empty result is not worth an index
// file, and without a write no upload is scheduled.
TEST_F(ChatHistoryTest, AnEmptyFolderListsNothingAndWritesNoIndex)
{
    auto store = repository();
    EXPECT_TRUE(all(*store).empty());
    EXPECT_TRUE(QDir(chats).exists());
    EXPECT_FALSE(QFileInfo::exists(indexPath()));
    EXPECT_EQ(syncClock->pendingTimers(), 0) << "nothing written, nothing to upload";
}

// Conversation files without an index, or with one that cannot be read, give a new index from
// the readable files; unreadable ones (bad JSON, nested too deep, a foreign "id") are skipped.
TEST_F(ChatHistoryTest, AMissingOrBrokenIndexIsRebuiltFromTheFiles)
{
    ASSERT_TRUE(QDir().mkpath(chats));
    const AgentConversation a = conversationSaying(QStringLiteral("A"), QStringLiteral("one"), 5);
    const AgentConversation b = conversationSaying(QStringLiteral("B"), QStringLiteral("two"));
    for (const auto &conversation : {a, b})
        writeBytes(chats + u'/' + conversation.id() + QStringLiteral(".json"),
                   history_files::encodePretty(conversation.toJson()));
    writeBytes(chats + QStringLiteral("/broken.json"), "{not json");
    // A conversation that is valid but for metadata nested 200 levels deep.
    Json deep = conversationSaying(QStringLiteral("Deep"), QStringLiteral("x")).toJson();
    // The id matches the file name, so the nesting is the only reason left for skipping this file.
    deep["id"] = "deep";
    std::string nested = std::string(200, '[') + std::string(200, ']');
    deep["messages"][0]["metadata"] = Json{{"nested", Json::parse(nested)}};
    writeBytes(chats + QStringLiteral("/deep.json"), history_files::encodePretty(deep));
    Json escaping = b.toJson();
    // Here the JSON is readable and only the id is wrong: it does not match the file name and
    // points out of the folder.
    escaping["id"] = "../x";
    writeBytes(chats + QStringLiteral("/escaping.json"), history_files::encodePretty(escaping));
    // A folder whose name ends like a conversation file must not upset the listing.
    ASSERT_TRUE(QDir().mkpath(chats + QStringLiteral("/sub.json")));

    // Three states of the index: no file at all, a list cut off before its closing bracket, and
    // valid JSON that is an object instead of a list.
    const std::vector<QByteArray> indexes{
        QByteArray(), QByteArray("[{\"id\": 3}"), QByteArray("{}")};
    for (const QByteArray &index : indexes) {
        SCOPED_TRACE(index.toStdString());
        if (index.isEmpty())
            QFile::remove(indexPath());
        else
            writeBytes(indexPath(), index);
        // A new store each round, so the list has to come from the files and not from what the
        // previous round left in memory.
        auto store = repository();
        const auto summaries = all(*store);
        ASSERT_EQ(summaries.size(), 2U);
        EXPECT_EQ(summaries[0].id, b.id());
        EXPECT_EQ(summaries[1].id, a.id());
        EXPECT_EQ(Json::parse(readBytes(indexPath()).toStdString()).size(), 2U);
        // `syncClock` never moves in this test, so the count stays at 1 over all three rounds:
        // repeated writes do not pile up timers.
        EXPECT_EQ(syncClock->pendingTimers(), 1) << "the rebuilt index is uploaded";
    }
    // Asked for by id, the file that the listing skipped gives an error, unlike an unknown id,
    // which gives a success without a conversation.
    auto store = repository();
    EXPECT_FALSE(awaitTask(store->loadConversation(QStringLiteral("deep"))))
        << "nested beyond the cap is a read failure";
    // This is where a file named after the id "../x" would land, one level above the chats folder.
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("documents/tavrolo/x.json"))));
}

// The folder is looked at once per 30 s: a file deleted by hand leaves the list only after
// the pause, and one changed by hand then rebuilds the index.
TEST_F(ChatHistoryTest, HandEditsShowAfterThePause)
{
    auto store = repository();
    const AgentConversation a = conversationSaying(QStringLiteral("A"), QStringLiteral("one"));
    const AgentConversation b = conversationSaying(QStringLiteral("B"), QStringLiteral("two"));
    ASSERT_TRUE(awaitTask(store->saveConversation(a)));
    ASSERT_TRUE(awaitTask(store->saveConversation(b)));
    ASSERT_EQ(all(*store).size(), 2U);

    ASSERT_TRUE(QFile::remove(chats + u'/' + a.id() + QStringLiteral(".json")));
    // 29 s is the last whole second inside the pause; one more makes 30 s, at which the folder is
    // looked at again. The limit itself therefore counts as over.
    clock->advance(29s);
    EXPECT_EQ(all(*store).size(), 2U) << "within the pause the old index is returned";
    clock->advance(1s);
    const auto afterPause = all(*store);
    ASSERT_EQ(afterPause.size(), 1U);
    EXPECT_EQ(afterPause[0].id, b.id());

    Json edited = b.toJson();
    edited["title"] = "Edited by hand";
    const QString path = chats + u'/' + b.id() + QStringLiteral(".json");
    writeBytes(path, history_files::encodePretty(edited));
    // All the writes of this test happen within moments, so the modification time is moved a
    // minute ahead to make the edit clearly newer. `ReadWrite` keeps the content, where
    // `WriteOnly` would empty the file.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(60),
                                 QFileDevice::FileModificationTime));
    file.close();
    // The look at 30 s started a new pause, so the old title stays until the clock reaches 60 s.
    EXPECT_EQ(all(*store)[0].title, QStringLiteral("B"));
    clock->advance(30s);
    EXPECT_EQ(all(*store)[0].title, QStringLiteral("Edited by hand"));
}

// `old` exists only in the legacy folder and has to be moved; `both` exists in each folder under
// the same name and must not replace the newer place's file.
TEST_F(ChatHistoryTest, LegacyChatsAreMovedInAndTheirFolderRemoved)
{
    const QString legacy = documents + QStringLiteral("/chats");
    ASSERT_TRUE(QDir().mkpath(legacy));
    ASSERT_TRUE(QDir().mkpath(chats));
    const AgentConversation old = conversationSaying(QStringLiteral("Old"), QStringLiteral("hi"));
    const AgentConversation both =
        conversationSaying(QStringLiteral("Legacy copy"), QStringLiteral("x"));
    writeBytes(legacy + u'/' + old.id() + QStringLiteral(".json"),
               history_files::encodePretty(old.toJson()));
    // Not even JSON, so overwriting the target with it would show in the byte comparison at the
    // end.
    writeBytes(legacy + u'/' + both.id() + QStringLiteral(".json"), "legacy");
    writeBytes(chats + u'/' + both.id() + QStringLiteral(".json"),
               history_files::encodePretty(both.toJson()));
    // An index that lists nothing. Had it been taken over, the two conversations would be missing
    // from the summaries.
    writeBytes(legacy + QStringLiteral("/_index.json"), "[]");

    auto store = repository();
    const auto summaries = all(*store);
    EXPECT_EQ(summaries.size(), 2U);
    EXPECT_FALSE(QDir(legacy).exists());
    EXPECT_EQ(readBytes(chats + u'/' + both.id() + QStringLiteral(".json")),
              history_files::encodePretty(both.toJson()))
        << "the target's own file wins";
}

TEST_F(ChatHistoryTest, WithoutAnApplicationFolderTheDocumentsFolderHoldsTheChats)
{
    // Has to come before `repository()`, which captures the folder by value. The documents folder
    // does not exist yet either, so the save creates the whole path.
    appFolder.clear();
    auto store = repository();
    ASSERT_TRUE(awaitTask(store->saveConversation(conversationSaying("A", "b"))));
    EXPECT_TRUE(QFileInfo::exists(documents + QStringLiteral("/chats/_index.json")));
}

// Ids become file names: one that is not a plain name is neither written nor read.
TEST_F(ChatHistoryTest, AConversationWhoseIdLeavesTheFolderIsRefused)
{
    auto store = repository();
    Json json = conversationSaying(QStringLiteral("Evil"), QStringLiteral("x")).toJson();
    // A way out of the folder, an empty name, a separator and a single dot: each alone is enough
    // to refuse the id.
    for (const char *id : {"../x", "", "a/b", "a.b"}) {
        // `create` picks its own id, so an unusual one has to come in through the JSON, which
        // `fromJson` accepts; the refusal is the store's.
        json["id"] = id;
        EXPECT_FALSE(awaitTask(store->saveConversation(AgentConversation::fromJson(json)))) << id;
        // Saving under such an id is an error, while loading it succeeds and finds nothing, as for
        // an id that was never stored.
        EXPECT_FALSE(awaitTask(store->loadConversation(QString::fromLatin1(id))).value()) << id;
    }
    // The length limit from both sides: 129 characters are refused, 128 are still written.
    json["id"] = std::string(129, 'a');
    EXPECT_FALSE(awaitTask(store->saveConversation(AgentConversation::fromJson(json))));
    json["id"] = std::string(128, 'a');
    EXPECT_TRUE(awaitTask(store->saveConversation(AgentConversation::fromJson(json))));
    EXPECT_FALSE(QFileInfo::exists(appFolder + QStringLiteral("/x.json")));
    EXPECT_FALSE(awaitTask(store->deleteConversation(QStringLiteral("../x"))));
}

// Saves that arrive together each keep their index entry: the index is updated one save at a
// time, on the workers.
TEST_F(ChatHistoryTest, SavesAtTheSameTimeKeepEveryIndexEntry)
{
    pool = std::make_shared<runtime::WorkerPool>();
    auto store = repository();
    // QCoro tasks start when they are called, so all 24 saves are under way before the first one
    // is awaited. An index update that read the old list while another was writing would lose
    // entries and end below 24.
    std::vector<QCoro::Task<common::Result<void, QString>>> saves;
    for (int i = 0; i < 24; ++i)
        saves.push_back(store->saveConversation(
            conversationSaying(QStringLiteral("Chat %1").arg(i), QString(2000, u'x'))));
    for (auto &save : saves)
        EXPECT_TRUE(awaitTask(std::move(save)));
    EXPECT_EQ(Json::parse(readBytes(indexPath()).toStdString()).size(), 24U);
    // Stops the workers before the fixture removes the temporary home.
    pool->shutdown();
}

// Reopening a conversation whose turn was cut off marks it once; the next reopen finds
// nothing to mark and writes nothing.
TEST_F(ChatHistoryTest, AnInterruptedTurnIsMarkedAtTheFirstReopenOnly)
{
    auto store = repository();
    AgentMessage answered =
        AgentMessage::assistant().copyWith({.content = QStringLiteral("Shall I?"),
                                            .status = AgentMessageStatus::completed,
                                            .isStreaming = false});
    // The argument is an optional inside an optional, since `copyWith` tells "not given" from "set
    // to none"; the explicit `std::optional` says that the field is given.
    answered = answered.copyWith({.confirmationRequest = std::optional(ConfirmationRequestData{
                                      "c",
                                      std::nullopt,
                                      "Create?",
                                      {{"ok", "OK", std::nullopt}},
                                      std::nullopt,
                                      ConfirmationRequestStatus::pending})});
    // Two things were left open: a finished message whose confirmation has no answer, and a new
    // assistant message that is still streaming.
    const AgentConversation stored = AgentConversation::create(QStringLiteral("T"))
                                         .addMessage(answered)
                                         .addMessage(AgentMessage::assistant());
    ASSERT_TRUE(awaitTask(store->saveConversation(stored)));
    const QString path = chats + u'/' + stored.id() + QStringLiteral(".json");

    // Does what opening a conversation takes: load, mark, and save only if marking changed
    // something.
    const auto reopen = [&] {
        const auto loaded = awaitTask(store->loadConversation(stored.id())).value();
        const AgentConversation marked = loaded->markInterruptedTurns();
        const bool changed = !(marked == *loaded);
        if (changed) {
            EXPECT_TRUE(awaitTask(store->saveConversation(marked)));
        }
        return std::pair(marked, changed);
    };
    const auto [first, firstChanged] = reopen();
    EXPECT_TRUE(firstChanged);
    EXPECT_EQ(first.messages()[0]->confirmationRequest->status, ConfirmationRequestStatus::expired);
    EXPECT_EQ(first.messages()[1]->status, AgentMessageStatus::cancelled);
    EXPECT_EQ(first.messages()[1]->metadata->at("previousStatus"), "streaming");
    const QByteArray afterFirst = readBytes(path);
    // Loads what the first reopen saved, so the marks must survive being written and read for this
    // to find nothing to do.
    const auto [second, secondChanged] = reopen();
    EXPECT_FALSE(secondChanged);
    EXPECT_EQ(readBytes(path), afterFirst);
}

TEST_F(ChatHistoryTest, TheProviderKeepsItsListInStepWithTheStore)
{
    pool = std::make_shared<runtime::WorkerPool>();
    auto store = repository();
    ASSERT_TRUE(awaitTask(store->saveConversation(conversationSaying("Tempo plans", "ok", 5))));
    ChatHistoryProvider provider(store);
    QSignalSpy changed(&provider, &ChatHistoryProvider::changed);
    // A large save in flight keeps the store busy, so the load below waits for its turn.
    auto busy = store->saveConversation(conversationSaying("Large", QString(1 << 20, u'x'), 10));
    auto loading = provider.initialize();
    // Whether the load really had to wait depends on how fast the workers finish the large save,
    // so it is recorded here instead of assumed.
    const bool waited = provider.isLoading();
    awaitTask(provider.initialize()); // a second load while one runs does nothing
    awaitTask(std::move(loading));
    EXPECT_TRUE(awaitTask(std::move(busy)));
    EXPECT_FALSE(provider.isLoading());
    // One load signals twice. If the first was still waiting, the second call did nothing and the
    // count is 2; if it had already finished, the second call was a full load of its own and the
    // count is 4.
    EXPECT_EQ(changed.count(), waited ? 2 : 4);
    ASSERT_EQ(provider.conversations().size(), 2U);

    const AgentConversation easy =
        conversationSaying(QStringLiteral("Recovery"), QStringLiteral("Easy RUN"));
    ASSERT_TRUE(awaitTask(provider.saveConversation(easy)));
    // The provider's own save updates its list without a reload, and the newest conversation goes
    // to the front.
    EXPECT_EQ(provider.conversations()[0].id, easy.id());
    // The search ignores case and covers both the title ("Tempo plans") and the message text
    // ("Easy RUN"). An empty query returns the whole list, and spaces in a query count: " run "
    // matches nothing, as no space follows "RUN".
    EXPECT_EQ(provider.searchConversations(QStringLiteral("TEMPO")).size(), 1U);
    EXPECT_EQ(provider.searchConversations(QStringLiteral("run")).size(), 1U);
    EXPECT_EQ(provider.searchConversations(QString()).size(), 3U);
    EXPECT_EQ(provider.searchConversations(QStringLiteral(" run ")).size(), 0U);

    ASSERT_TRUE(awaitTask(provider.deleteConversation(easy.id())));
    EXPECT_EQ(provider.conversations().size(), 2U);
    EXPECT_FALSE(awaitTask(provider.loadConversation(easy.id())));

    provider.dispose();
    // Counted after `dispose()`, so only a signal from the refresh could change it: a disposed
    // provider may still be asked to refresh but stays silent.
    const int before = changed.count();
    awaitTask(provider.refresh());
    EXPECT_EQ(changed.count(), before);
    pool->shutdown();
}

} // namespace
} // namespace tavrolo::agent_chat
