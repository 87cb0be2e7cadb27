/*
 * Checks how the theme repository reads, caches, saves and selects themes, using preferences whose
 * raw text the tests can set and inspect. The repository is built with the fixture, before a test
 * stores anything, so it has to read the preferences when first asked and not on construction.
 * After that first read it answers from its cache, which a save replaces when the write succeeds.
 * Tests that must see the stored state therefore look at the raw text or build a second
 * repository.
 */
#include "features/user_themes/tavrolo_theme_repository.h"

#include "support/await_task.h"
#include "theme_test_support.h"

namespace tavrolo::user_themes {
namespace {

using logging::LogLevel;
using tavrolo::testing::awaitTask;

class TavroloThemeRepositoryTest : public testing::ThemeStoreTest
{
protected:
    std::vector<TavroloTheme> load() { return awaitTask(repository.loadThemes()); }

    std::optional<TavroloTheme> active() { return awaitTask(repository.getActiveTheme()); }

    // Base class members are constructed first, so the preferences and the logger exist by the
    // time this initializer uses them.
    TavroloThemeRepository repository{preferences, logger};
};

TEST_F(TavroloThemeRepositoryTest, NothingStoredIsNoThemeAndNoActiveTheme)
{
    EXPECT_TRUE(load().empty());
    EXPECT_FALSE(active().has_value());
    // The logger records at every level, so this also rules out debug messages for an empty store.
    EXPECT_TRUE(log->events.empty());
}

struct ActiveCase
{
    // Becomes the suffix of the generated test name, so it must be unique within the suite and
    // made of letters, digits or underscores.
    const char *name;
    const char *themes;
    const char *activeId; // nullptr: none stored
    const char *expectedId;
};

class ActiveThemeTest : public TavroloThemeRepositoryTest,
                        public ::testing::WithParamInterface<ActiveCase>
{};

TEST_P(ActiveThemeTest, TheStoredIdThenTheFirstFlaggedThemeThenTheFirstTheme)
{
    const ActiveCase &c = GetParam();
    store(c.themes);
    if (c.activeId)
        storeActiveId(c.activeId);
    const std::optional<TavroloTheme> theme = active();
    // Comparing presence first, with an assertion that stops the test, keeps the dereference below
    // from touching an empty optional.
    ASSERT_EQ(theme.has_value(), c.expectedId != nullptr);
    if (c.expectedId) {
        EXPECT_EQ(theme->id, QString::fromLatin1(c.expectedId));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    ActiveThemeTest,
    ::testing::Values(
        ActiveCase{"storedId", R"([{"id": "a"}, {"id": "b"}])", "b", "b"},
        ActiveCase{"unknownIdFallsToTheFlaggedTheme",
                   R"([{"id": "a"}, {"id": "b", "isActive": true}])",
                   "gone",
                   "b"},
        ActiveCase{"unknownIdAndNoFlagFallsToTheFirst", R"([{"id": "a"}, {"id": "b"}])", "x", "a"},
        ActiveCase{"twoFlaggedTheFirstWins",
                   R"([{"id": "a"}, {"id": "b", "isActive": true}, {"id": "c", "isActive": true}])",
                   nullptr,
                   "b"},
        ActiveCase{"emptyList", "[]", "a", nullptr}),
    [](const auto &info) { return std::string(info.param.name); });

struct UnreadableCase
{
    const char *name;
    const char *stored;
};

// One bad value discards the whole list: in "colourAsText" and "elementNotAMap" the entry "a" is
// well formed, yet it is not returned either.
class UnreadableThemesTest : public TavroloThemeRepositoryTest,
                             public ::testing::WithParamInterface<UnreadableCase>
{};

TEST_P(UnreadableThemesTest, LoadAsEmptyAndAreCopiedAsideUnchanged)
{
    store(GetParam().stored);
    EXPECT_TRUE(load().empty());
    EXPECT_EQ(stored("tavrolo_themes_unreadable"), QString::fromUtf8(GetParam().stored));
    // Loading copies the text aside but leaves the original key as it was. A later save is what
    // replaces it.
    EXPECT_EQ(stored("tavrolo_themes"), QString::fromUtf8(GetParam().stored));
    // The counts are taken before active() is called, so they describe a single load: one error
    // and one warning.
    EXPECT_EQ(errors(), QStringList{QStringLiteral("Error loading themes")});
    EXPECT_EQ(log->messages(LogLevel::Warning).size(), 1);
    EXPECT_FALSE(active().has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    UnreadableThemesTest,
    ::testing::Values(
        UnreadableCase{"colourAsText",
                       R"([{"id": "a"}, {"id": "b", "metricColors": {"hr": "#ff0000"}}])"},
        UnreadableCase{"notJson", "[{"},
        UnreadableCase{"notAList", R"({"id": "a"})"},
        UnreadableCase{"elementNotAMap", R"([{"id": "a"}, 3])"},
        UnreadableCase{"flagAsText", R"([{"id": "a", "isActive": "yes"}])"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TavroloThemeRepositoryTest, TheListIsReadOnceAndSavedAsTheCache)
{
    store(R"([{"id": "a", "name": "A"}])");
    ASSERT_EQ(load().size(), 1u);
    // Writes behind the repository's back. A second read of the preferences would now give zero
    // themes.
    store("[]");
    EXPECT_EQ(load().size(), 1u); // cached

    const TavroloTheme saved{.id = QStringLiteral("s"), .isActive = true};
    awaitTask(repository.saveThemes({saved}));
    // The stored form is a JSON array of the themes' own JSON texts, so a single theme is that
    // text between square brackets.
    EXPECT_EQ(stored("tavrolo_themes"), QStringLiteral("[") + saved.toJson() + u']');
    EXPECT_EQ(load(), std::vector<TavroloTheme>{saved});
}

TEST_F(TavroloThemeRepositoryTest, AFailedSaveKeepsTheCacheAndTellsTheCaller)
{
    store(R"([{"id": "a"}])");
    ASSERT_EQ(load().size(), 1u);
    preferences->failWrites = true;
    // The repository logs the failure and also lets the exception through, so a caller awaiting
    // the task must be ready to catch it.
    EXPECT_THROW(awaitTask(repository.saveThemes({})), std::runtime_error);
    // The rejected list was empty, so a size of one means the cache was not replaced before the
    // write had succeeded.
    EXPECT_EQ(load().size(), 1u);
    EXPECT_EQ(errors(), QStringList{QStringLiteral("Error saving themes")});
}

TEST_F(TavroloThemeRepositoryTest, SettingTheActiveThemeStoresItsIdAndRewritesTheFlags)
{
    // Two themes start out flagged, so the call has to clear both "a" and "c" as well as set "b".
    store(R"([{"id": "a", "isActive": true}, {"id": "b"}, {"id": "c", "isActive": true}])");
    awaitTask(repository.setActiveTheme(QStringLiteral("b")));
    EXPECT_EQ(stored("active_tavrolo_theme"), QStringLiteral("b"));
    std::vector<bool> flags;
    for (const TavroloTheme &theme : load())
        flags.push_back(theme.isActive);
    EXPECT_EQ(flags, (std::vector<bool>{false, true, false}));
    // What the store holds, not only the cache.
    TavroloThemeRepository fresh(preferences, logger);
    EXPECT_EQ(awaitTask(fresh.getActiveTheme())->id, QStringLiteral("b"));
    EXPECT_TRUE(awaitTask(fresh.loadThemes())[1].isActive);
}

} // namespace
} // namespace tavrolo::user_themes
