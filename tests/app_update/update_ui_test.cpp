#include "app_update/app_update_service.h"
#include "app_update/ui/window_update_presenter.h"
#include "http/http_client.h"
#include "support/screenshots.h"
#include "support/window_shots.h"
#include "tavrolo_ui_library/kit/notice/toaster.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace tavrolo::app_update {
namespace {

class UpdateUiTest : public tavrolo::testing::ThemedTest
{
protected:
    std::shared_ptr<http::HttpClient> client =
        std::make_shared<http::HttpClient>(http::HttpClientOptions{});
    AppUpdateService service{client};
};

TEST_F(UpdateUiTest, TheProgressDialogFollowsTheDownloadValues)
{
    const auto shots = tavrolo::testing::shootWindowInBothThemes(
        *m_theme,
        QSize(640, 360),
        [this](QWidget &window) {
            auto presenter = std::make_shared<WindowUpdatePresenter>(&window);
            service.setPresenter(presenter);
            presenter->showProgress(service);
        },
        [this](QWidget &window) {
            service.reportProgress(3 * 1048576 + 400000, 8 * 1048576);
            const auto *percent =
                window.findChild<QLabel *>(QStringLiteral("updateProgressPercent"));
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
    EXPECT_TRUE(toast->findChild<QLabel *>(QStringLiteral("toast-message"))
                    ->text()
                    .contains(QStringLiteral("Download cancelled.")));
}

} // namespace
} // namespace tavrolo::app_update
