/*
 * Drives the dashboard's rename and delete dialogs the way a user would, by button, by typing and
 * by a click on the barrier behind them, and checks when their callbacks run. Each dialog is a
 * task that ends when the dialog closes, so the tests start it, let events settle, act on the
 * overlay host's children and only then wait for the task. The fixture shares one theme service
 * with the global registry, and the last test switches it between light and dark for a screenshot
 * sheet.
 */
#include "runtime/service_registry.h"
#include "screens/dashboard/ui/dashboard_delete_dialog.h"
#include "screens/dashboard/ui/dashboard_rename_dialog.h"
#include "support/await_task.h"
#include "support/event_turns.h"
#include "support/screenshots.h"
#include "support/themed_test.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/theme_service.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

namespace tavrolo::dashboard {
namespace {

using tavrolo::testing::runFor;

class DashboardDialogsTest : public ::testing::Test
{
protected:
    // The theme service goes into the registry before any widget is made, and the host is taken
    // from a window that is already shown.
    void SetUp() override
    {
        m_theme = std::make_shared<kit::ThemeService>(false);
        runtime::ServiceRegistry::instance().put<kit::ThemeService>(m_theme);
        m_window = std::make_unique<QWidget>();
        m_window->resize(900, 600);
        m_window->show();
        m_host = kit::OverlayHost::of(m_window.get());
        tavrolo::testing::settleEvents();
    }

    // The window goes first, taking its widgets along while the theme service is still registered.
    // The style sheet belongs to the application and would otherwise carry over into the next
    // test.
    void TearDown() override
    {
        m_window.reset();
        runtime::ServiceRegistry::instance().remove<kit::ThemeService>();
        qApp->setStyleSheet(QString());
    }

    // Searches below the overlay host by object name and type; a child with the right name but
    // another type gives null.
    template<typename T = QWidget>
    [[nodiscard]] T *find(const char *name) const
    {
        return m_host->findChild<T *>(QString::fromLatin1(name));
    }

    // A failed ASSERT returns from this helper only, so the calling test carries on after it.
    void press(const char *button)
    {
        auto *found = find<QAbstractButton>(button);
        ASSERT_NE(found, nullptr) << button;
        found->click();
    }

    // Sends the mouse events straight to the parent of the top surface, near its corner and so
    // away from the dialog. The release reports no button as held, as a real one does.
    void tapBarrier()
    {
        QWidget *barrier = m_host->topSurface()->parentWidget();
        for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type,
                              QPointF(2, 2),
                              QPointF(2, 2),
                              barrier->mapToGlobal(QPointF(2, 2)),
                              Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(barrier, &event);
        }
    }

    /// Opens the rename dialog on "Name", types the text, ends with `finish`; the names passed
    /// to the callback.
    template<typename Finish>
    QStringList rename(const QString &typed, Finish finish)
    {
        // Shared with the callback, which holds its own reference, so the list lives as long as
        // either side needs it.
        auto renamed = std::make_shared<QStringList>();
        auto task =
            DashboardRenameDialog::show(m_window.get(),
                                        QStringLiteral("Name"),
                                        [renamed](const QString &name) { *renamed << name; });
        tavrolo::testing::settleEvents();
        auto *field = find<QLineEdit>("dashboard-name-field");
        // EXPECT and a null check stand in for ASSERT, which GoogleTest allows only in functions
        // that return void.
        EXPECT_NE(field, nullptr);
        if (field) {
            // As typed by the user: a replaced selection counts as an edit, setText does not.
            field->selectAll();
            field->insert(typed);
        }
        // Must come before the wait: the task ends only when the dialog closes, and nothing else
        // closes it.
        finish();
        tavrolo::testing::awaitTask(std::move(task), std::chrono::seconds(5));
        return *renamed;
    }

    std::shared_ptr<kit::ThemeService> m_theme;
    std::unique_ptr<QWidget> m_window;
    // Not owned here; it's looked up from m_window and must not be used once that is reset.
    kit::OverlayHost *m_host = nullptr;
};

TEST_F(DashboardDialogsTest, RenameCallsBackOnlyWithANewTrimmedName)
{
    const auto confirm = [this] { press("dialog-confirm"); };
    // Trimmed, " Name " equals the name the dialog opened with, so there is nothing to rename.
    EXPECT_TRUE(rename(QStringLiteral(" Name "), confirm).isEmpty());
    // Blanks alone trim to an empty name, which is never passed on.
    EXPECT_TRUE(rename(QStringLiteral("   "), confirm).isEmpty());
    EXPECT_EQ(rename(QStringLiteral("  Runs "), confirm), QStringList{QStringLiteral("Runs")});
    // Cancel and the barrier drop a name that would have been accepted, which shows that it's the
    // way of closing that decides.
    EXPECT_TRUE(rename(QStringLiteral("Runs"), [this] { press("dialog-cancel"); }).isEmpty());
    EXPECT_TRUE(rename(QStringLiteral("Runs"), [this] { tapBarrier(); }).isEmpty());
}

TEST_F(DashboardDialogsTest, DeleteConfirmsOnlyByItsDeleteButton)
{
    for (const auto &[finish, expected] : std::vector<std::pair<std::function<void()>, int>>{
             {[this] { press("dialog-destructive"); }, 1},
             {[this] { press("dialog-cancel"); }, 0},
             {[this] { tapBarrier(); }, 0}}) {
        // A counter rather than a flag, so a callback that ran twice would fail too. Each round
        // starts a new one at 0.
        auto confirmed = std::make_shared<int>(0);
        auto task = DashboardDeleteDialog::show(m_window.get(), [confirmed] { ++*confirmed; });
        tavrolo::testing::settleEvents();
        finish();
        tavrolo::testing::awaitTask(std::move(task), std::chrono::seconds(5));
        EXPECT_EQ(*confirmed, expected);
    }
}

TEST_F(DashboardDialogsTest, ScreenshotInLightAndDark)
{
    std::vector<QImage> shots;
    for (const bool dark : {false, true}) {
        m_theme->setDarkMode(dark);
        // The callback is empty because the dialog is dismissed, never confirmed.
        auto renameTask =
            DashboardRenameDialog::show(m_window.get(), QStringLiteral("Running"), {});
        runFor(600);
        shots.push_back(m_window->grab().toImage());
        // Closes the dialog so that its task can end and the next shot doesn't show two dialogs at
        // once.
        m_host->dismissAll();
        tavrolo::testing::awaitTask(std::move(renameTask), std::chrono::seconds(5));
        auto deleteTask = DashboardDeleteDialog::show(m_window.get(), {});
        runFor(600);
        shots.push_back(m_window->grab().toImage());
        m_host->dismissAll();
        tavrolo::testing::awaitTask(std::move(deleteTask), std::chrono::seconds(5));
    }
    const QSize size = shots.front().size();
    // Two shots by two with a gap of 16 pixels: shots of 900 by 600 give a sheet of 1816 by 1216,
    // and the grey fill shows through the gap.
    QImage sheet(2 * size.width() + 16, 2 * size.height() + 16, QImage::Format_ARGB32);
    sheet.fill(Qt::gray);
    QPainter painter(&sheet);
    for (std::size_t i = 0; i < shots.size(); ++i) {
        // Shots come in the order rename, delete for light and then for dark, so each theme fills
        // a row: shot 2, the dark rename, lands in column 0, row 1.
        const int column = static_cast<int>(i % 2);
        const int row = static_cast<int>(i / 2);
        painter.drawImage(column * (size.width() + 16), row * (size.height() + 16), shots[i]);
    }
    // Painting has to end before the image is saved, while the painter object itself lives on to
    // the end of the test.
    painter.end();
    const QString path =
        tavrolo::testing::saveScreenshot(sheet, QStringLiteral("dashboard_dialogs.png"));
    EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
}

} // namespace
} // namespace tavrolo::dashboard
