/*
 * Renders the AI side panel with a placeholder dashboard, in light and dark, and saves each pair
 * of shots as one picture. The fixture supplies a theme service, a fake chat and one stored
 * dashboard. For each theme shoot() builds a new composer and layout, moves the composer to the
 * asked position and grabs the layout, and the test then checks that the picture's file exists.
 */
#include "fake_embedded_chat.h"
#include "screens/home/ui/ai_side_panel.h"
#include "screens/home/ui/dashboard_composer_layout.h"
#include "tests/features/home/home_controller_fixture.h"
#include "ui_kit/gallery/themed_gallery_test.h"

#include <QFileInfo>
#include <QLabel>

#include <gtest/gtest.h>

namespace tavrolo::home {
namespace {

class AiSidePanelScreenshotTest : public testing::HomePageControllerTest
{
protected:
    AiSidePanelScreenshotTest()
    {
        m_theme = std::make_shared<kit::ThemeService>(false);
        runtime::ServiceRegistry::instance().put<kit::ThemeService>(m_theme);
        registry.put(testing::fakeChatFactory(std::make_shared<testing::FakeChatRecord>()));
        repository->rows = {testing::stored("Main", "main")};
    }

    // The theme service sits in the process-wide registry and the style sheet on the application,
    // so both are removed before the next test.
    ~AiSidePanelScreenshotTest() override
    {
        runtime::ServiceRegistry::instance().remove<kit::ThemeService>();
        qApp->setStyleSheet(QString());
    }

    void shoot(const QString &name, AiComposerPosition position)
    {
        auto controller = registry.find<HomePageController>();
        settle();
        QImage shots[2];
        for (const bool dark : {false, true}) {
            m_theme->setDarkMode(dark);
            // Declared before the layout, so it outlives the layout and the panel that refer to
            // it.
            AiComposerNotifier composer;
            auto *dashboard = new QLabel(QStringLiteral("Dashboard"));
            dashboard->setAlignment(Qt::AlignCenter);
            DashboardComposerLayout layout(composer,
                                           dashboard,
                                           [&](QWidget *parent) -> QWidget * {
                                               return new AiSidePanel(
                                                   controller, composer, {}, registry, parent);
                                           },
                                           {});
            layout.setAutoFillBackground(true);
            layout.setPalette(m_theme->palette());
            layout.resize(900, 520);
            layout.show();
            composer.setPosition(position);
            // The position changes after the layout is shown, so the panel needs time to arrive
            // before the grab.
            gallery::runFor(400);
            shots[dark ? 1 : 0] = layout.grab().toImage();
        }
        EXPECT_TRUE(QFileInfo::exists(gallery::saveSideBySide(shots[0], shots[1], name)));
    }

    std::shared_ptr<kit::ThemeService> m_theme;
};

TEST_F(AiSidePanelScreenshotTest, SplitAndOverlay)
{
    shoot(QStringLiteral("home_ai_side_panel_split.png"), AiComposerPosition::SideSplit);
    shoot(QStringLiteral("home_ai_side_panel_overlay.png"), AiComposerPosition::SideOverlay);
}

} // namespace
} // namespace tavrolo::home
