/*
 * Runs the manual import of a training file from the file picker to the toasts the user sees. A
 * fake picker hands over the bytes of a fixture file, the import parses and saves them, and
 * ToastImportNotices shows the outcome in the test's window. Some tests call the import directly
 * with a save of their own; others go through the command palette's entry point, which finds its
 * services in the process-wide registry. Those tests take their registrations out again before
 * they assert, since a failed ASSERT leaves the test at once. The last test draws the notices into
 * a picture for a person to look at.
 */
#include "shell/manual_import_entry.h"

#include "data/database/tavrolo_database.h"
#include "data/database/training_sessions_table.h"
#include "features/training/model/training_session.h"
#include "navigation/command_entry_points.h"
#include "navigation/page_with_actions.h"
#include "navigation/session_openers.h"
#include "runtime/service_registry.h"
#include "shell/entry_point_table.h"
#include "support/await_task.h"
#include "support/event_turns.h"
#include "support/fake_file_picker.h"
#include "support/file_io.h"
#include "support/fixtures.h"
#include "support/screenshots.h"
#include "support/temp_app_folder.h"
#include "support/themed_test.h"
#include "tests/navigation/navigation_fakes.h"
#include "ui_kit/kit/notice/toaster.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavrolo::shell {
namespace {

using tavrolo::testing::awaitTask;
using training::ImportNotice;
using training::ImportNoticeKind;

const QString fenixRun = QStringLiteral("python-fitparse/garmin-fenix-5-run.fit");
const QString multisport = QStringLiteral("python-fitparse/activity-large-fenxi2-multisport.fit");

// A save that fails as a locked database would. The exception travels inside the returned failure
// and is not thrown, so the import has to take its text from there for the toast.
QCoro::Task<training::SaveTrainingSessionUseCase::Outcome>
failingSave(training::SaveTrainingSessionParams)
{
    co_return common::Failure<training::SaveTrainingSessionFailure>{
        training::SaveTrainingSessionDatabaseError{
            std::make_exception_ptr(std::runtime_error("database is locked"))}};
}

// A save that succeeds without storing anything, for tests that look at the toast and its action
// alone.
QCoro::Task<training::SaveTrainingSessionUseCase::Outcome>
storingSave(training::SaveTrainingSessionParams)
{
    co_return common::noValueSuccess;
}

// The text of the toast now showing in the window. It is empty both without a toast and when the
// toast has no label of the expected object name, so a comparison with a real message fails in
// either case instead of reaching through a null pointer.
QString toastText(QWidget *window)
{
    const QWidget *toast = kit::Toaster::of(window)->currentToast();
    if (!toast)
        return {};
    const auto *label = toast->findChild<QLabel *>(QStringLiteral("toast-message"));
    return label ? label->text() : QString();
}

// Holds a small shown window for the toasts and a registry of its own for the direct imports. The
// palette tests use the process-wide registry instead.
class ManualImportEntryTest : public tavrolo::testing::ThemedTest
{
protected:
    void SetUp() override
    {
        ThemedTest::SetUp();
        m_window.resize(560, 120);
        m_window.show();
        tavrolo::testing::settleEvents();
    }

    /// Imports the fixture as ride.fit into the window's toasts with the save given.
    void importRide(training::SaveSessionCall save)
    {
        auto picker = std::make_shared<tavrolo::testing::FakeFilePicker>();
        picker->openFiles.emplace(std::vector<platform::PickedFile>{
            {QStringLiteral("/picked/ride.fit"),
             tavrolo::testing::readFileBytes(tavrolo::testing::fixturePath(fenixRun))}});
        // Waits for the whole import, so the toast left afterwards is that of the outcome and not
        // the one shown while importing.
        awaitTask(training::manualImportTrainingSession(
            {.picker = picker,
             .notices = std::make_shared<ToastImportNotices>(&m_window, m_registry),
             .openSessionDetails =
                 [opened = m_opened](const training::TrainingSession &session) {
                     // The list is shared with the lambda, because the toast's action may be
                     // clicked after importRide() has returned.
                     opened->push_back(session.id());
                 },
             .save = std::move(save)}));
        tavrolo::testing::settleEvents();
    }

    runtime::ServiceRegistry m_registry;
    QWidget m_window;
    // Ids of the sessions opened through the toast's action, in the order of the clicks.
    std::shared_ptr<QStringList> m_opened = std::make_shared<QStringList>();
};

TEST_F(ManualImportEntryTest, PaletteEntryPointOpensTheRegisteredPicker)
{
    auto &registry = runtime::ServiceRegistry::instance();
    auto picker = std::make_shared<tavrolo::testing::FakeFilePicker>();
    // No value stands for a dialog the user cancelled, unlike a list of picked files.
    picker->openFiles.emplace(std::nullopt);
    registry.put<platform::FilePicker>(picker);
    registerCommandEntryPoints(registry);
    const QString tag = QString::fromLatin1(navigation::entry_points::manualImportTrainingSession);
    awaitTask(navigation::runEntryPoint(tag, &m_window, {}, registry));
    // Removed before the first assertion, so that a failure below does not leave the fake picker
    // and the entry point to later tests.
    registry.remove<platform::FilePicker>();
    registry.remove<navigation::CommandEntryPoint>(tag);

    ASSERT_EQ(picker->requests.size(), 1U);
    EXPECT_EQ(picker->requests.front().title, "Import .fit or .tcx training file");
    // Cancelled: no toast at all.
    EXPECT_EQ(kit::Toaster::of(&m_window)->currentToast(), nullptr);
}

TEST_F(ManualImportEntryTest, FailedSaveLeavesTheErrorToastNotTheImportingOne)
{
    TAVROLO_REQUIRE_FIXTURE(fenixRun);
    importRide(&failingSave);
    // The message joins the file name without its folder and the text of the exception:
    // "/picked/ride.fit" and "database is locked" give the line expected here.
    EXPECT_EQ(toastText(&m_window), "Could not import ride.fit: database is locked");
}

TEST_F(ManualImportEntryTest, ViewSessionOpensTheImportedSessionAndClosesTheToast)
{
    TAVROLO_REQUIRE_FIXTURE(fenixRun);
    importRide(&storingSave);
    // Has to be an ASSERT: toastText() is empty without a toast, so passing here also proves that
    // currentToast() is not null on the next line.
    ASSERT_EQ(toastText(&m_window), "Session imported successfully");
    auto *action = kit::Toaster::of(&m_window)->currentToast()->findChild<QAbstractButton *>(
        QStringLiteral("toast-action"));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), "View Session");
    action->click();
    tavrolo::testing::settleEvents();
    ASSERT_EQ(m_opened->size(), 1);
    EXPECT_FALSE(m_opened->front().isEmpty());
    EXPECT_EQ(kit::Toaster::of(&m_window)->currentToast(), nullptr);
}

TEST_F(ManualImportEntryTest, PaletteImportStoresTheFileAndViewSessionOpensItsTypedPage)
{
    TAVROLO_REQUIRE_FIXTURE(multisport);
    // Declared before the database, so it is destroyed after it and the folder outlasts the
    // database that lives in it.
    tavrolo::testing::TempAppFolder folder;
    database::TavroloDatabase database;
    auto &registry = runtime::ServiceRegistry::instance();
    // The use case works on the local database, so it is taken out of the registry below while
    // that database still exists.
    registry.put(std::make_shared<training::SaveTrainingSessionUseCase>(database, registry));
    auto picker = std::make_shared<tavrolo::testing::FakeFilePicker>();
    // The extension is in capitals here, which the import has to accept like a small one.
    picker->openFiles.emplace(std::vector<platform::PickedFile>{
        {QStringLiteral("/picked/MULTI.FIT"),
         tavrolo::testing::readFileBytes(tavrolo::testing::fixturePath(multisport))}});
    registry.put<platform::FilePicker>(picker);
    registerCommandEntryPoints(registry);
    QStringList built;
    navigation::registerTrainingSessionDetailsViews(
        registry,
        {.details = [&built](const training::TrainingSession &session) -> QWidget * {
             // Writes to the local list by reference, so these views must leave the registry
             // before the test returns.
             built << session.id();
             return new QWidget;
         },
         .detailsById = {}});
    // It is not passed to the import; the page opened by the toast's action is looked up in its
    // pages afterwards. It has to exist before the click.
    navigation::testing::FakeNavigator narrow{QSizeF(849, 700)};

    const QString tag = QString::fromLatin1(navigation::entry_points::manualImportTrainingSession);
    awaitTask(navigation::runEntryPoint(tag, &m_window, {}, registry));
    tavrolo::testing::settleEvents();
    // Read before the click, which closes the toast and takes its text away.
    const QString shown = toastText(&m_window);
    QAbstractButton *action = nullptr;
    if (auto *toast = kit::Toaster::of(&m_window)->currentToast())
        action = toast->findChild<QAbstractButton *>(QStringLiteral("toast-action"));
    // A plain condition and not an ASSERT, so that the registrations are removed below even when
    // the button is missing. Once clicked, the button may be gone with its toast, so the pointer
    // is later compared with null and not used.
    if (action)
        action->click();
    const auto stored = awaitTask(database.select(database::TrainingSessionsTable{}, {}));

    registry.remove<navigation::TrainingSessionDetailsViews>();
    registry.remove<platform::FilePicker>();
    registry.remove<navigation::CommandEntryPoint>(tag);
    registry.remove<training::SaveTrainingSessionUseCase>();

    EXPECT_EQ(shown, "Session imported successfully");
    ASSERT_NE(action, nullptr);
    // The several sports of the file are stored as one session. Its id in the database must be the
    // one the details view was built for, which ties the toast's action to the stored row.
    ASSERT_EQ(stored.size(), 1U);
    EXPECT_EQ(built, QStringList({stored.front().id}));
    ASSERT_EQ(narrow.pages.size(), 1U);
    const auto *page = qobject_cast<navigation::PageWithActions *>(narrow.pages.front().get());
    ASSERT_NE(page, nullptr);
    // The title comes from the page around the view, as the view built above is a bare QWidget.
    EXPECT_EQ(page->title(), "Multisport");
}

// The three notices of an import, one window each, stacked.
QImage shootNotices(QWidget &window, runtime::ServiceRegistry &registry)
{
    const std::vector<ImportNotice> notices{
        {.message = QStringLiteral("Importing your session")},
        {.message = QStringLiteral("Session imported successfully"),
         .kind = ImportNoticeKind::Success,
         .actionLabel = QStringLiteral("View Session"),
         .onAction = [] {}},
        {.message = QStringLiteral("Could not import RIDE.FIT: Not a readable FIT file"),
         .kind = ImportNoticeKind::Error}};
    std::vector<QImage> shots;
    ToastImportNotices toasts(&window, registry);
    for (const ImportNotice &notice : notices) {
        // One window shows the notices in turn, and each is grabbed before the next takes its
        // place.
        toasts.show(notice);
        // Lets the toast finish appearing, so that the picture does not catch it halfway.
        tavrolo::testing::runFor(350);
        shots.push_back(window.grab().toImage());
    }
    // With the fixture's window of 560 × 120 the three shots make a sheet of 560 × 360, drawn at y
    // = 0, 120 and 240. Together they cover it, so it needs no fill.
    QImage sheet(
        window.width(), static_cast<int>(shots.size()) * window.height(), QImage::Format_ARGB32);
    QPainter painter(&sheet);
    for (std::size_t i = 0; i < shots.size(); ++i)
        painter.drawImage(0, static_cast<int>(i) * window.height(), shots[i]);
    return sheet;
}

// Asserts that a picture was written, not how it looks. The light sheet is taken first because the
// theme is switched to dark for the second and not switched back.
TEST_F(ManualImportEntryTest, NoticesInLightAndDark)
{
    const QImage light = shootNotices(m_window, m_registry);
    m_theme->setDarkMode(true);
    tavrolo::testing::settleEvents();
    const QImage dark = shootNotices(m_window, m_registry);
    const QString path =
        tavrolo::testing::saveSideBySide(light, dark, QStringLiteral("manual-import-notices.png"));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_GT(QFileInfo(path).size(), 0);
}

} // namespace
} // namespace tavrolo::shell
