/*
 * Checks where the main window opens and what it leaves in the preferences for the next start. The
 * first tests call the placement and the reading and writing of the stored geometry as plain
 * functions, with no window. The later ones open a real MainWindow over a store that counts its
 * writes, move and close it, then read the geometry back from that store. The window is given no
 * store directly, so the fixture registers one in the process-wide registry before a window is
 * built and empties the registry after each test.
 */
#include "shell/main_window.h"

#include "platform/preferences_store.h"
#include "runtime/service_registry.h"
#include "shell/main_window_geometry.h"
#include "support/event_turns.h"
#include "support/themed_test.h"

#include <QScreen>

#include <gtest/gtest.h>

namespace tavrolo::shell {
namespace {

TEST(MainWindowPlacement, TheWindowFitsTheScreenAndReopensWhereItWasLeft)
{
    const QRect fullHd(0, 0, 1920, 1040);
    const QRect laptop(0, 0, 1440, 900);
    const QRect right(1920, 0, 1280, 1024);
    // Lower and narrower than the least size of 1000 × 800, so it is kept out of the table, whose
    // rows all have to fit their screen.
    const QRect small(0, 0, 900, 700);

    // A first start takes 1280 × 1000, cut to the screen's height, with x at half the spare width:
    // (1920 - 1280) / 2 = 320 on fullHd, (1440 - 1280) / 2 = 80 on laptop. A stored rectangle is
    // first brought between the least size and the screen, then shifted until it fits. The one at
    // 2100, 100 of 1200 × 850 goes to x = 1440 - 1200 = 240 and y = 900 - 850 = 50 on laptop.
    const struct
    {
        const char *name;
        std::optional<StoredWindowGeometry> stored;
        QRect available;
        MainWindowPlacement placement;
    } cases[] = {
        {"first start: 1280 × 1000 at the top centre, maximised",
         std::nullopt,
         fullHd,
         {QRect(320, 0, 1280, 1000), QSize(1000, 800), true}},
        {"first start on a 900 px high screen: no taller than it",
         std::nullopt,
         laptop,
         {QRect(80, 0, 1280, 900), QSize(1000, 800), true}},
        {"first start on a second screen: centred on it",
         std::nullopt,
         right,
         {QRect(1920, 0, 1280, 1000), QSize(1000, 800), true}},
        {"left in place: reopens there",
         StoredWindowGeometry{QRect(200, 50, 1100, 820), false},
         fullHd,
         {QRect(200, 50, 1100, 820), QSize(1000, 800), false}},
        {"left maximised: reopens maximised over its normal rectangle",
         StoredWindowGeometry{QRect(200, 50, 1100, 820), true},
         fullHd,
         {QRect(200, 50, 1100, 820), QSize(1000, 800), true}},
        {"left on a screen since removed: moved back into view",
         StoredWindowGeometry{QRect(2100, 100, 1200, 850), false},
         laptop,
         {QRect(240, 50, 1200, 850), QSize(1000, 800), false}},
        {"larger than the screen: cut to it",
         StoredWindowGeometry{QRect(-50, -20, 1600, 1000), false},
         laptop,
         {QRect(0, 0, 1440, 900), QSize(1000, 800), false}},
        {"smaller than the least size: grown to it",
         StoredWindowGeometry{QRect(10, 10, 400, 300), false},
         laptop,
         {QRect(10, 10, 1000, 800), QSize(1000, 800), false}},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mainWindowPlacement(c.stored, c.available), c.placement);
        const MainWindowPlacement placement = mainWindowPlacement(c.stored, c.available);
        // Checked apart from the expected value, so that a new row with a mistaken rectangle
        // outside its screen fails too.
        EXPECT_TRUE(c.available.contains(placement.normal));
    }
    // Only a screen smaller than the least size has the window reach past it, from its corner.
    EXPECT_EQ(
        mainWindowPlacement(StoredWindowGeometry{QRect(50, 50, 1200, 900), false}, small).normal,
        QRect(0, 0, 1000, 800));
}

TEST(MainWindowPlacement, TheStoredGeometryReadsBackAndNonsenseReadsAsNone)
{
    platform::InMemoryPreferencesStore preferences;
    EXPECT_EQ(readWindowGeometry(preferences), std::nullopt);
    const StoredWindowGeometry stored{QRect(12, 34, 1100, 820), true};
    writeWindowGeometry(preferences, stored);
    EXPECT_EQ(readWindowGeometry(preferences), stored);
    // Too few numbers, words for numbers, a width of 0 and a height of -1 each have to read as no
    // geometry, so that the next start falls back to the first-start placement. The valid geometry
    // written above is replaced under the same key, so it cannot show through.
    for (const char *text : {"", "1,2,3", "a,b,c,d", "0,0,0,800", "0,0,1000,-1"}) {
        SCOPED_TRACE(text);
        preferences.setValue(QString::fromLatin1(windowGeometryKey), QString::fromLatin1(text));
        EXPECT_EQ(readWindowGeometry(preferences), std::nullopt);
    }
}

/// Tells the writes made without waiting for the disk from those made at once.
class WriteRecordingPreferences final : public platform::PreferencesStore
{
public:
    std::optional<QVariant> value(const QString &key) const override { return m_memory.value(key); }

    // Counts one for each key, so a geometry stored as two values adds two.
    void setValue(const QString &key, const QVariant &value) override
    {
        ++writesAtOnce;
        m_memory.setValue(key, value);
    }

    void remove(const QString &key) override { m_memory.remove(key); }

    // Counts one for each batch, however many values it holds. The values go straight to m_memory
    // and not through setValue above, so they leave writesAtOnce alone and can be read back at
    // once.
    void setValuesInBackground(const QVariantMap &values) override
    {
        ++backgroundWrites;
        m_memory.setValues(values);
    }

    int writesAtOnce = 0;
    int backgroundWrites = 0;

private:
    platform::InMemoryPreferencesStore m_memory;
};

class MainWindowTest : public ::testing::Test
{
protected:
    // The preferences member is initialised before this body runs, so the store is registered by
    // the time open() builds a window.
    MainWindowTest()
    {
        runtime::ServiceRegistry::instance().put<platform::PreferencesStore>(preferences);
    }

    ~MainWindowTest() override { runtime::ServiceRegistry::instance().deleteAll(); }

    // Builds and shows a window that remembers its place. Remembering is switched on before
    // show(), and the event loop then gets three turns, after which the tests expect the window to
    // be set up. A second call in the same test reads what the first window stored, as the store
    // lives as long as the fixture.
    std::unique_ptr<MainWindow> open()
    {
        auto window = std::make_unique<MainWindow>(new QWidget);
        window->setRemembersGeometry(true);
        window->show();
        for (int i = 0; i < 3; ++i)
            tavrolo::testing::settleEvents();
        return window;
    }

    std::shared_ptr<WriteRecordingPreferences> preferences =
        std::make_shared<WriteRecordingPreferences>();
};

TEST_F(MainWindowTest, AWindowMovedAndClosedReopensThereInsideTheScreen)
{
    auto window = open();
    ASSERT_TRUE(window->isWindowSetUp());
    EXPECT_TRUE(window->isMaximized()) << "the first start";
    const QRect available = window->screen()->availableGeometry();
    window->showNormal();
    // 1010 × 810 lies just above the least size of 1000 × 800, so the size is not grown and can be
    // compared exactly.
    const QRect left(available.left() + 30, available.top() + 20, 1010, 810);
    window->setGeometry(left);
    tavrolo::testing::settleEvents();
    window->close();
    // The first window is destroyed before the store is read and the next one opened, so the place
    // can come from the preferences alone.
    window.reset();
    const auto stored = readWindowGeometry(*preferences);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->normal, left);
    EXPECT_FALSE(stored->maximized);

    // The test screen may be smaller than the least size: the rules above place the window.
    window = open();
    EXPECT_EQ(window->geometry(), mainWindowPlacement(stored, available).normal);
    EXPECT_FALSE(window->isMaximized());
}

// While the window runs its place is written without waiting for the disk (a slow disk would
// hold a frame); as it closes, at once, so that it is on disk before the application ends.
TEST_F(MainWindowTest, ResizesAreWrittenOnceTheWindowRestsWithoutWaitingForTheDisk)
{
    auto window = open();
    window->showNormal();
    const QRect available = window->screen()->availableGeometry();
    const QRect moved(available.left() + 5, available.top() + 5, 1000, 800);
    window->setGeometry(moved);
    // Gives the window time to come to rest, so that the delayed write has happened before the
    // store is read.
    tavrolo::testing::runFor(700);
    const auto stored = readWindowGeometry(*preferences);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->normal, moved);
    EXPECT_EQ(preferences->writesAtOnce, 0);
    // A lower bound, because opening, leaving the maximised state and moving may each lead to a
    // write of their own.
    EXPECT_GE(preferences->backgroundWrites, 1);

    // The number so far is not fixed, so closing is measured against it: no further background
    // write, and two direct ones on top of the zero checked above.
    const int backgroundWrites = preferences->backgroundWrites;
    window->close();
    EXPECT_EQ(preferences->backgroundWrites, backgroundWrites);
    EXPECT_EQ(preferences->writesAtOnce, 2) << "the place and whether maximised";
}

} // namespace
} // namespace tavrolo::shell
