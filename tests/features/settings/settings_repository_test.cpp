/*
 * Checks how settings are loaded, normalised and saved, where secrets go, which folder a storage
 * location leads to, and how the language choice is kept. The repository tests mostly put raw text
 * under the settings key, let a repository load it, and read back what is then stored; a second
 * repository over the same stores plays the next start. Preferences that count their calls and a
 * captured log show writes and errors that the results alone would not. The folder functions work
 * on documents put straight into the preferences, without a repository.
 */
#include "features/settings/settings_repository.h"

#include "common/ordered_json_parse.h"
#include "config/tavrolo_config.h"
#include "features/settings/locale_provider.h"
#include "features/settings/settings_notifier.h"
#include "features/settings/tavrolo_directories.h"
#include "logging/log_manager.h"
#include "platform/in_memory_secure_store.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/file_io.h"
#include "support/log_capture.h"
#include "support/temp_app_folder.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavrolo::settings {
namespace {

using Json = nlohmann::ordered_json;
using tavrolo::testing::awaitTask;

/// Preferences in memory that count what touches them.
class CountingPreferences final : public platform::PreferencesStore
{
public:
    [[nodiscard]] std::optional<QVariant> value(const QString &key) const override
    {
        ++reads;
        return m_store.value(key);
    }

    void setValue(const QString &key, const QVariant &value) override
    {
        ++writes;
        m_store.setValue(key, value);
    }

    void remove(const QString &key) override
    {
        ++writes;
        m_store.remove(key);
    }

    // Mutable because value() is const. Both counters include what the test itself does through
    // this store, so expected numbers have to allow for it.
    mutable int reads = 0;
    int writes = 0;

private:
    platform::InMemoryPreferencesStore m_store;
};

/// A secure store whose writes fail, as a locked keychain's do.
class LockedSecureStore final : public platform::SecureStore
{
public:
    // Reading works and finds nothing, so a load gets past the secrets and the failure shows only
    // at the save.
    QCoro::Task<platform::SecureStoreResult<std::optional<QString>>> read(QString) override
    {
        co_return common::Success{std::optional<QString>()};
    }

    QCoro::Task<platform::SecureStoreResult<void>> write(QString, QString) override
    {
        co_return common::Failure{platform::SecureStoreError{QStringLiteral("keychain locked")}};
    }

    QCoro::Task<platform::SecureStoreResult<void>> remove(QString) override
    {
        // Removing fails as well, because saving an empty secret removes its entry: without this,
        // a save with no secrets could pass.
        co_return common::Failure{platform::SecureStoreError{QStringLiteral("keychain locked")}};
    }
};

QString storedKey()
{
    return config::namespacedStorageName(QStringLiteral("app_settings"));
}

class FileSettingsRepositoryTest : public ::testing::Test
{
protected:
    // With nothing stored the text null is parsed, which gives a JSON null. The comparison in a
    // test then fails, instead of the parser stopping on empty text.
    [[nodiscard]] Json storedDocument() const
    {
        // The library's own parser looks each key up in the map so far: slow on many keys.
        return common::parseOrderedJson(
            preferences->getString(storedKey()).value_or("null").toStdString());
    }

    std::shared_ptr<CountingPreferences> preferences = std::make_shared<CountingPreferences>();
    std::shared_ptr<platform::InMemorySecureStore> secrets =
        std::make_shared<platform::InMemorySecureStore>();
    tavrolo::testing::LogCapture log;
};

TEST_F(FileSettingsRepositoryTest, AFirstStartStoresTheDefaultsOnceAndALaterLoadTouchesNothing)
{
    FileSettingsRepository repository(preferences, secrets);
    EXPECT_EQ(awaitTask(repository.loadSettings()), SettingsModel::defaults());
    EXPECT_EQ(preferences->writes, 1);
    EXPECT_EQ(storedDocument(), SettingsModel::defaults().toMap());

    // Taken after storedDocument(), which reads through the counting store too. From here a load
    // answered from the cache leaves both counters alone.
    const int reads = preferences->reads;
    EXPECT_EQ(awaitTask(repository.loadSettings()), SettingsModel::defaults());
    EXPECT_EQ(preferences->writes, 1);
    EXPECT_EQ(preferences->reads, reads);
    EXPECT_EQ(repository.cachedSettings(), SettingsModel::defaults());
}

TEST_F(FileSettingsRepositoryTest, TheFirstLoadWritesAStoredDocumentBackNormalised)
{
    preferences->setValue(
        storedKey(),
        QStringLiteral(R"({"storageLocation":"iCloudDrive","backupLocation":"none","extra":[1]})"));
    FileSettingsRepository repository(preferences, secrets);
    const SettingsModel loaded = awaitTask(repository.loadSettings());
    EXPECT_EQ(loaded.backupLocation(), BackupLocation::iCloud);
    const Json stored = storedDocument();
    // The names come in bare and go out with their type in front, so a load has to take both
    // spellings.
    EXPECT_EQ(stored["backupLocation"], "BackupLocation.iCloud");
    EXPECT_EQ(stored["storageLocation"], "StorageLocation.iCloudDrive");
    EXPECT_EQ(stored["extra"], Json::array({1}));
    // One write is the setValue() above, the other is the repository's write back.
    EXPECT_EQ(preferences->writes, 2);
}

TEST_F(FileSettingsRepositoryTest, SecretsOfTheDocumentMoveToTheSecureStore)
{
    // Only the password has no entry in the secure store yet, so it moves there. The document's
    // old-key gives way to the stored-key that is put in below.
    preferences->setValue(storedKey(),
                          QStringLiteral(R"({"httpServer":{"enabled":true,"password":"pw"},
                           "openRouteService":{"enabled":true,"apiKey":"old-key"}})"));
    // An entry the secure store holds already wins over the document's.
    awaitTask(secrets->write(QStringLiteral("tavrolo_openrouteservice_api_key"),
                             QStringLiteral("stored-key")));
    FileSettingsRepository repository(preferences, secrets);
    const SettingsModel loaded = awaitTask(repository.loadSettings());
    EXPECT_EQ(loaded.httpServer().password, QStringLiteral("pw"));
    EXPECT_EQ(loaded.openRouteService().apiKey, QStringLiteral("stored-key"));
    EXPECT_EQ(secrets->values().value(QStringLiteral("tavrolo_http_api_password")),
              QStringLiteral("pw"));
    const Json stored = storedDocument();
    EXPECT_FALSE(stored["httpServer"].contains("password"));
    EXPECT_FALSE(stored["openRouteService"].contains("apiKey"));

    // A fresh store reads both back from the secure store; an empty one removes its entry.
    FileSettingsRepository later(preferences, secrets);
    SettingsModel reread = awaitTask(later.loadSettings());
    EXPECT_EQ(reread, loaded);
    HttpServerSettings server = reread.httpServer();
    server.password = QString();
    ASSERT_TRUE(awaitTask(later.saveSettings(reread.copyWith({.httpServer = server}))));
    EXPECT_FALSE(secrets->values().contains(QStringLiteral("tavrolo_http_api_password")));
    EXPECT_TRUE(secrets->values().contains(QStringLiteral("tavrolo_openrouteservice_api_key")));
}

TEST_F(FileSettingsRepositoryTest, UnreadableTextGivesTheDefaultsAndIsCopiedAsideBeforeASave)
{
    const QString unreadableKey = config::namespacedStorageName("app_settings_unreadable");
    const QStringList broken = {QStringLiteral("{not json"), QStringLiteral("[1,2]")};
    for (const QString &text : broken) {
        SCOPED_TRACE(text.toStdString());
        preferences->setValue(storedKey(), text);
        FileSettingsRepository repository(preferences, secrets);
        EXPECT_EQ(awaitTask(repository.loadSettings()), SettingsModel::defaults());
        // The load leaves the stored text alone; only the save below replaces it, and by then the
        // copy lies under the other key. On the second round the copy of the first text is
        // replaced by that of the second.
        EXPECT_EQ(preferences->getString(storedKey()), text);
        EXPECT_EQ(preferences->getString(unreadableKey), text);

        ASSERT_TRUE(awaitTask(repository.saveSettings(SettingsModel::defaults())));
        EXPECT_EQ(storedDocument(), SettingsModel::defaults().toMap());
        EXPECT_EQ(preferences->getString(unreadableKey), text);
    }
    const QStringList errors = log.messages(logging::LogLevel::Error);
    // One error for each of the two loads. The saves that follow log none.
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Error loading settings: ")));
}

TEST_F(FileSettingsRepositoryTest, ADocumentNestedTooDeepGivesTheDefaultsAndIsKeptAside)
{
    const QString unreadableKey = config::namespacedStorageName("app_settings_unreadable");
    // About 200 KB: one value of a key this build does not read, nested 100,000 levels.
    const QString text = QStringLiteral(R"({"hasSeenWelcomeDialog":true,"newer":)")
                         + QString(100'000, u'[') + QString(100'000, u']') + u'}';
    preferences->setValue(storedKey(), text);
    FileSettingsRepository repository(preferences, secrets);
    // hasSeenWelcomeDialog is true in the text but not in the defaults: a document nested too deep
    // is refused as a whole, not read in part.
    EXPECT_EQ(awaitTask(repository.loadSettings()), SettingsModel::defaults());
    EXPECT_TRUE(repository.foundUnreadableDocument());
    EXPECT_EQ(preferences->getString(storedKey()), text);
    EXPECT_EQ(preferences->getString(unreadableKey), text);
    const QStringList errors = log.messages(logging::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("JSON is nested deeper than 256 levels")))
        << errors[0].toStdString();

    // The text is read in loadSettings(), not when the repository is made, so the value set on the
    // next line is the one found.
    FileSettingsRepository readable(preferences, secrets);
    preferences->setValue(storedKey(), QStringLiteral(R"({"hasSeenWelcomeDialog":true})"));
    EXPECT_TRUE(awaitTask(readable.loadSettings()).hasSeenWelcomeDialog());
    EXPECT_FALSE(readable.foundUnreadableDocument());
}

TEST_F(FileSettingsRepositoryTest, EveryKeyThisBuildDoesNotReadIsWrittenBackInItsPlace)
{
    constexpr int unknown = 100'000;
    // newer_0 stands ahead of a known key and the others after it, so the order checks below show
    // that known keys are written first and unknown ones follow in their own order.
    QString text = QStringLiteral(R"({"newer_0":0,"hasSeenWelcomeDialog":true)");
    // Starts at 1 since newer_0 is already there, which makes 100,000 unknown keys at the top
    // level. Both %1 take the key: 7 gives newer_7 with the value 7.
    for (int key = 1; key < unknown; ++key)
        text += QStringLiteral(R"(,"newer_%1":{"value":%1})").arg(key);
    text += QStringLiteral(R"(,"localAgent":{"enabled":false,"newer_inner":1}})");
    preferences->setValue(storedKey(), text);
    FileSettingsRepository repository(preferences, secrets);
    EXPECT_TRUE(awaitTask(repository.loadSettings()).hasSeenWelcomeDialog());

    const Json stored = storedDocument();
    // newer_inner does not count here, as it sits inside localAgent, which is a known key.
    ASSERT_EQ(stored.size(), SettingsModel::defaults().toMap().size() + unknown);
    const std::size_t known = SettingsModel::defaults().toMap().size();
    // Looked up by position, as ordered_json keeps its members in a sequence in the order of
    // insertion. Counting from 0, the index known is that of the first unknown member.
    const auto &members = stored.get_ref<const Json::object_t &>();
    EXPECT_EQ(std::next(members.begin(), std::ptrdiff_t(known))->first, "newer_0");
    EXPECT_EQ(std::next(members.begin(), std::ptrdiff_t(known) + 1)->first, "newer_1");
    EXPECT_EQ(stored.back(), (Json{{"value", unknown - 1}}));
    EXPECT_EQ(stored["localAgent"]["newer_inner"], 1);
}

TEST_F(FileSettingsRepositoryTest, AFailedSaveIsReportedAndStoresNothing)
{
    FileSettingsRepository repository(preferences, std::make_shared<LockedSecureStore>());
    // The first start's save fails as well: the defaults are used for the run.
    EXPECT_EQ(awaitTask(repository.loadSettings()), SettingsModel::defaults());
    EXPECT_FALSE(preferences->getString(storedKey()));

    const auto result = awaitTask(
        repository.saveSettings(SettingsModel::defaults().withHasSeenWelcomeDialog(true)));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), QStringLiteral("keychain locked"));
    // The document must not be written when the secrets could not be, or the two stores would
    // disagree.
    EXPECT_FALSE(preferences->getString(storedKey()));
    EXPECT_EQ(repository.cachedSettings(), SettingsModel::defaults());
    EXPECT_TRUE(log.messages(logging::LogLevel::Error)
                    .contains(QStringLiteral("Error saving settings: keychain locked")));
}

TEST_F(FileSettingsRepositoryTest, TheNotifierHoldsTheLoadedSettingsOrTheDefaults)
{
    // This is the registry the whole process shares, so the test empties it at the end; what it
    // left behind could be found by later tests.
    auto &registry = runtime::ServiceRegistry::instance();
    preferences->setValue(storedKey(), QStringLiteral(R"({"localAgent":{"model":"m"}})"));
    registry.put<AbstractSettingsRepository>(
        std::make_shared<FileSettingsRepository>(preferences, secrets));
    const auto loaded = awaitTask(loadSettingsNotifier(registry));
    EXPECT_EQ(loaded->settings().localAgentModel(), QStringLiteral("m"));
    EXPECT_EQ(registry.find<SettingsNotifier>(), loaded);

    // Takes the repository away as well, so the next load finds none, logs an error and falls back
    // to the defaults. The notifier in loaded lives on through its own pointer.
    registry.deleteAll();
    const auto fallback = awaitTask(loadSettingsNotifier(registry));
    EXPECT_EQ(fallback->settings(), SettingsModel::defaults());
    EXPECT_TRUE(
        log.messages(logging::LogLevel::Error).contains(QStringLiteral("Failed to load settings")));
    registry.deleteAll();
}

TEST(SettingsNotifierTest, UpdateSettingsHoldsAndNotifiesOnlyADifferentDocument)
{
    // No repository and no registry are given: an update only compares, holds and signals, so it
    // needs neither.
    SettingsNotifier notifier(SettingsModel::defaults(), nullptr);
    int changes = 0;
    QObject::connect(&notifier, &SettingsNotifier::changed, [&changes] { ++changes; });
    notifier.updateSettings(SettingsModel::defaults());
    EXPECT_EQ(changes, 0);
    notifier.updateSettings(SettingsModel::defaults().withHasSeenWelcomeDialog(true));
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(notifier.settings().hasSeenWelcomeDialog());
}

class TavroloDirectoriesTest : public ::testing::Test
{
protected:
    void store(const Json &document)
    {
        preferences.setValue(storedKey(), QString::fromStdString(document.dump()));
    }

    tavrolo::testing::TempAppFolder defaultFolder;
    QTemporaryDir elsewhere;
    platform::InMemoryPreferencesStore preferences;
    tavrolo::testing::LogCapture log;
};

TEST_F(TavroloDirectoriesTest, EachStorageLocationNamesItsFolder)
{
    const QString chosen = elsewhere.filePath(QStringLiteral("chosen/deeper"));

    struct Case
    {
        const char *name;
        Json document;
        QString folder;
    };

    // A custom location without a path, or with an empty one, falls back to the default folder.
    // With a path, the result is that path with /tavrolo added.
    const Case cases[] = {
        {"nothing stored", Json(), defaultFolder.path()},
        {"default", {{"storageLocation", "defaultLocation"}}, defaultFolder.path()},
        {"cloud drive", {{"storageLocation", "iCloudDrive"}}, defaultFolder.path()},
        {"custom without a folder", {{"storageLocation", "custom"}}, defaultFolder.path()},
        {"custom with an empty folder",
         {{"storageLocation", "custom"}, {"customDirectoryPath", ""}},
         defaultFolder.path()},
        {"custom folder not there yet",
         {{"storageLocation", "custom"}, {"customDirectoryPath", chosen.toStdString()}},
         chosen + QStringLiteral("/tavrolo")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        preferences.remove(storedKey());
        // A null document stands for an empty store. Passing it to store() would save the text
        // null instead.
        if (!c.document.is_null())
            store(c.document);
        EXPECT_EQ(getTavroloAppDirectory(preferences), c.folder);
        EXPECT_EQ(getTavroloSettingsDirectory(preferences), c.folder);
    }
    // The chosen folder is made; its "tavrolo" sub-folder is left to the stores.
    EXPECT_TRUE(QDir(chosen).exists());
    EXPECT_FALSE(QDir(chosen + QStringLiteral("/tavrolo")).exists());
}

TEST_F(TavroloDirectoriesTest, GivenSettingsWinOverTheStoredOnes)
{
    store({{"storageLocation", "custom"}, {"customDirectoryPath", elsewhere.path().toStdString()}});
    // The stored document names another folder, so the default can only come from the settings
    // passed in. Without them, as in the next check, the stored ones decide.
    EXPECT_EQ(getTavroloSettingsDirectory(preferences, SettingsModel::defaults()),
              defaultFolder.path());
    EXPECT_EQ(getTavroloSettingsDirectory(preferences),
              elsewhere.filePath(QStringLiteral("tavrolo")));
}

TEST_F(TavroloDirectoriesTest, AFolderThatCannotBeUsedGivesTheDefaultAndUnreadableTextNothing)
{
    // A file where the folder should be, and a path relative to the working folder.
    const QString blocker = elsewhere.filePath(QStringLiteral("file"));
    ASSERT_NO_FATAL_FAILURE(tavrolo::testing::writeFile(blocker, {}));
    // The first cannot be made because its parent is a file. The second is refused for being
    // relative, and the check after the loop shows that it is not created in the working folder.
    const QStringList unusable = {blocker + QStringLiteral("/sub"), QStringLiteral("rel")};
    for (const QString &folder : unusable) {
        SCOPED_TRACE(folder.toStdString());
        store({{"storageLocation", "custom"}, {"customDirectoryPath", folder.toStdString()}});
        EXPECT_EQ(getTavroloAppDirectory(preferences), defaultFolder.path());
        EXPECT_EQ(getTavroloSettingsDirectory(preferences), defaultFolder.path());
    }
    EXPECT_FALSE(QDir(QStringLiteral("rel")).exists());
    // Two folders times two functions, with one error for each call.
    EXPECT_EQ(log.messages(logging::LogLevel::Error)
                  .count(QStringLiteral("Failed to access custom directory")),
              4);

    // Unreadable text does not tell which folder was chosen, so the result is empty, unlike the
    // default given for a known but unusable folder.
    preferences.setValue(storedKey(), QStringLiteral("{broken"));
    EXPECT_EQ(getTavroloAppDirectory(preferences), QString());
    EXPECT_EQ(getTavroloSettingsDirectory(preferences), QString());
    EXPECT_TRUE(log.messages(logging::LogLevel::Error)
                    .contains(QStringLiteral("Error in getTavroloAppDirectory")));
}

TEST_F(TavroloDirectoriesTest, TheDefaultSettingsFolderIsCreated)
{
    // The folder is deleted first, and the order of the two calls matters: the first function only
    // names the folder, the second creates it. The other way round, the check in between would
    // fail.
    QDir(defaultFolder.path()).removeRecursively();
    EXPECT_EQ(getTavroloAppDirectory(preferences), defaultFolder.path());
    EXPECT_FALSE(QDir(defaultFolder.path()).exists());
    EXPECT_EQ(getTavroloSettingsDirectory(preferences), defaultFolder.path());
    EXPECT_TRUE(QDir(defaultFolder.path()).exists());
}

TEST(LocaleProviderTest, TheChosenCodeIsStoredAndAnEmptyOneFollowsTheSystemAgain)
{
    auto preferences = std::make_shared<platform::InMemoryPreferencesStore>();
    preferences->setValue(QStringLiteral("locale_code"), QStringLiteral("fi"));
    LocaleProvider provider(preferences);
    EXPECT_EQ(provider.locale(), QStringLiteral("fi"));
    int changes = 0;
    QObject::connect(&provider, &LocaleProvider::changed, [&changes] { ++changes; });

    provider.setLocaleCode(QStringLiteral("en"));
    EXPECT_EQ(preferences->getString(QStringLiteral("locale_code")), QStringLiteral("en"));
    // An empty code removes the entry instead of storing an empty text, so a new provider finds
    // nothing and reports no locale.
    provider.setLocaleCode(QString());
    EXPECT_FALSE(provider.locale());
    EXPECT_FALSE(preferences->contains(QStringLiteral("locale_code")));
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(LocaleProvider(preferences).locale());

    // An entry that is there but empty, which setLocaleCode() does not leave behind, counts as no
    // choice too.
    preferences->setValue(QStringLiteral("locale_code"), QString());
    EXPECT_FALSE(LocaleProvider(preferences).locale());
}

} // namespace
} // namespace tavrolo::settings
