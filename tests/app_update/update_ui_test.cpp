/*
 * Shows the updater's progress dialog, error toast and update notification in real widgets through
 * WindowUpdatePresenter. Progress is fed in by calling reportProgress, so no download is needed.
 * The progress and notification tests render their window in both themes and save the pictures
 * side by side; labels, toast and notification items are then checked by content.
 */
#include "app_update/app_update_service.h"
#include "http/http_client.h"
#include "notifications/floating_notifications.h"
#include "notifications/notification_controller.h"
#include "runtime/service_registry.h"
#include "screens/app_update/ui/window_update_presenter.h"
#include "support/screenshots.h"
#include "support/window_shots.h"
#include "ui_kit/kit/notice/toaster.h"

#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavrolo::app_update {
namespace {

class UpdateUiTest : public tavrolo::testing::ThemedTest
{
protected:
    std::shared_ptr<http::HttpClient> client =
        std::make_shared<http::HttpClient>(http::HttpClientOptions{});
    // Built from client, which therefore has to be declared first.
    AppUpdateService service{client};
};

TEST_F(UpdateUiTest, TheProgressDialogFollowsTheDownloadValues)
{
    const auto shots = tavrolo::testing::shootWindowInBothThemes(
        *m_theme,
        QSize(640, 360),
        [this](QWidget &window) {
            // A presenter is tied to one window, so each window gets its own and replaces the
            // previous one in the service.
            auto presenter = std::make_shared<WindowUpdatePresenter>(&window);
            service.setPresenter(presenter);
            presenter->showProgress(service);
        },
        [this](QWidget &window) {
            // Reported after the dialog was opened, so the labels must follow later changes.
            // 3,545,728 of 8,388,608 bytes is 42.27 percent, shown as 42.3%, and 3.38 MB, shown as
            // 3.4 MB.
            service.reportProgress(3 * 1048576 + 400000, 8 * 1048576);
            const auto *percent =
                window.findChild<QLabel *>(QStringLiteral("updateProgressPercent"));
            // Guards the dereference below; on failure it leaves only this lambda, not the whole
            // test.
            ASSERT_NE(percent, nullptr);
            EXPECT_EQ(percent->text(), QStringLiteral("42.3%"));
            EXPECT_EQ(window.findChild<QLabel *>(QStringLiteral("updateProgressStatus"))->text(),
                      QStringLiteral("Downloading: 3.4 MB / 8.0 MB"));
        });
    EXPECT_FALSE(tavrolo::testing::saveSideBySide(
                     shots.first, shots.second, QStringLiteral("update_progress_dialog.png"))
                     .isEmpty());
}

TEST_F(UpdateUiTest, ErrorsAreShownAsSnackbars)
{
    QWidget window;
    window.resize(600, 400);
    window.show();
    WindowUpdatePresenter presenter(&window);
    presenter.showError(QStringLiteral("Update Error"), QStringLiteral("Download cancelled."));
    const QWidget *toast = kit::Toaster::of(&window)->currentToast();
    ASSERT_NE(toast, nullptr);
    // Searches for the text instead of comparing it, which leaves the label free to carry more,
    // such as the title.
    EXPECT_TRUE(toast->findChild<QLabel *>(QStringLiteral("toast-message"))
                    ->text()
                    .contains(QStringLiteral("Download cancelled.")));
}

TEST_F(UpdateUiTest, TheOfferIsAnUpdateNotificationWithTwoActions)
{
    auto controller = std::make_shared<notifications::NotificationController>();
    // The presenter is given nothing but the window, so the controller is made available through
    // the registry before any offer is shown.
    runtime::ServiceRegistry::instance().put<notifications::NotificationController>(controller);
    int later = 0;
    const auto shots =
        tavrolo::testing::shootWindowInBothThemes(*m_theme, QSize(720, 240), [&](QWidget &window) {
            auto *layout = new QVBoxLayout(&window);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(
                new notifications::FloatingNotifications(new QWidget, controller, &window));
            // Lives only until this lambda returns, while Later is pressed after the pictures are
            // taken. The stored action must therefore work without the presenter.
            WindowUpdatePresenter presenter(&window);
            // Both themed windows share one controller; clearing it first leaves the single item
            // that the size check below expects.
            controller->dismissAll();
            presenter.showUpdateAvailable(
                QStringLiteral("2026.10.0"), [] {}, [&later] { ++later; });
        });
    ASSERT_EQ(controller->items().size(), 1U);
    const auto &item = controller->items().front();
    EXPECT_EQ(item.title, QStringLiteral("Update Available"));
    EXPECT_EQ(item.message, QStringLiteral("A new version (2026.10.0) is available."));
    EXPECT_EQ(item.type, notifications::NotificationType::Update);
    ASSERT_TRUE(item.actions.has_value());
    ASSERT_EQ(item.actions->size(), 2U);
    EXPECT_EQ((*item.actions)[0].label, QStringLiteral("Update Now"));
    EXPECT_EQ((*item.actions)[1].label, QStringLiteral("Later"));
    (*item.actions)[1].onPressed();
    EXPECT_EQ(later, 1);
    EXPECT_FALSE(tavrolo::testing::saveSideBySide(
                     shots.first, shots.second, QStringLiteral("update_notification.png"))
                     .isEmpty());
    // The registry is shared by the whole process, so the entry would otherwise still be there for
    // later tests.
    runtime::ServiceRegistry::instance().remove<notifications::NotificationController>();
}

} // namespace
} // namespace tavrolo::app_update
