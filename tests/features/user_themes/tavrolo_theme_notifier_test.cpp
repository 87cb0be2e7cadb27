/*
 * Drives a theme notifier through its asynchronous calls and compares what it holds in memory,
 * what reached the preferences and how often it signalled a change. A test that needs existing
 * themes writes them as JSON before loading the notifier, because loading is what reads them. The
 * signal spy is attached after loading, so its counts cover just the calls under test. Failure
 * tests switch the store to throwing once setup is done, then expect a false result, a logged
 * error and no signal.
 */
#include "features/user_themes/tavrolo_theme_notifier.h"

#include "features/user_themes/tavrolo_theme_provider.h"
#include "features/user_themes/tavrolo_theme_repository.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/scoped_time.h"
#include "theme_test_support.h"

#include <QSignalSpy>

namespace tavrolo::user_themes {
namespace {

using common::DateTime;
using tavrolo::testing::awaitTask;

class TavroloThemeNotifierTest : public testing::ThemeStoreTest
{
protected:
    std::shared_ptr<TavroloThemeNotifier> loadNotifier()
    {
        return awaitTask(loadTavroloThemeNotifier(preferences, logger));
    }

    // Builds a new repository for each call because a repository keeps its list after the first
    // read. The result therefore shows what the preferences hold, not what the notifier or an
    // earlier repository remembers.
    [[nodiscard]] std::vector<TavroloTheme> storedThemes()
    {
        TavroloThemeRepository repository(preferences, logger);
        return awaitTask(repository.loadThemes());
    }

    // Pins the clock for the whole test. The id of a newly made default theme is the current time
    // in milliseconds, so the expected id can be computed instead of read back from the result.
    tavrolo::testing::ScopedNow now{DateTime::utc(2024, 4, 1, 9, 30)};
};

TEST_F(TavroloThemeNotifierTest, TheFirstDatePatternMakesTheDefaultTheme)
{
    const auto notifier = loadNotifier();
    EXPECT_FALSE(notifier->activeTheme().has_value());
    EXPECT_FALSE(notifier->getColorForMetric(u"training.hr_max").has_value());
    QSignalSpy changed(notifier.get(), &TavroloThemeNotifier::changed);

    EXPECT_TRUE(awaitTask(notifier->updateDateFormat(QStringLiteral("dd.MM.yyyy"))));

    const TavroloTheme expected{
        .id = QString::number(DateTime::utc(2024, 4, 1, 9, 30).millisecondsSinceEpoch()),
        .name = QStringLiteral("Default Theme"),
        .isActive = true,
        .dateFormat = QStringLiteral("dd.MM.yyyy"),
    };
    EXPECT_EQ(storedThemes(), std::vector<TavroloTheme>{expected});
    // The new theme's id is also stored under the active key, so a later load finds it by id and
    // not just by its flag.
    EXPECT_EQ(stored("active_tavrolo_theme"), expected.id);
    EXPECT_EQ(notifier->themes(), std::vector<TavroloTheme>{expected});
    EXPECT_EQ(notifier->activeTheme(), expected);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(errors().isEmpty());
}

TEST_F(TavroloThemeNotifierTest, ANewPatternGoesToTheActiveThemeAndItsListEntry)
{
    // No active id is stored, so the flag on "b" decides which theme is active. "a" comes first
    // and has no date pattern, which shows whether an update hits the wrong entry.
    store(R"([{"id": "a", "metricColors": {"hr_max": 4294901760}},)"
          R"( {"id": "b", "isActive": true, "dateFormat": "d.M.yyyy"}])");
    const auto notifier = loadNotifier();
    // Stops the test here because the next line dereferences the optional. The logged errors are
    // printed as the likeliest explanation for a missing theme.
    ASSERT_TRUE(notifier->activeTheme().has_value()) << errors().join(u',').toStdString();
    ASSERT_EQ(notifier->activeTheme()->id, QStringLiteral("b"));
    QSignalSpy changed(notifier.get(), &TavroloThemeNotifier::changed);

    EXPECT_TRUE(awaitTask(notifier->updateDateFormat(QStringLiteral("yyyy/MM/dd"))));

    EXPECT_EQ(notifier->activeTheme()->dateFormat, QStringLiteral("yyyy/MM/dd"));
    EXPECT_EQ(notifier->themes()[1].dateFormat, QStringLiteral("yyyy/MM/dd"));
    const std::vector<TavroloTheme> themes = storedThemes();
    ASSERT_EQ(themes.size(), 2u);
    // "a" was stored without a pattern and reads as the default, so the update did not spill over
    // to it.
    EXPECT_EQ(themes[0].dateFormat, QStringLiteral("yyyy-MM-dd"));
    EXPECT_EQ(themes[1].dateFormat, QStringLiteral("yyyy/MM/dd"));
    // Once for the save and once for the change.
    EXPECT_EQ(changed.count(), 2);

    // The same pattern again still writes and notifies.
    preferences->remove(QStringLiteral("tavrolo_themes"));
    EXPECT_TRUE(awaitTask(notifier->updateDateFormat(QStringLiteral("yyyy/MM/dd"))));
    // The stored list was removed just before the call, so two themes can be read back only if the
    // notifier wrote its whole list again. Skipping an unchanged pattern would leave zero.
    EXPECT_EQ(storedThemes().size(), 2u);
    EXPECT_EQ(changed.count(), 4);
}

TEST_F(TavroloThemeNotifierTest, ColoursComeFromTheActiveTheme)
{
    store(R"([{"id": "a", "metricColors": {"average": 4278190335, "hr_average": 4294901760}}])");
    const auto notifier = loadNotifier();
    // Both keys are endings of "hr_average". The shorter "average" wins because it was inserted
    // first, giving 4278190335 (0xFF0000FF) and not 4294901760.
    EXPECT_EQ(notifier->getColorForMetric(u"training.hr_average")->argb, 4278190335U);
    EXPECT_FALSE(notifier->getColorForMetric(u"training.hr_max").has_value());
}

TEST_F(TavroloThemeNotifierTest, SavingAPatternOverUnreadableThemesKeepsACopyOfThem)
{
    // The colour is text where a number is required, and one such value makes the whole list
    // unreadable.
    const char *damaged = R"([{"id": "mine", "metricColors": {"hr": "#ff0000"}}])";
    store(damaged);
    const auto notifier = loadNotifier();
    EXPECT_TRUE(notifier->themes().empty());

    EXPECT_TRUE(awaitTask(notifier->updateDateFormat(QStringLiteral("dd.MM.yyyy"))));

    // With nothing loaded, the update creates a default theme and overwrites the damaged list, so
    // the copy checked next is the one place where the user's text survives.
    EXPECT_EQ(storedThemes().size(), 1u);
    EXPECT_EQ(stored("tavrolo_themes_unreadable"), QString::fromUtf8(damaged));
}

TEST_F(TavroloThemeNotifierTest, AFailedSaveReportsFalseAndTellsNobody)
{
    store(R"([{"id": "a", "isActive": true}])");
    const auto notifier = loadNotifier();
    QSignalSpy changed(notifier.get(), &TavroloThemeNotifier::changed);
    // Set after the setup because store() writes through the same preferences and would throw too.
    preferences->failWrites = true;

    EXPECT_FALSE(awaitTask(notifier->updateDateFormat(QStringLiteral("dd.MM."))));
    EXPECT_FALSE(awaitTask(notifier->saveThemes()));

    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(errors().contains(QStringLiteral("Error updating date format")));
    EXPECT_TRUE(errors().contains(QStringLiteral("Error saving themes")));
    // Reading still works while writes fail, and the old pattern is still there.
    EXPECT_EQ(storedThemes()[0].dateFormat, QStringLiteral("yyyy-MM-dd"));
}

TEST_F(TavroloThemeNotifierTest, AFailedFirstPatternReportsFalse)
{
    const auto notifier = loadNotifier();
    QSignalSpy changed(notifier.get(), &TavroloThemeNotifier::changed);
    preferences->failWrites = true;

    EXPECT_FALSE(awaitTask(notifier->updateDateFormat(QStringLiteral("dd.MM."))));

    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(errors().contains(QStringLiteral("Error updating date format")));
    EXPECT_FALSE(stored("tavrolo_themes").has_value());
}

TEST_F(TavroloThemeNotifierTest, TheProviderReadsTheRegisteredNotifier)
{
    auto &registry = runtime::ServiceRegistry::instance();
    // Relies on the process-wide registry holding no notifier yet. The deleteAll() at the end
    // restores that state for tests that run later in the same process.
    EXPECT_FALSE(TavroloThemeProvider::of().has_value());
    store(R"([{"id": "a", "dateFormat": "d.M."}])");
    registry.put<TavroloThemeNotifier>(loadNotifier());
    ASSERT_TRUE(TavroloThemeProvider::of().has_value());
    EXPECT_EQ(TavroloThemeProvider::of()->dateFormat, QStringLiteral("d.M."));
    registry.deleteAll();
}

} // namespace
} // namespace tavrolo::user_themes
