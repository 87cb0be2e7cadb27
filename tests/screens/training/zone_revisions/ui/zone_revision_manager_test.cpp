/*
 * Drives the zone revision page, its controller and its dialog in a shown window over a real
 * SQLite repository, and checks both the controller's list and the widgets built from it. The
 * fixture registers one repository wrapper, and a service built on that same wrapper, so a test
 * can count timeline reads or make store calls throw. The controller is reached through the page,
 * so a test opens the page first, then acts through the controller or by clicks. It lets the event
 * loop run before it looks at widgets, which are found by object name; a tile's name ends in its
 * revision's id.
 */
#include "data/database/tavrolo_database.h"
#include "features/training/zone_revisions/sqlite_zone_revision_repository.h"
#include "features/training/zone_revisions/zone_revision_service.h"
#include "runtime/service_registry.h"
#include "screens/training/zone_revisions/ui/zone_revision_dialog.h"
#include "screens/training/zone_revisions/ui/zone_revision_manager_controller.h"
#include "screens/training/zone_revisions/ui/zone_revision_manager_page.h"
#include "support/await_task.h"
#include "support/log_capture.h"
#include "support/screenshots.h"
#include "support/temp_app_folder.h"
#include "support/wait_for.h"
#include "support/window_shots.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/overlay/overlay_host.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrolo::zone_revisions {
namespace {

/// The stored revisions, with reads and writes that fail on demand.
class FlakyRepository final : public ZoneRevisionRepository
{
public:
    // The database is handed on to the wrapped SQLite repository, so calls that are let through
    // act on stored rows and not on canned answers.
    explicit FlakyRepository(std::shared_ptr<database::TavroloDatabase> database)
        : m_inner(std::move(database))
    {}

    // None of these overrides is a coroutine: each is a plain function that returns the inner
    // repository's task. The check therefore runs at the call, and with `fail` set the exception
    // leaves the call itself, before there is a task to await.
    QCoro::Task<std::optional<ZoneRevision>> getRevision(QString id) override
    {
        failIfAsked();
        return m_inner.getRevision(std::move(id));
    }

    QCoro::Task<std::vector<ZoneRevision>> getRevisions(SportType sport, ZoneType type) override
    {
        // Counted before the check, so a read that fails counts too.
        ++reads;
        failIfAsked();
        return m_inner.getRevisions(sport, type);
    }

    QCoro::Task<void> saveRevision(ZoneRevision revision) override
    {
        failIfAsked();
        return m_inner.saveRevision(std::move(revision));
    }

    QCoro::Task<void> saveRevisionClosingOpen(ZoneRevision revision) override
    {
        failIfAsked();
        return m_inner.saveRevisionClosingOpen(std::move(revision));
    }

    QCoro::Task<void> setEndDate(QString id, std::optional<common::DateTime> endDate) override
    {
        failIfAsked();
        return m_inner.setEndDate(std::move(id), endDate);
    }

    QCoro::Task<void> deleteRevision(QString id) override
    {
        failIfAsked();
        return m_inner.deleteRevision(std::move(id));
    }

    // Holds for reads and writes alike, from the moment a test sets it.
    bool fail = false;
    // Timeline reads only: getRevision() does not add to it.
    int reads = 0;

private:
    // The failure test looks for this exception's text in the log and in the toast, so the texts
    // must change together.
    void failIfAsked() const
    {
        if (fail)
            throw std::runtime_error("database is locked");
    }

    SqliteZoneRevisionRepository m_inner;
};

// Local dates in 2025: day(6, 1) is 2025-06-01. The period texts expected below have that year
// written out.
common::DateTime day(int month, int n)
{
    return common::DateTime::local(2025, month, n);
}

class ZoneRevisionManagerTest : public tavrolo::testing::ThemedTest
{
protected:
    void SetUp() override
    {
        ThemedTest::SetUp();
        // Registered under the interface, so a lookup of ZoneRevisionRepository gets the wrapper.
        // The service is built on the same object, which lets one `fail` flag cover both ways to
        // the store. Both must be in place before openPage() passes the registry to the page.
        m_registry.put<ZoneRevisionRepository>(m_repository);
        m_registry.put<ZoneRevisionService>(std::make_shared<ZoneRevisionService>(m_repository));
    }

    void TearDown() override
    {
        // The page is made with the window as its parent, yet m_page owns it too. Resetting it
        // first takes it out of the window; in the other order the window would delete the page
        // and m_page would delete it again. The registry is emptied last, once the widgets that
        // use it are gone.
        m_page.reset();
        m_window.reset();
        m_registry.deleteAll();
        ThemedTest::TearDown();
    }

    // Builds a new window and page and waits for the first load, for at most 150 turns of 20 ms,
    // about 3 s. Before a second call within a test m_page must be reset, because assigning
    // m_window destroys the old window along with a child page that m_page would still own.
    ZoneRevisionManagerPage *openPage()
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(720, 820);
        m_page = std::make_unique<ZoneRevisionManagerPage>(m_registry, m_window.get());
        m_page->resize(720, 820);
        m_window->show();
        // The first read also opens the database file.
        for (int turn = 0; turn < 150 && controller().isLoading(); ++turn)
            tavrolo::testing::runFor(20);
        settle();
        return m_page.get();
    }

    // Usable only while m_page is set, so after openPage() and not after a reset.
    ZoneRevisionManagerController &controller() { return m_page->controller(); }

    // Runs the event loop for a fixed time and checks no condition. A step whose length depends on
    // the machine needs waitFor() instead, as the delete in the first test does.
    void settle() { tavrolo::testing::runFor(150); }

    /// Stores a revision of the shown timeline through the controller, as the dialog does.
    void create(const char *name, common::DateTime start)
    {
        EXPECT_TRUE(tavrolo::testing::awaitTask(
            controller().createFromCurrentSettings(QString::fromLatin1(name), start)));
        settle();
    }

    /// The tile's Delete button, with the tile opened.
    QAbstractButton *deleteButton(const QString &id)
    {
        auto *header = tile(id)->findChild<QWidget *>(QStringLiteral("expansion-tile-header"));
        // The header is clicked only while the button is not visible, so a call for a tile that is
        // already open leaves it open.
        if (!tile(id)
                 ->findChild<QAbstractButton *>(QStringLiteral("zone_revision_delete_button"))
                 ->isVisible())
            QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(20, 10));
        settle();
        // Looked up again after the click instead of reusing the earlier pointer, since opening a
        // tile loads its zones and the widgets may have been rebuilt.
        return tile(id)->findChild<QAbstractButton *>(
            QStringLiteral("zone_revision_delete_button"));
    }

    // Null when the page has no tile for this id. Tests call it again after the list changes
    // rather than keep the old pointer.
    QWidget *tile(const QString &id) const
    {
        return m_page->findChild<QWidget *>(QStringLiteral("zone_revision_tile_") + id);
    }

    // A missing label gives an empty text, so the comparison in the test fails instead of
    // dereferencing null.
    QString textIn(QWidget *root, const char *name) const
    {
        auto *label = root->findChild<QLabel *>(QString::fromLatin1(name));
        return label ? label->text() : QString();
    }

    // Dialogs live under the window's overlay host, not under the page. Null is how a test sees
    // that a dialog has closed.
    QWidget *overlayChild(const QString &name) const
    {
        return kit::OverlayHost::of(m_window.get())->findChild<QWidget *>(name);
    }

    runtime::ServiceRegistry m_registry;
    // Declared before the database, so it is in place when the database object is made and is
    // destroyed after m_database.
    tavrolo::testing::TempAppFolder m_folder;
    std::shared_ptr<database::TavroloDatabase> m_database =
        std::make_shared<database::TavroloDatabase>();
    // Kept under its concrete type, so tests can reach `fail` and `reads` on the object the
    // registry shares.
    std::shared_ptr<FlakyRepository> m_repository = std::make_shared<FlakyRepository>(m_database);
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<ZoneRevisionManagerPage> m_page;
};

// Follows one revision from open to closed to deleted. Storing Summer from 2025-06-01 ends Spring
// on that same day, so Spring's period changes from "active" to an end date, its chip goes and its
// Delete button becomes enabled.
TEST_F(ZoneRevisionManagerTest, AFirstRevisionIsActiveAndASecondClosesIt)
{
    openPage();
    EXPECT_NE(m_page->findChild<QWidget *>(QStringLiteral("zone_revision_empty")), nullptr);

    create("Spring", day(3, 1));
    // Fatal on failure, because the next line indexes the list.
    ASSERT_EQ(controller().revisions().size(), 1u);
    const QString first = controller().revisions()[0].id;
    QWidget *firstTile = tile(first);
    ASSERT_NE(firstTile, nullptr);
    EXPECT_NE(firstTile->findChild<QWidget *>(QStringLiteral("zone_revision_current_chip")),
              nullptr);
    EXPECT_EQ(textIn(firstTile, "zone_revision_period"), u"2025-03-01 \u2013 active");
    auto *remove = deleteButton(first);
    ASSERT_NE(remove, nullptr);
    EXPECT_FALSE(remove->isEnabled()) << "the active revision cannot be deleted";

    create("Summer", day(6, 1));
    ASSERT_EQ(controller().revisions().size(), 2u);
    firstTile = tile(first);
    ASSERT_NE(firstTile, nullptr);
    EXPECT_EQ(textIn(firstTile, "zone_revision_period"), u"2025-03-01 \u2013 2025-06-01");
    EXPECT_EQ(firstTile->findChild<QWidget *>(QStringLiteral("zone_revision_current_chip")),
              nullptr);
    remove = deleteButton(first);
    EXPECT_TRUE(remove->isEnabled());

    remove->click();
    // The delete is a store write and a timeline read: a busy machine takes longer than settle().
    ASSERT_TRUE(tavrolo::testing::waitFor([this] { return controller().revisions().size() == 1u; }))
        << controller().revisions().size();
    EXPECT_EQ(controller().revisions()[0].name, u"Summer");
}

// Zones are loaded on demand: the list entry starts without them, and the click on the header
// fills that entry in the controller and adds zone rows to the tile.
TEST_F(ZoneRevisionManagerTest, OpeningATileLoadsItsZones)
{
    openPage();
    create("Spring", day(3, 1));
    const QString id = controller().revisions()[0].id;
    EXPECT_TRUE(controller().revisions()[0].zones.empty()) << "the timeline read has no zones";
    auto *header = tile(id)->findChild<QWidget *>(QStringLiteral("expansion-tile-header"));
    QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(20, 10));
    settle();
    EXPECT_EQ(controller().expandedRevisionId(), id);
    EXPECT_FALSE(controller().revisions()[0].zones.empty());
    ASSERT_NE(tile(id), nullptr);
    EXPECT_FALSE(
        tile(id)->findChildren<QWidget *>(QStringLiteral("zone_revision_zone_row")).isEmpty());
}

TEST_F(ZoneRevisionManagerTest, SwitchingTheSportReloadsTheTimeline)
{
    openPage();
    create("Cycling power", day(3, 1));
    // Taken after the page load and create(), so only reads caused by the switch can raise it.
    const int readsBefore = m_repository->reads;
    controller().selectedSport.set(SportType::Running);
    settle();
    EXPECT_GT(m_repository->reads, readsBefore);
    // Nothing is stored for Running, so the list must be empty. Going back to Cycling brings the
    // one revision back, which shows that it was hidden by the sport and not lost.
    EXPECT_TRUE(controller().revisions().empty());
    controller().selectedSport.set(SportType::Cycling);
    settle();
    EXPECT_EQ(controller().revisions().size(), 1u);
}

TEST_F(ZoneRevisionManagerTest, FailuresAreLoggedAndShownAndTheListStays)
{
    tavrolo::testing::LogCapture log;
    openPage();
    create("Spring", day(3, 1));
    create("Summer", day(6, 1));
    // Switched on only after both revisions are stored, so there is a list whose survival can be
    // checked.
    m_repository->fail = true;
    EXPECT_FALSE(
        tavrolo::testing::awaitTask(controller().deleteRevision(controller().revisions()[0].id)));
    // A failed load is reported as false and not as an exception. The loading flag has to be
    // cleared on this path too, or the page would go on showing a load that has ended.
    EXPECT_FALSE(tavrolo::testing::awaitTask(controller().load()));
    EXPECT_FALSE(controller().isLoading());
    settle();
    EXPECT_EQ(controller().revisions().size(), 2u);
    // Matches by name prefix, as the rest of each name is an id: two revisions, two tiles.
    EXPECT_EQ(
        m_page->findChildren<QWidget *>(QRegularExpression(QStringLiteral("^zone_revision_tile_")))
            .size(),
        2);
    const QStringList errors = log.messages(logging::LogLevel::Error);
    EXPECT_TRUE(errors.contains(
        u"[ZoneRevisionManager] Failed to delete the zone revision: database is locked"));
    EXPECT_TRUE(errors.contains(
        u"[ZoneRevisionManager] Failed to load zone revisions: database is locked"));
    auto *toast = m_window->findChild<QLabel *>(QStringLiteral("toast-message"));
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(toast->text().contains(u"database is locked"));
}

TEST_F(ZoneRevisionManagerTest, CloningCopiesARevisionUnderANewNameAndStart)
{
    tavrolo::testing::LogCapture log;
    openPage();
    create("Spring", day(3, 1));
    const QString source = controller().revisions()[0].id;
    deleteButton(source); // opens the tile
    tile(source)
        ->findChild<QAbstractButton *>(QStringLiteral("zone_revision_clone_button"))
        ->click();
    settle();
    auto *name =
        overlayChild(QStringLiteral("zone_revision_dialog"))
            ->findChild<kit::TavroloTextField *>(QStringLiteral("zone_revision_name_field"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), u"Spring (copy)");
    // Closed without storing. The dialog was opened only to check the suggested name, and the
    // clone itself is made through the controller below.
    kit::OverlayHost::of(m_window.get())->dismissAll();

    EXPECT_TRUE(tavrolo::testing::awaitTask(
        controller().cloneRevision(source, QStringLiteral("Summer"), day(6, 1))));
    settle();
    ASSERT_EQ(controller().revisions().size(), 2u);
    // The clone starts on 2025-06-01 and becomes the open revision, so the source ends on that
    // day, just as with a newly created one.
    EXPECT_EQ(controller().revisions()[0].endDate, day(6, 1));
    EXPECT_EQ(controller().revisions()[1].name, u"Summer");
    EXPECT_TRUE(controller().revisions()[1].isOpen());

    // An id that is not stored gives false and an error in the log, and the list keeps its two
    // revisions.
    EXPECT_FALSE(tavrolo::testing::awaitTask(
        controller().cloneRevision(QStringLiteral("missing"), QStringLiteral("X"), day(7, 1))));
    EXPECT_TRUE(log.messages(logging::LogLevel::Error)
                    .contains(u"[ZoneRevisionManager] Failed to clone the zone revision: Zone "
                              u"revision \"missing\" not found"));
    EXPECT_EQ(controller().revisions().size(), 2u);
}

// Lets a test open the dialog without waiting for it. A QCoro task starts at the call and goes on
// when its handle is dropped, so the coroutine stays suspended here while the test types and
// clicks. The options are taken by value, since they must live in the coroutine's frame and not in
// the caller's expression.
QCoro::Task<void> openCreateDialog(QWidget *context, ZoneRevisionDialogOptions options)
{
    co_await showZoneRevisionDialog(context, std::move(options));
}

TEST_F(ZoneRevisionManagerTest, TheDialogStaysOpenForABlankNameARefusedDateOrAFailedStore)
{
    openPage();
    create("Spring", day(3, 1));
    int stores = 0;
    bool storeSucceeds = false;
    openCreateDialog(m_window.get(),
                     {.startDate = day(3, 1),
                      .timeline = controller().revisions(),
                      .store = [&](QString, common::DateTime) -> QCoro::Task<bool> {
                          ++stores;
                          co_return storeSucceeds;
                      }});
    settle();
    auto *dialog =
        qobject_cast<ZoneRevisionDialog *>(overlayChild(QStringLiteral("zone_revision_dialog")));
    ASSERT_NE(dialog, nullptr);
    auto *name =
        dialog->findChild<kit::TavroloTextField *>(QStringLiteral("zone_revision_name_field"));
    auto *line = qobject_cast<QLineEdit *>(name->editor());
    ASSERT_NE(line, nullptr);
    const auto confirm = [&] {
        dialog->findChild<QAbstractButton *>(QStringLiteral("zone_revision_save_button"))->click();
        settle();
    };

    QTest::keyClicks(line, QStringLiteral("   "));
    confirm();
    EXPECT_EQ(stores, 0) << "a blank name";
    ASSERT_NE(overlayChild(QStringLiteral("zone_revision_dialog")), nullptr);

    // Typed into the same field, so the name is no longer blank and the date is the only thing
    // left to stop the store.
    QTest::keyClicks(line, QStringLiteral("Autumn"));
    confirm();
    EXPECT_EQ(stores, 0) << "a start on the active revision's start";
    auto *problem = dialog->findChild<QLabel *>(QStringLiteral("zone_revision_date_problem"));
    EXPECT_TRUE(problem->isVisible());
    EXPECT_TRUE(problem->text().startsWith(u"The start date must be after 2025-03-01"));
    ASSERT_NE(overlayChild(QStringLiteral("zone_revision_dialog")), nullptr);
    // Spring has no end date, so the refused revision did not close it.
    EXPECT_EQ(controller().revisions()[0].endDate, std::nullopt);
}

TEST_F(ZoneRevisionManagerTest, TheDialogClosesOnlyOnceStored)
{
    openPage();
    // Captured by reference, so setting it later changes the answer the same open dialog gets.
    bool storeSucceeds = false;
    openCreateDialog(
        m_window.get(),
        {.startDate = day(3, 1), .store = [&](QString, common::DateTime) -> QCoro::Task<bool> {
             co_return storeSucceeds;
         }});
    settle();
    auto *dialog =
        qobject_cast<ZoneRevisionDialog *>(overlayChild(QStringLiteral("zone_revision_dialog")));
    ASSERT_NE(dialog, nullptr);
    auto *line = qobject_cast<QLineEdit *>(
        dialog->findChild<kit::TavroloTextField *>(QStringLiteral("zone_revision_name_field"))
            ->editor());
    QTest::keyClicks(line, QStringLiteral("Spring"));
    // Awaited directly instead of clicking the button, so the test goes on only once the store has
    // answered.
    tavrolo::testing::awaitTask(dialog->confirm());
    settle();
    ASSERT_NE(overlayChild(QStringLiteral("zone_revision_dialog")), nullptr) << "the store failed";
    storeSucceeds = true;
    tavrolo::testing::awaitTask(dialog->confirm());
    settle();
    EXPECT_EQ(overlayChild(QStringLiteral("zone_revision_dialog")), nullptr);
}

TEST_F(ZoneRevisionManagerTest, ScreenshotOfThePageLightAndDark)
{
    const auto shoot = [this](bool dark) {
        m_theme->setDarkMode(dark);
        // The page goes before openPage() replaces its window. The controller is kept in the
        // registry under a tag and would outlive the page, so it is removed to make the next page
        // start with a new one.
        m_page.reset();
        m_registry.remove<ZoneRevisionManagerController>(
            QString::fromLatin1(zoneRevisionManagerTag));
        openPage();
        m_window->setPalette(m_theme->palette());
        m_window->setAutoFillBackground(true);
        // True in the light pass only. The dark pass loads the two revisions the first one stored.
        if (controller().revisions().empty()) {
            create("Winter zones", day(1, 1));
            create("Spring zones", day(3, 1));
        }
        // The timeline runs from the earliest start to the latest, so index 1 is "Spring zones",
        // the active one.
        const QString id = controller().revisions()[1].id;
        QTest::mouseClick(tile(id)->findChild<QWidget *>(QStringLiteral("expansion-tile-header")),
                          Qt::LeftButton,
                          {},
                          QPoint(20, 10));
        tavrolo::testing::runFor(400);
        return m_window->grab().toImage();
    };
    const QImage light = shoot(false);
    const QImage dark = shoot(true);
    // No pixels are compared; the check is only that the helper returns something non-empty.
    EXPECT_FALSE(
        tavrolo::testing::saveSideBySide(light, dark, QStringLiteral("zone_revisions_page.png"))
            .isEmpty());
}

} // namespace
} // namespace tavrolo::zone_revisions
