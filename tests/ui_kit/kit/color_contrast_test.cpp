#include "ui_kit/kit/color_contrast.h"

#include "runtime/service_registry.h"
#include "ui_kit/kit/blocks/display_blocks.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/themed_text.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

namespace tavrolo::kit {
namespace {

TEST(ColorContrastTest, RatiosAreTheWcagOnes)
{
    EXPECT_NEAR(contrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio(Qt::white, Qt::white), 1.0, 1e-9);
    // Mid grey on white: the 4.5:1 line.
    EXPECT_NEAR(contrastRatio(QColor(0x76, 0x76, 0x76), Qt::white), 4.54, 0.01);
    EXPECT_DOUBLE_EQ(contrastRatio(QColor(0x4C, 0xAF, 0x50), QColor(0x09, 0x09, 0x0B)),
                     contrastRatio(QColor(0x09, 0x09, 0x0B), QColor(0x4C, 0xAF, 0x50)));
}

// The colours the screens tint their texts with, on both theme pages.
TEST(ColorContrastTest, AReadableColourReachesTheContrastAndKeepsWhatAlreadyDoes)
{
    const QColor pages[] = {QColor(Qt::white), QColor(0x09, 0x09, 0x0B), QColor(0xE8, 0xF5, 0xE9)};
    const QColor colours[] = {QColor(0x4C, 0xAF, 0x50),
                              QColor(0xFF, 0x98, 0x00),
                              QColor(0xF8, 0xBB, 0xD0),
                              QColor(Qt::white),
                              QColor(Qt::black),
                              QColor(0x21, 0x96, 0xF3)};
    for (const QColor &page : pages) {
        for (const QColor &colour : colours) {
            SCOPED_TRACE(colour.name().toStdString() + " on " + page.name().toStdString());
            const QColor readable = readableOn(colour, page, textContrast);
            EXPECT_GE(contrastRatio(readable, page), textContrast);
            if (contrastRatio(colour, page) >= textContrast) {
                EXPECT_EQ(readable.rgba(), colour.rgba());
            }
        }
    }
    // Only as far as needed: green on white stays green, not black.
    const QColor green = readableOn(QColor(0x4C, 0xAF, 0x50), Qt::white, textContrast);
    EXPECT_GT(green.green(), green.red() + 40);
    EXPECT_LT(contrastRatio(green, Qt::white), textContrast + 0.3);
}

TEST(ColorContrastTest, BlendingGoesTheWayFromOneColourToTheOther)
{
    EXPECT_EQ(blendColors(Qt::black, Qt::white, 0.0).rgb(), QColor(Qt::black).rgb());
    EXPECT_EQ(blendColors(Qt::black, Qt::white, 1.0).rgb(), QColor(Qt::white).rgb());
    EXPECT_EQ(blendColors(QColor(0, 0, 0, 100), QColor(200, 100, 50), 0.5),
              QColor(100, 50, 25, 100));
}

// A text coloured while one theme is on is coloured again when the other comes.
TEST(ColorContrastTest, AThemedTextColourFollowsTheThemeChange)
{
    auto service = std::make_shared<ThemeService>(true);
    runtime::ServiceRegistry::instance().put(service);
    QLabel label(QStringLiteral("12 results"));
    followThemeTextColor(&label,
                         [](const ThemeTokens &tokens) { return tokens.app.scheme.onSurface; });
    const auto onSurface = [](Brightness brightness) {
        return ThemeTokens::forBrightness(brightness).app.scheme.onSurface;
    };
    EXPECT_EQ(label.palette().color(QPalette::WindowText), onSurface(Brightness::Dark));
    service->setDarkMode(false);
    EXPECT_EQ(label.palette().color(QPalette::WindowText), onSurface(Brightness::Light));
    runtime::ServiceRegistry::instance().remove<ThemeService>();
}

// A themed text whose part of the page moves to another parent after a theme change (a page that
// rebuilds its layout around kept cards): the style sheet's polish that the move brings gives
// the widget back the palette it had at the last polish, before the theme change had coloured it,
// and the text takes the new theme's colour again.
TEST(ColorContrastTest, AThemedTextKeepsTheNewThemesColourWhenItsPartOfThePageMoves)
{
    const auto followed = [](QWidget *parent) -> QLabel * {
        auto *label = new QLabel(QStringLiteral("Max"), parent);
        followThemeTextColor(label,
                             [](const ThemeTokens &tokens) { return tokens.app.scheme.onSurface; });
        return label;
    };
    const auto styled = [](QWidget *parent) {
        return makeThemedLabel(
            QStringLiteral("Series"),
            [](const ThemeTokens &tokens) { return tokens.app.text.labelSmall; },
            parent);
    };
    const std::pair<const char *, std::function<QLabel *(QWidget *)>> makers[] = {
        {"followThemeTextColor", followed}, {"makeThemedLabel", styled}};
    for (const auto &[name, make] : makers) {
        SCOPED_TRACE(name);
        auto service = std::make_shared<ThemeService>(true);
        runtime::ServiceRegistry::instance().put(service);
        QWidget page;
        auto *before = new QWidget(&page);
        auto *after = new QWidget(&page);
        auto *card = new QWidget(before);
        QLabel *label = make(card);
        page.show();
        const QColor dark = label->palette().color(QPalette::WindowText);
        service->setDarkMode(false);
        const QColor light = label->palette().color(QPalette::WindowText);
        ASSERT_NE(light, dark);
        card->setParent(after);
        card->show();
        EXPECT_EQ(label->palette().color(QPalette::WindowText), light);
        service->setDarkMode(true);
        card->setParent(before);
        card->show();
        EXPECT_EQ(label->palette().color(QPalette::WindowText), dark);
        runtime::ServiceRegistry::instance().remove<ThemeService>();
    }
    qApp->setStyleSheet(QString());
}

// An empty state kept on a page while the theme changes reads in the new theme: its title and
// message take the new colours (a dark theme's title on the light surface read at 1.25:1).
TEST(ColorContrastTest, AKeptEmptyStateTakesTheNewThemesColours)
{
    auto service = std::make_shared<ThemeService>(true);
    runtime::ServiceRegistry::instance().put(service);
    std::unique_ptr<QWidget> empty(makeTavroloEmptyState({.compact = true,
                                                          .title = QStringLiteral("No Templates"),
                                                          .message = QStringLiteral("Go")}));
    service->setDarkMode(false);
    const ThemeTokens light = ThemeTokens::forBrightness(Brightness::Light);
    const auto *title = empty->findChild<QLabel *>(QStringLiteral("empty-state-title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->palette().color(QPalette::WindowText), light.app.scheme.onSurface);
    for (const QLabel *label : empty->findChildren<QLabel *>()) {
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_GE(
            contrastRatio(label->palette().color(QPalette::WindowText), light.app.scheme.surface),
            3.0);
    }
    runtime::ServiceRegistry::instance().remove<ThemeService>();
}

} // namespace
} // namespace tavrolo::kit
