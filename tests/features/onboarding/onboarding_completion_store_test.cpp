/*
 * Checks that the onboarding flag is read from the preferences, and that setting it stores it
 * before observers hear of it. The flag can be seen in two ways, through isCompleted and through
 * the observable completed, and both must agree. Refused writes are tried with the in-memory store
 * and with a real INI file that cannot be written.
 */
#include "features/onboarding/onboarding_completion_store.h"

#include "config/tavrolo_config.h"
#include "platform/preferences_store.h"
#include "support/await_task.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavrolo::onboarding {
namespace {

// Builds the key with the same namespacing as the store; a bare name would leave the value where
// the store does not look.
QString storedKey()
{
    return config::namespacedStorageName(QStringLiteral("onboarding_completed"));
}

TEST(OnboardingCompletionStoreTest, ReadsTheStoredFlagFalseWhenMissing)
{
    struct Case
    {
        const char *name;
        std::optional<QVariant> stored;
        bool completed;
    };

    // INI files hold text, so "true" must count as true. "maybe" must not, although
    // QVariant::toBool takes nearly any non-empty text for true, so a plain conversion in the
    // store would fail this row.
    const Case cases[] = {
        {"missing", std::nullopt, false},
        {"true", QVariant(true), true},
        {"INI text", QVariant(QStringLiteral("true")), true},
        {"false", QVariant(false), false},
        {"garbage", QVariant(QStringLiteral("maybe")), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto preferences = std::make_shared<platform::InMemoryPreferencesStore>();
        // With no value the key is left out altogether, which is not the same as storing an
        // invalid one.
        if (c.stored)
            preferences->setValue(storedKey(), *c.stored);
        OnboardingCompletionStore store(preferences);
        EXPECT_EQ(store.isCompleted(), c.completed);
        EXPECT_EQ(store.completed()(), c.completed);
    }
}

TEST(OnboardingCompletionStoreTest, SetCompletedStoresAndPublishesTheFlag)
{
    auto preferences = std::make_shared<platform::InMemoryPreferencesStore>();
    OnboardingCompletionStore store(preferences);
    int changes = 0;
    QObject::connect(&store.completed(), &runtime::RxNotifier::changed, [&] { ++changes; });

    tavrolo::testing::awaitTask(store.setCompleted());

    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(store.completed()());
    // A second store on the same preferences sees only what was written, as after a restart.
    EXPECT_TRUE(OnboardingCompletionStore(preferences).isCompleted());
}

TEST(OnboardingCompletionStoreTest, ARefusedWriteFailsAndPublishesNothing)
{
    auto preferences = std::make_shared<platform::InMemoryPreferencesStore>();
    preferences->setRefusesWrites(true);
    OnboardingCompletionStore store(preferences);

    // Caught by hand because the message is checked as well as the throw.
    try {
        tavrolo::testing::awaitTask(store.setCompleted());
        ADD_FAILURE() << "a refused write was reported as stored";
    } catch (const std::exception &error) {
        EXPECT_STREQ(error.what(), "Could not save onboarding completion");
    }
    // A flag published before the write was confirmed would already be true here.
    EXPECT_FALSE(store.completed()());
    EXPECT_FALSE(preferences->contains(storedKey()));
}

TEST(OnboardingCompletionStoreTest, AnIniFileThatCannotBeWrittenIsReportedAsRefused)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A folder where the file should be: the INI file can never be written there.
    const QString path = folder.filePath(QStringLiteral("preferences.ini"));
    ASSERT_TRUE(QDir().mkpath(path));
    platform::SettingsPreferencesStore preferences(path);
    EXPECT_FALSE(preferences.trySetValue(storedKey(), true));

    // The counterpart in the same folder shows that the refusal came from the path and not from
    // the key or value.
    platform::SettingsPreferencesStore writable(folder.filePath(QStringLiteral("other.ini")));
    EXPECT_TRUE(writable.trySetValue(storedKey(), true));
}

} // namespace
} // namespace tavrolo::onboarding
