#include "platform/in_memory_secure_store.h"
#include "platform/keychain_secure_store.h"
#include "platform/preferences_store.h"
#include "support/await_task.h"
#include "support/log_capture.h"
#include "support/read_only_folder.h"

#include <QCoreApplication>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace tavrolo::platform {
namespace {

TEST(InMemorySecureStoreTest, ReadsWhatWasWrittenAndNothingAfterRemoval)
{
    InMemorySecureStore store;
    const QString key = QStringLiteral("hosted_auth_session");

    EXPECT_EQ(tavrolo::testing::awaitTask(store.read(key)).dataOrNull(), std::optional<QString>());
    ASSERT_TRUE(tavrolo::testing::awaitTask(store.write(key, QStringLiteral("v1"))).isSuccess());
    EXPECT_EQ(tavrolo::testing::awaitTask(store.read(key)).dataOrNull(),
              std::optional<QString>(QStringLiteral("v1")));
    ASSERT_TRUE(tavrolo::testing::awaitTask(store.remove(key)).isSuccess());
    ASSERT_TRUE(tavrolo::testing::awaitTask(store.remove(key)).isSuccess());
    EXPECT_EQ(tavrolo::testing::awaitTask(store.read(key)).dataOrNull(), std::optional<QString>());
}

// Without a keychain service the reads the start-up makes side by side all fall back to memory;
// the log says so once, not once per read.
TEST(KeychainSecureStoreTest, ReadsStartedTogetherWithoutAKeychainWarnOnce)
{
    const tavrolo::testing::LogCapture logs;
    KeychainSecureStore store(QStringLiteral("tavrolo-test-")
                              + QString::number(QCoreApplication::applicationPid()));
    std::vector<QCoro::Task<SecureStoreResult<std::optional<QString>>>> reads;
    for (const char *key : {"hosted_auth_session", "intervals_api_key", "agent_api_key"})
        reads.push_back(store.read(QString::fromLatin1(key)));
    for (auto &read : reads)
        EXPECT_TRUE(tavrolo::testing::awaitTask(std::move(read)).isSuccess());
    if (!store.isUsingMemory())
        GTEST_SKIP() << "this computer runs a keychain service";
    EXPECT_EQ(logs.messages(logging::LogLevel::Warning)
                  .filter(QStringLiteral("No keychain service is available"))
                  .size(),
              1)
        << logs.messages().join(u'|').toStdString();
    EXPECT_TRUE(tavrolo::testing::awaitTask(store.write(QStringLiteral("k"), QStringLiteral("v")))
                    .isSuccess());
    EXPECT_EQ(logs.messages(logging::LogLevel::Warning)
                  .filter(QStringLiteral("No keychain service is available"))
                  .size(),
              1);
}

class PreferencesTest : public ::testing::TestWithParam<bool>
{
protected:
    std::unique_ptr<PreferencesStore> makeStore()
    {
        if (GetParam())
            return std::make_unique<SettingsPreferencesStore>(
                m_dir.filePath(QStringLiteral("p.ini")));
        return std::make_unique<InMemoryPreferencesStore>();
    }

    QTemporaryDir m_dir;
};

TEST_P(PreferencesTest, TypedReadsRefuseValuesOfAnotherKind)
{
    auto store = makeStore();
    store->setValue(QStringLiteral("flag"), true);
    store->setValue(QStringLiteral("count"), 42);
    store->setValue(QStringLiteral("name"), QStringLiteral("run"));

    EXPECT_EQ(store->getBool(QStringLiteral("flag")), true);
    EXPECT_EQ(store->getInt(QStringLiteral("count")), 42);
    EXPECT_EQ(store->getString(QStringLiteral("name")), QStringLiteral("run"));
    EXPECT_EQ(store->getBool(QStringLiteral("name")), std::nullopt);
    EXPECT_EQ(store->getInt(QStringLiteral("name")), std::nullopt);
    EXPECT_FALSE(store->contains(QStringLiteral("missing")));
    store->remove(QStringLiteral("flag"));
    EXPECT_EQ(store->getBool(QStringLiteral("flag")), std::nullopt);
}

TEST(SettingsPreferencesStoreTest, ValuesSurviveANewStoreOverTheSameFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.ini"));
    SettingsPreferencesStore(path).setValue(QStringLiteral("theme"), QStringLiteral("dark"));

    EXPECT_EQ(SettingsPreferencesStore(path).getString(QStringLiteral("theme")),
              QStringLiteral("dark"));
    EXPECT_TRUE(QFile::exists(path));
}

// A write the file does not take is reported, and the value it would have replaced is what reads
// back, in this run and in the next: the store keeps no value that is not on disk. Once the folder
// takes files again, writes report success again (the settings object remembers its first error
// for good).
TEST(SettingsPreferencesStoreTest, AWriteToAReadOnlyFolderIsRefusedAndTheStoredValueStays)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.ini"));
    SettingsPreferencesStore store(path);
    ASSERT_TRUE(store.trySetValue(QStringLiteral("theme"), QStringLiteral("dark")));
    {
        tavrolo::testing::ReadOnlyFolder readOnly(dir.path());
        if (!readOnly.isReadOnly())
            GTEST_SKIP() << "the folder cannot be made read-only here";
        EXPECT_FALSE(store.trySetValue(QStringLiteral("theme"), QStringLiteral("light")));
        EXPECT_FALSE(store.trySetValue(QStringLiteral("language"), QStringLiteral("fi")));
        EXPECT_EQ(store.getString(QStringLiteral("theme")), QStringLiteral("dark"));
        EXPECT_FALSE(store.contains(QStringLiteral("language")));
    }
    EXPECT_EQ(SettingsPreferencesStore(path).getString(QStringLiteral("theme")),
              QStringLiteral("dark"));
    EXPECT_TRUE(store.trySetValue(QStringLiteral("theme"), QStringLiteral("light")));
    EXPECT_FALSE(store.contains(QStringLiteral("language")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    EXPECT_TRUE(written.contains("theme=light")) << written.toStdString();
    EXPECT_FALSE(written.contains("language")) << written.toStdString();
}

// A background write leaves its caller at once, even while the file is locked by another writer;
// it reads back at once, reaches the file once the lock is let go, and a write made at once after
// it lands after it.
TEST(SettingsPreferencesStoreTest, ABackgroundWriteReadsBackAtOnceAndLandsBeforeALaterWrite)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.ini"));
    const QString geometry = QStringLiteral("main_window_geometry");
    SettingsPreferencesStore store(path);
    store.setValue(geometry, QStringLiteral("0,0,1000,800"));

    // The settings' own lock, as another process writing the file would hold it.
    auto lock = std::make_unique<QLockFile>(path + QStringLiteral(".lock"));
    ASSERT_TRUE(lock->tryLock(0));
    // Should the write wait for the lock, the caller goes on after a while and the checks
    // below fail instead of the test hanging.
    std::atomic<bool> checked = false;
    std::thread unlocker([&lock, &checked] {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!checked && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        lock->unlock();
    });
    store.setValuesInBackground({{geometry, QStringLiteral("10,20,1100,820")},
                                 {QStringLiteral("main_window_maximized"), true}});
    const bool lockStillHeld = lock->isLocked();
    EXPECT_EQ(store.getString(geometry), QStringLiteral("10,20,1100,820"));
    EXPECT_EQ(store.getBool(QStringLiteral("main_window_maximized")), true);
    checked = true;
    unlocker.join();
    EXPECT_TRUE(lockStillHeld) << "the caller waited for the file";

    // Once on disk, the values read back from the store's own settings.
    const auto fileHolds = [&path](const char *text) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) && file.readAll().contains(text);
    };
    for (int wait = 0; wait < 500 && !fileHolds("main_window_maximized=true"); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(store.getString(geometry), QStringLiteral("10,20,1100,820"));
    EXPECT_EQ(store.getBool(QStringLiteral("main_window_maximized")), true);

    store.setValue(geometry, QStringLiteral("30,40,1200,900"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    EXPECT_TRUE(written.contains("main_window_geometry=\"30,40,1200,900\""))
        << written.toStdString();
    EXPECT_TRUE(written.contains("main_window_maximized=true")) << written.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Stores, PreferencesTest, ::testing::Bool(), [](const auto &info) {
    return info.param ? "ini" : "memory";
});

} // namespace
} // namespace tavrolo::platform
