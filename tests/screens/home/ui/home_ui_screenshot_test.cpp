/*
 * Renders the home page's top bar and its dialogs to images, each a light and dark pair joined
 * side by side. A test starts the controller, then hands shoot() a callback that fills a bare
 * window; the check is that the image file was written, not what it looks like. The controller
 * lives across the shots of one test, so a change such as edit mode carries into the shots after
 * it.
 */
#include "features/dashboard/premade_dashboards.h"
#include "screens/home/ui/add_dashboard_dialog.h"
#include "screens/home/ui/config_location_dialog.h"
#include "screens/home/ui/export_dashboard_dialog.h"
#include "screens/home/ui/home_page_top_actions.h"
#include "screens/home/ui/import_dashboard_dialog.h"
#include "support/window_shots.h"
#include "tests/features/home/home_controller_fixture.h"
#include "ui_kit/gallery/themed_gallery_test.h"

#include <QFileInfo>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavrolo::home {
namespace {

using dashboard::Dashboard;
using tavrolo::testing::awaitTask;

class HomeScreensScreenshotTest : public testing::HomePageControllerTest
{
protected:
    // The rows must be in the repository before a test calls start(). The first dashboard borrows
    // a premade's widgets, which the export shots then have as content; the second puts another
    // name beside it.
    HomeScreensScreenshotTest()
    {
        m_theme = std::make_shared<kit::ThemeService>(false);
        runtime::ServiceRegistry::instance().put<kit::ThemeService>(m_theme);
        Dashboard threshold = testing::stored("Aerobic base", "aerobic");
        threshold.widgets = dashboard::getPremadeDashboards(l10n::AppLocalizations::english(),
                                                            QStringLiteral("polar"),
                                                            QStringLiteral("oura"))[2]
                                .widgets;
        repository->rows = {threshold, testing::stored("Recovery", "recovery")};
    }

    // The registry and the application's style sheet are shared by the whole process, so both are
    // put back for the tests that follow.
    ~HomeScreensScreenshotTest() override
    {
        runtime::ServiceRegistry::instance().remove<kit::ThemeService>();
        qApp->setStyleSheet(QString());
    }

    /// The window with what `open` puts in it, in light and in dark, side by side.
    void shoot(const QString &name, QSize size, const std::function<void(QWidget &)> &open)
    {
        const auto [light, dark] = tavrolo::testing::shootWindowInBothThemes(*m_theme, size, open);
        EXPECT_TRUE(QFileInfo::exists(gallery::saveSideBySide(light, dark, name)));
    }

    void placeBar(QWidget &window)
    {
        auto *column = new QVBoxLayout(&window);
        // The hooks are empty, so the bar offers neither create nor add-widget, not even in the
        // editing shot. The layout hands the bar to the window, which deletes it.
        column->addWidget(new HomePageTopActions(registry.find<HomePageController>(), {}));
        column->addStretch(1);
    }

    std::shared_ptr<kit::ThemeService> m_theme;
};

TEST_F(HomeScreensScreenshotTest, TheTopBarWideCompactAndEditing)
{
    auto &home = start();
    shoot(QStringLiteral("home_top_bar_wide.png"), {900, 60}, [this](QWidget &w) { placeBar(w); });
    shoot(
        QStringLiteral("home_top_bar_compact.png"), {420, 60}, [this](QWidget &w) { placeBar(w); });
    // Comes after the first two shots, which need the bar outside edit mode.
    awaitTask(home.toggleDashboardEditing());
    shoot(
        QStringLiteral("home_top_bar_editing.png"), {900, 60}, [this](QWidget &w) { placeBar(w); });
}

TEST_F(HomeScreensScreenshotTest, TheDashboardDialogs)
{
    auto &home = start();
    const auto controller = registry.find<HomePageController>();
    shoot(QStringLiteral("home_add_dashboard.png"), {900, 560}, [&](QWidget &w) {
        // The dialog's task ends when the dialog closes, so awaiting it here would never return.
        // It is started and left, and the events are run so that the content exists before it is
        // looked up.
        runtime::fireAndForget(openAddDashboardDialog(&w, controller));
        tavrolo::testing::settleEvents();
        if (auto *content = w.findChild<AddDashboardDialogContent *>())
            content->create();
    });
    shoot(QStringLiteral("home_add_dashboard_premade.png"), {900, 620}, [&](QWidget &w) {
        runtime::fireAndForget(openAddDashboardDialog(&w, controller));
        tavrolo::testing::settleEvents();
        if (auto *content = w.findChild<AddDashboardDialogContent *>()) {
            // The form is changed directly rather than through the controls, so sync() comes last
            // to bring the content in line with it.
            content->form().switchTab(AddDashboardForm::Tab::Premade);
            content->form().choosePremade(2);
            content->sync();
        }
    });
    shoot(QStringLiteral("home_import_dashboard.png"), {900, 720}, [&](QWidget &w) {
        runtime::fireAndForget(ImportDashboardDialog::show(&w, {}));
        tavrolo::testing::settleEvents();
        if (auto *content = w.findChild<ImportDashboardContent *>()) {
            // The text goes into the form first, as importJson() takes no argument.
            content->form().editText(QStringLiteral(R"({"Run": [{"version": 1}]})"));
            content->importJson();
        }
    });
    shoot(QStringLiteral("home_import_dashboard_premade.png"), {900, 620}, [&](QWidget &w) {
        runtime::fireAndForget(ImportDashboardDialog::show(&w, {}));
        tavrolo::testing::settleEvents();
        if (auto *content = w.findChild<ImportDashboardContent *>()) {
            content->form().switchTab(ImportDashboardForm::Tab::Premade);
            content->importPremade();
        }
    });
    shoot(QStringLiteral("home_export_dashboard.png"), {900, 700}, [&](QWidget &w) {
        runtime::fireAndForget(showExportDashboardDialog(
            &w, home.selectedDashboardName(), home.currentDashboardWidgets()));
    });
    // The same dialog at 420 wide, the phone-sized counterpart of the 900 shot.
    shoot(QStringLiteral("home_export_dashboard_phone.png"), {420, 760}, [&](QWidget &w) {
        runtime::fireAndForget(showExportDashboardDialog(
            &w, home.selectedDashboardName(), home.currentDashboardWidgets()));
    });
    shoot(QStringLiteral("home_config_location.png"), {900, 400}, [&](QWidget &w) {
        runtime::fireAndForget(showConfigLocationDialog(
            &w, QStringLiteral("/home/maria/Documents/tavrolo/tavrolo.sqlite")));
    });
}

} // namespace
} // namespace tavrolo::home
