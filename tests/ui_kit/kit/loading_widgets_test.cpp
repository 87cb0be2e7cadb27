/*
 * Paints the loading widgets into images and reads pixels, state and counters back. The fixture
 * registers a theme service for the widgets to use, and tests switch its dark mode to see pictures
 * change. Animations are never waited for: tests freeze or advance them to a chosen point, so that
 * each frame is repeatable. The blur test at the end needs no theme and stands outside the
 * fixture.
 */
#include "common/ui_util.h"
#include "runtime/service_registry.h"
#include "ui_kit/kit/loading/bike_motion_view.h"
#include "ui_kit/kit/loading/ecg_pulse_indicator.h"
#include "ui_kit/kit/loading/tavrolo_icon_svg.h"
#include "ui_kit/kit/loading/tavrolo_spinner.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/theme_service.h"

#include <QImage>
#include <QPainter>
#include <QProgressBar>

#include <gtest/gtest.h>

namespace tavrolo::kit {
namespace {

class LoadingWidgetsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The service is registered before a test body builds its widgets. The member keeps it at
        // hand for switching the theme.
        m_theme = std::make_shared<ThemeService>(false);
        runtime::ServiceRegistry::instance().put<ThemeService>(m_theme);
    }

    void TearDown() override
    {
        // Reduced motion is a global setting, so it is reset here even when a test has failed
        // half-way; otherwise later tests would get still widgets.
        common::setReduceMotion(false);
        runtime::ServiceRegistry::instance().remove<ThemeService>();
    }

    // Leaves out the window background flag, so pixels that a widget does not draw stay
    // transparent and its alpha can be measured.
    static QImage paintedOnClear(QWidget &widget)
    {
        QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        widget.render(&image, {}, {}, QWidget::DrawChildren);
        return image;
    }

    std::shared_ptr<ThemeService> m_theme;
};

TEST_F(LoadingWidgetsTest, ReducedMotionBikeStandsStillWithAllSpeedLines)
{
    // Set before the view is built, so that it is still from the start.
    common::setReduceMotion(true);
    BikeMotionView bike;
    EXPECT_TRUE(bike.isStill());
    const QImage image = paintedOnClear(bike);
    for (const QRectF &line : kSpeedLineExtents) {
        // The extents are in view box units and the view is 120 pixels wide, so each centre is
        // scaled before its pixel is read. That pixel must be nearly opaque and dark, as the theme
        // is light.
        const QPointF centre = line.center() * (120.0 / kBikeViewBox);
        const QRgb pixel = image.pixel(centre.toPoint());
        EXPECT_GT(qAlpha(pixel), 200) << centre.x() << "," << centre.y();
        EXPECT_LT(qGray(pixel), 40);
    }
}

TEST_F(LoadingWidgetsTest, ThemeSwitchRebuildsBikeLayersOnce)
{
    BikeMotionView bike;
    bike.freezeAt(0.3);
    (void)paintedOnClear(bike);
    (void)paintedOnClear(bike);
    // Two paints share one build, so the layers are kept between frames.
    EXPECT_EQ(bike.layerBuilds(), 1);
    m_theme->setDarkMode(true);
    // Three different poses after the switch may cost one build in total: the theme makes the
    // layers stale, the pose does not.
    for (const double cycle : {0.4, 0.5, 0.6}) {
        bike.freezeAt(cycle);
        (void)paintedOnClear(bike);
    }
    EXPECT_EQ(bike.layerBuilds(), 2);
    const QImage dark = paintedOnClear(bike);
    // The point (370, 470) in a view of 1024 lands near pixel (43, 55), which must be light in the
    // dark theme.
    const QPointF wheel(370 * 120.0 / 1024, 470 * 120.0 / 1024);
    EXPECT_GT(qGray(dark.pixel(wheel.toPoint())), 200);
}

TEST_F(LoadingWidgetsTest, PulseStopsForTheBikeAndRestartsAway)
{
    TavroloIconSvgAnimated icon(TavroloSvgVariant::Sleep);
    EXPECT_TRUE(icon.isPulsing());
    icon.setVariant(TavroloSvgVariant::Bike);
    EXPECT_FALSE(icon.isPulsing());
    EXPECT_NE(icon.findChild<BikeMotionView *>(), nullptr);
    icon.setVariant(TavroloSvgVariant::Sleep);
    EXPECT_TRUE(icon.isPulsing());
}

// Icons share their drawn pictures: two of a variant and size paint alike, and each paints the
// picture of its own size, variant and theme.
TEST_F(LoadingWidgetsTest, AnIconPaintsThePictureOfItsVariantSizeAndTheme)
{
    TavroloIconSvg first(TavroloSvgVariant::Bike);
    TavroloIconSvg second(TavroloSvgVariant::Bike);
    TavroloIconSvg sleep(TavroloSvgVariant::Sleep);
    TavroloIconSvg large(TavroloSvgVariant::Bike);
    for (QWidget *icon : {&first, &second, &sleep})
        icon->resize(40, 40);
    large.resize(80, 80);
    const QImage light = paintedOnClear(first);
    EXPECT_EQ(paintedOnClear(second), light);
    EXPECT_NE(paintedOnClear(sleep), light);
    const QImage largeLight = paintedOnClear(large);
    EXPECT_EQ(largeLight.size(), QSize(80, 80));
    EXPECT_NE(largeLight.scaled(40, 40), light) << "drawn at its own size, not scaled";

    m_theme->setDarkMode(true);
    // The icons are painted in the opposite order this time, so a stale picture in either one
    // would show up as a difference.
    const QImage dark = paintedOnClear(second);
    EXPECT_NE(dark, light);
    EXPECT_EQ(paintedOnClear(first), dark);
    m_theme->setDarkMode(false);
    EXPECT_EQ(paintedOnClear(second), light);
}

TEST_F(LoadingWidgetsTest, BouncySpinTurnsOnceAndGrowsWithABounce)
{
    TavroloIconSvgBouncySpinAnimated spin(TavroloSvgVariant::Bike);
    auto *icon = spin.findChild<TavroloIconSvg *>();
    ASSERT_NE(icon, nullptr);

    struct Case
    {
        double t, turn, scale;
    };

    // At the midpoint the turn is 1 - 0.5³ = 0.875, a cubic ease-out. The scale runs from 0.8 to
    // 1.2 on a bounce curve, whose value at 0.5 is 0.765625, giving 1.10625.
    for (const Case c :
         {Case{0, 0, 0.8}, Case{1, 1, 1.2}, Case{0.5, 0.875, 0.8 + 0.4 * 0.765625}}) {
        spin.freezeAt(c.t);
        EXPECT_NEAR(icon->turn(), c.turn, 1e-6) << c.t;
        EXPECT_NEAR(icon->scale(), c.scale, 1e-6) << c.t;
    }
}

TEST_F(LoadingWidgetsTest, EcgStartsANewBeatOnlyWhenTheControllerWraps)
{
    // The source moves on with every draw. A constant one would produce the same beat again, and a
    // restart could not be told from no restart.
    double next = 0.0;
    EcgPulseIndicator ecg(Qt::red, [&next] {
        next = std::fmod(next + 0.377, 1.0);
        return next;
    });
    ecg.freezeAt(0);
    ecg.advanceTo(0.40);
    const auto before = ecg.trace().points;
    ecg.advanceTo(0.45);
    EXPECT_EQ(ecg.trace().points, before);
    // The step up to 0.98 is still forward; the drop to 0.02 is what counts as the wrap.
    ecg.advanceTo(0.98);
    ecg.advanceTo(0.02);
    EXPECT_NE(ecg.trace().points, before);
}

TEST_F(LoadingWidgetsTest, EcgDrawsOnlyTheFaintTraceAtTheStart)
{
    const EcgTrace trace = generateEcgTrace([] { return 0.5; });
    // Returns the highest alpha of one painted frame, which tells a faint trace from a full one
    // without depending on where the line runs.
    const auto strongest = [&trace](double progress) {
        QImage image(28, 14, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paintEcgFrame(painter, QSizeF(28, 14), trace, Qt::black, progress);
        painter.end();
        int alpha = 0;
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 28; ++x)
                alpha = std::max(alpha, qAlpha(image.pixel(x, y)));
        return alpha;
    };
    // 26 of 255 is about a tenth of full opacity.
    EXPECT_LE(strongest(0), 26);
    EXPECT_GT(strongest(0.5), 200);
    EXPECT_LT(strongest(0.04), strongest(0.5));
}

TEST_F(LoadingWidgetsTest, SpinnerSizesAndProgressBar)
{
    struct Case
    {
        TavroloSpinnerSize size;
        std::optional<double> stroke;
        int box;
        double width;
    };

    // The last case overrides the medium stroke of 4 with 2, and the box stays at 36.
    for (const Case &c : {Case{TavroloSpinnerSize::Small, {}, 16, 2},
                          Case{TavroloSpinnerSize::Medium, {}, 36, 4},
                          Case{TavroloSpinnerSize::Medium, 2.0, 36, 2}}) {
        TavroloSpinner spinner(c.size, c.stroke);
        EXPECT_EQ(spinner.size(), QSize(c.box, c.box));
        EXPECT_EQ(spinner.look().strokeWidth, c.width);
    }
    // With no progress to show, zero or negative, the bar's maximum is 0, which QProgressBar uses
    // together with a minimum of 0 for its busy display.
    EXPECT_EQ(TavroloProgressIndicator(QStringLiteral("Importing"), 0).bar()->maximum(), 0);
    EXPECT_EQ(TavroloProgressIndicator(QStringLiteral("Importing"), -1).bar()->maximum(), 0);
    const TavroloProgressIndicator half(QStringLiteral("Importing"), 0.5);
    // Doubling the value compares it with the maximum without fixing the bar's scale.
    EXPECT_EQ(half.bar()->value() * 2, half.bar()->maximum());
}

TEST(GaussianBlurTest, SpreadsAPointEvenlyAndKeepsItsWeight)
{
    // One opaque pixel in the centre of an odd-sized image leaves equal room on all sides, so the
    // spread can be compared left with right and across with down.
    QImage image(21, 21, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setPixel(10, 10, qRgba(255, 255, 255, 255));
    gaussianBlur(image, 1.875);
    EXPECT_LT(qAlpha(image.pixel(10, 10)), 255);
    EXPECT_EQ(qAlpha(image.pixel(8, 10)), qAlpha(image.pixel(12, 10)));
    EXPECT_EQ(qAlpha(image.pixel(10, 8)), qAlpha(image.pixel(8, 10)));
    EXPECT_GT(qAlpha(image.pixel(8, 10)), qAlpha(image.pixel(6, 10)));
    int total = 0;
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 21; ++x)
            total += qAlpha(image.pixel(x, y));
    // Blurring only spreads the alpha of 255 around. The tolerance of 40 allows for rounding in
    // each pixel.
    EXPECT_NEAR(total, 255, 40);
}

} // namespace
} // namespace tavrolo::kit
