/*
 * Saves a lane dashboard in edit mode and the lanes section of the gallery, each in light and dark
 * side by side. The dashboard stands alone on a themed page, where its layout plan and edit
 * controls are checked before the grab. The section goes through the inherited shootSection, which
 * gives a null image when the section is missing.
 */
#include "support/event_turns.h"
#include "themed_gallery_test.h"
#include "ui_kit/gallery/lanes_section.h"
#include "ui_kit/lanes/lane_dashboard_view.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

namespace tavrolo::gallery {
namespace {

class LanesScreenshotTest : public ThemedGalleryTest
{
protected:
    /// The three-lane sample in edit mode alone at 1280 × 800 on the theme's page.
    QImage shootLaneDashboard(bool dark)
    {
        m_theme->setDarkMode(dark);
        const auto page = themedPage({1280, 800});
        lanes::LaneDashboardView *view = makeLaneDashboardSample(true);
        // Hands the view to the page, which deletes it on return; the plan and the child widgets
        // may only be read inside this call.
        view->setParent(page.get());
        view->setGeometry(page->rect());
        page->show();
        tavrolo::testing::settleEvents();
        runFor(300);
        // Read after the events ran with the final geometry: 1280 pixels are expected to be wide
        // enough for two columns side by side.
        EXPECT_FALSE(view->plan().stacked);
        EXPECT_EQ(view->plan().columns.size(), 2u);
        EXPECT_NE(view->findChild<QWidget *>(QStringLiteral("addLane")), nullptr);
        EXPECT_NE(view->findChild<QWidget *>(QStringLiteral("laneArrowButtons")), nullptr);
        return page->grab().toImage();
    }
};

TEST_F(LanesScreenshotTest, EditModeInLightAndDark)
{
    const QImage light = shootLaneDashboard(false);
    const QImage dark = shootLaneDashboard(true);
    ASSERT_EQ(light.size(), QSize(1280, 800));
    const QString path = saveSideBySide(light, dark, QStringLiteral("lane-dashboard-edit.png"));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_GT(QFileInfo(path).size(), 0);
}

TEST_F(LanesScreenshotTest, LanesSectionInLightAndDark)
{
    const QString section = QStringLiteral("lanesSection");
    const QImage light = shootSection(section, false, 300);
    const QImage dark = shootSection(section, true, 300);
    ASSERT_FALSE(light.isNull());
    ASSERT_FALSE(dark.isNull());
    EXPECT_FALSE(saveSideBySide(light, dark, QStringLiteral("kit-lanes.png")).isEmpty());
}

} // namespace
} // namespace tavrolo::gallery
