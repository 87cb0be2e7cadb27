/*
 * Draws the navigation shell and the speed dial in both themes and saves each pair as one picture.
 * The fixture registers the services and a sync in progress, inLightAndDark() sets the theme and
 * takes a shot for each, and saveLightAndDark() joins the two. Each shot builds a window of its
 * own, so nothing is carried over from the one before except the registered services. The tests
 * check that the files exist; how they look is left to whoever opens them.
 */
#include "navigation/speed_dial_fab.h"
#include "shell/base_navigation.h"
#include "shell/desktop_window_top_bar.h"
#include "shell/sync_status_indicator.h"
#include "shell/welcome_dialog.h"
#include "shell_fixture.h"
#include "support/screenshots.h"
#include "support/themed_test.h"
#include "ui_kit/kit/overlay/overlay_host.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavrolo::shell {
namespace {

using integrations::SyncDataType;
using integrations::SyncDataTypeStatus;

// Runs the event loop for a fixed time, since a shot taken earlier would show a movement halfway.
// Give a longer time for animations that outlast the default.
void letAnimationsEnd(int milliseconds = 400)
{
    tavrolo::testing::runFor(milliseconds);
}

// Puts the dark image to the right of the light one with 16 px of grey between. Two shots of 1280
// × 720 give a sheet of 2576 × 720, with the dark one starting at x = 1296. When the heights
// differ, grey also fills the space under the shorter one.
QString saveLightAndDark(const QImage &light, const QImage &dark, const QString &name)
{
    QImage sheet(light.width() + dark.width() + 16,
                 std::max(light.height(), dark.height()),
                 QImage::Format_ARGB32);
    sheet.fill(Qt::gray);
    QPainter painter(&sheet);
    painter.drawImage(0, 0, light);
    painter.drawImage(light.width() + 16, 0, dark);
    // Painting has to end before the image is saved, while the painter is still in scope.
    painter.end();
    return tavrolo::testing::saveScreenshot(sheet, name);
}

class ShellScreenshotTest : public ::testing::Test
{
protected:
    ShellScreenshotTest()
    {
        runtime::ServiceRegistry::instance().put<integrations::SyncLoadingController>(m_sync);
        // Set before a shell exists, so no announce() is needed: the shell reads the state when it
        // is built.
        m_sync->syncing = true;
        m_sync->integrations = {{QStringLiteral("garmin"), QStringLiteral("Garmin Connect")},
                                {QStringLiteral("oura"), QStringLiteral("Oura")}};
        m_sync->statuses[QStringLiteral("garmin")] = QStringLiteral("Downloading activities");
        // One row for each look of the progress: running at 12 of 40, finished at 7 of 7, and
        // failed after 3 with no known total. Oura has neither status nor progress, which shows an
        // integration that has just begun.
        m_sync->progress[QStringLiteral("garmin")] = {
            {SyncDataType::training, 12, 40, SyncDataTypeStatus::inProgress},
            {SyncDataType::sleep, 7, 7, SyncDataTypeStatus::completed},
            {SyncDataType::stress, 3, std::nullopt, SyncDataTypeStatus::failed},
        };
        // The screens the application has today: the shell offers only their pages.
        for (const auto page : {navigation::Page::home, navigation::Page::myRoutes})
            m_services.commands.navigation->setPageFactory(
                page, [page] { return new QLabel(navigation::pageTitles(page).desktop); });
        navigation::testing::recordEntryPoint(navigation::entry_points::addWidgetEditor);
    }

    /// The shell at a size on the page, with `decorate` run on it before the shot.
    QImage shoot(QSize size, int page, const std::function<void(BaseNavigation &)> &decorate)
    {
        QWidget window;
        window.resize(size);
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        // The window is the parent and owns the shell, so both are gone when the shot returns.
        auto *shell = new BaseNavigation(runtime::ServiceRegistry::instance(), &window);
        column->addWidget(shell);
        window.show();
        // The page is chosen after the window is shown, and its change is left to finish before
        // decorate runs. What decorate opens gets the same time before the grab.
        m_services.commands.navigation->handleScreenChanged(page);
        letAnimationsEnd();
        if (decorate)
            decorate(*shell);
        letAnimationsEnd();
        QImage image = window.grab().toImage();
        // Overlays such as the welcome dialog are closed after the grab and while the window still
        // exists, and the event loop then finishes their removal.
        kit::OverlayHost::of(&window)->dismissAll();
        tavrolo::testing::settleEvents();
        return image;
    }

    template<typename Shot>
    QString inLightAndDark(const QString &name, Shot shot)
    {
        // Index 0 is light and 1 is dark. The theme is set before shot() runs, so each window is
        // built in the theme it is pictured in. The dark theme stays on afterwards.
        QImage images[2];
        for (const bool dark : {false, true}) {
            m_services.setDark(dark);
            images[dark ? 1 : 0] = shot();
        }
        return saveLightAndDark(images[0], images[1], name);
    }

    testing::ShellServices m_services{{QStringLiteral("Training"),
                                       QStringLiteral("Recovery"),
                                       QStringLiteral("Race season 2026")}};
    std::shared_ptr<testing::FakeSyncLoadingController> m_sync =
        std::make_shared<testing::FakeSyncLoadingController>();
};

// Opens the sync details as a mouse resting on the indicator would. The test has no real pointer,
// so an enter event is sent to the widget directly; sendEvent() delivers it before returning,
// which is why it may live on the stack.
void hoverSync(BaseNavigation &shell)
{
    auto *indicator = shell.topBar()->syncStatus();
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(indicator, &enter);
}

TEST_F(ShellScreenshotTest, WideAndNarrowInLightAndDark)
{
    const QStringList paths{
        inLightAndDark(QStringLiteral("shell_wide.png"),
                       [this] {
                           return shoot({1280, 720}, 4, hoverSync);
                       }),
        inLightAndDark(QStringLiteral("shell_wide_home_welcome.png"),
                       [this] {
                           return shoot({1100, 720}, 0, [](BaseNavigation &shell) {
                               showWelcomeDialog(&shell, false);
                           });
                       }),
        inLightAndDark(QStringLiteral("shell_narrow.png"),
                       [this] {
                           // An empty function: shoot() tests for it and takes the shell as it
                           // stands.
                           return shoot({420, 800}, 0, {});
                       }),
        inLightAndDark(
            QStringLiteral("shell_narrow_add_sheet.png"),
            [this] {
                return shoot({420, 800}, 0, [](BaseNavigation &shell) { shell.showAddSheet(); });
            }),
    };
    // Checked after all four pictures are made, so one that could not be saved does not keep the
    // others from being written.
    for (const QString &path : paths)
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
}

TEST_F(ShellScreenshotTest, TheSpeedDialExpandedInLightAndDark)
{
    // Needs no shell: the dial stands alone in a small window, and the fixture serves to switch
    // the theme.
    const QString path = inLightAndDark(QStringLiteral("speed_dial.png"), [] {
        QWidget window;
        window.resize(240, 360);
        // Two actions with icons and nothing to call, as they are pictured and not pressed. The
        // window is the dial's parent and deletes it.
        auto *dial = new navigation::SpeedDialFab(
            {{kit::Icon{0xE13D}, {}}, {kit::Icon{0xE154}, {}}}, runtime::Clock::shared(), &window);
        dial->move(20, 10);
        window.setAutoFillBackground(true);
        window.show();
        // Expanded after the window is shown, then given time to open fully before the grab.
        dial->toggle();
        letAnimationsEnd();
        return window.grab().toImage();
    });
    EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
}

} // namespace
} // namespace tavrolo::shell
