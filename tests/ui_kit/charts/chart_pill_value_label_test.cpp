/*
 * Renders the value pill once per theme and checks that its colour is the opposite of the theme's
 * brightness. The theme reaches the widget through the global service registry, so it must be
 * registered before the pill is built.
 */
#include "ui_kit/charts/chart_pill_value_label.h"

#include "runtime/service_registry.h"
#include "support/screenshots.h"
#include "ui_kit/kit/theme_service.h"

#include <QImage>

#include <gtest/gtest.h>

namespace tavrolo::charts {
namespace {

class ChartPillValueLabelTest : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        // The parameter is true for the dark theme.
        runtime::ServiceRegistry::instance().put<kit::ThemeService>(
            std::make_shared<kit::ThemeService>(GetParam()));
    }

    void TearDown() override { runtime::ServiceRegistry::instance().remove<kit::ThemeService>(); }
};

TEST_P(ChartPillValueLabelTest, PillContrastsWithTheTheme)
{
    ChartPillValueLabel pill(QStringLiteral("1 234 m"));
    pill.resize(pill.sizeHint());
    EXPECT_GT(pill.width(), 12);
    QImage image(pill.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // Leaving out the window background flag keeps unpainted pixels transparent, so the alpha read
    // below is the pill's own.
    pill.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const QRgb corner = image.pixel(1, pill.height() / 2);
    // 70 % of 255 is 178.5, hence 179 with a small tolerance.
    EXPECT_NEAR(qAlpha(corner), 179, 2);
    EXPECT_EQ(qRed(corner) > 128, GetParam()) << "white pill in the dark theme";
    EXPECT_FALSE(testing::saveScreenshot(
                     image.scaled(image.size() * 3),
                     QStringLiteral("chart-pill-%1.png").arg(GetParam() ? u"dark" : u"light"))
                     .isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Themes, ChartPillValueLabelTest, ::testing::Bool());

} // namespace
} // namespace tavrolo::charts
