/*
 * Checks the theme service through what it changes for the whole application: palette, style
 * sheet, font and the tokens that ThemeService::current() returns. Creating a service applies its
 * theme at once, and setDarkMode applies the other one and signals it. Lookup through current()
 * goes by the registered service, so the tests clean up the registry between them.
 */
#include "ui_kit/kit/theme_service.h"

#include "runtime/service_registry.h"
#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/theme_accessors.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tavrolo::kit {
namespace {

class ThemeServiceTest : public ::testing::Test
{
protected:
    // The registry and the application outlive each test, so a service or style sheet left behind
    // would reach the next one. This also runs after tests that registered nothing.
    void TearDown() override
    {
        runtime::ServiceRegistry::instance().remove<ThemeService>();
        qApp->setStyleSheet(QString());
    }
};

TEST_F(ThemeServiceTest, AppliesPaletteAndStyleSheetAndSignalsOnlyOnChange)
{
    ThemeService service(true);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window).rgba(), 0xFF09090Bu);
    EXPECT_EQ(qApp->styleSheet(), service.styleSheet());
    // The spy is attached after construction, so it counts only later changes. Setting the mode
    // already in effect must leave it at 0.
    QSignalSpy changed(&service, &ThemeService::themeChanged);

    service.setDarkMode(true);
    EXPECT_EQ(changed.count(), 0);

    service.setDarkMode(false);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(service.brightness(), Brightness::Light);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window).rgba(), 0xFFFFFFFFu);
    EXPECT_EQ(QApplication::palette().color(QPalette::WindowText).rgba(), 0xFF000000u);
    EXPECT_EQ(qApp->styleSheet(), service.styleSheet());
    EXPECT_EQ(QApplication::font().family(), QStringLiteral("Inter"));
    EXPECT_EQ(QApplication::font().pixelSize(), 13);
}

TEST_F(ThemeServiceTest, StyleSheetStylesButtonVariantsFromTheTheme)
{
    ThemeService service(false);
    const QString light = service.styleSheet();
    for (const char *variant : {"text", "filled", "elevated", "outlined"})
        EXPECT_TRUE(light.contains(
            QStringLiteral("QPushButton[variant=\"%1\"]").arg(QString::fromLatin1(variant))))
            << variant;
    EXPECT_TRUE(light.contains(QStringLiteral("QToolTip { ")));
    EXPECT_TRUE(light.contains(QStringLiteral("rgba(238, 238, 238, 255)"))); // tooltip box
    service.setDarkMode(true);
    EXPECT_TRUE(service.styleSheet().contains(QStringLiteral("rgba(66, 66, 66, 255)")));
    // The sheet is built again for the new mode; the copy taken earlier keeps the light one for
    // comparison.
    EXPECT_NE(service.styleSheet(), light);
}

TEST_F(ThemeServiceTest, AccessorsFollowTheThemeInEffectNotThePlatform)
{
    auto service = std::make_shared<ThemeService>(true);
    // The registry and the test share ownership. A later mode change through the local pointer
    // therefore shows in current() without registering again.
    runtime::ServiceRegistry::instance().put<ThemeService>(service);
    EXPECT_EQ(ThemeService::current().app.pageBackground.rgba(), 0xFF09090Bu);
    EXPECT_EQ(service->getGreen().rgba(), 0xFF4ADE80u);
    EXPECT_EQ(service->getRed().rgba(), 0xFFF87171u);
    EXPECT_EQ(service->getIosGroupedBackgroundColor().rgba(), 0xFF09090Bu);
    EXPECT_EQ(service->getRed(), service->tokens().app.scheme.error);

    service->setDarkMode(false);
    EXPECT_EQ(ThemeService::current().app.pageBackground.rgba(), 0xFFFFFFFFu);
    EXPECT_EQ(service->getGreen().rgba(), 0xFF15803Du);
    EXPECT_EQ(service->getRed().rgba(), 0xFFC62828u);
    EXPECT_EQ(service->getRed(), service->tokens().app.scheme.error);
    EXPECT_EQ(service->getIosGroupedBackgroundColor().rgba(), 0xFFFFFFFFu);
    // The brightness is an argument here, so both results hold whatever mode the service is in.
    EXPECT_EQ(getTavroloAiRed(Brightness::Dark).rgba(), 0xFFFECACAu);
    EXPECT_EQ(getTavroloAiRed(Brightness::Light).rgba(), 0xFFC2185Bu);
    // Black adapted to the light band rises to its lower edge.
    EXPECT_NEAR(service->adaptSeriesColor(Qt::black).lightnessF(), 0.25, 0.002);
}

TEST_F(ThemeServiceTest, WithoutAServiceTheLightTokensAreInEffect)
{
    // Depends on the clean-up after each test, which leaves no service registered.
    EXPECT_EQ(ThemeService::current().brightness(), Brightness::Light);
}

TEST_F(ThemeServiceTest, EmbeddedFontsLoadWithTheIconGlyphs)
{
    // The fonts must be registered before the families are listed. A failure stops the test here,
    // since the checks below would tell nothing more.
    ASSERT_TRUE(registerKitFonts());
    EXPECT_TRUE(QFontDatabase::families().contains(QString(interFamily)));
    EXPECT_TRUE(QFontDatabase::families().contains(QString(monoFamily)));
    EXPECT_TRUE(QFontDatabase::families().contains(QString(iconFamily)));
    const QFontMetricsF icons(iconFont(16));
    // These code points lie in Unicode's private use area, where ordinary text fonts rarely have
    // glyphs, so finding them points to the icon font.
    for (char16_t codePoint : {57452, 57453, 57778, 57849})
        EXPECT_TRUE(icons.inFont(QChar(codePoint))) << static_cast<int>(codePoint);
    EXPECT_EQ(interFont(13).pixelSize(), 13);
}

} // namespace
} // namespace tavrolo::kit
