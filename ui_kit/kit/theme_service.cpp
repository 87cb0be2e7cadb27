/*
 * Keeps the tokens, palette and style sheet of one brightness together and pushes them to the
 * application. The constructor and setDarkMode both rebuild first and apply second, and only
 * setDarkMode announces the change. The warm-up methods use the fonts of the current tokens ahead
 * of the first real painting. The colour getters pass the current brightness to the kit's free
 * functions.
 */
#include "ui_kit/kit/theme_service.h"

#include "runtime/service_registry.h"
#include "ui_kit/kit/adaptive_series_color.h"
#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/theme_accessors.h"
#include "ui_kit/kit/theme_style.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <vector>

namespace tavrolo::kit {

ThemeService::ThemeService(bool darkMode, QObject *parent)
    : QObject(parent)
{
    // Registration comes first because applyToApplication already asks for a kit font.
    registerKitFonts();
    rebuild(darkMode ? Brightness::Dark : Brightness::Light);
    applyToApplication();
}

std::shared_ptr<ThemeService> ThemeService::registered()
{
    return runtime::ServiceRegistry::instance().tryFind<ThemeService>();
}

const ThemeTokens &ThemeService::current()
{
    // The reference points into the service and outlives this local pointer only while something
    // else, such as the registry, owns the service. setDarkMode assigns the tokens in place, so a
    // held reference then shows the new theme.
    if (const auto service = registered())
        return service->tokens();
    static const ThemeTokens light = ThemeTokens::forBrightness(Brightness::Light);
    return light;
}

void ThemeService::setDarkMode(bool darkMode)
{
    // Setting the mode already in effect does no work and emits nothing.
    if (darkMode == isDarkMode())
        return;
    rebuild(darkMode ? Brightness::Dark : Brightness::Light);
    applyToApplication();
    // Emitted last, so slots find the new tokens, palette and style sheet already in place.
    emit themeChanged();
}

void ThemeService::rebuild(Brightness brightness)
{
    // The palette and the style sheet are derived from m_tokens, so the tokens must be replaced
    // first.
    m_tokens = ThemeTokens::forBrightness(brightness);
    m_palette = buildPalette(m_tokens);
    m_styleSheet = buildStyleSheet(m_tokens);
}

void ThemeService::applyToApplication() const
{
    // Without widgets (a core application in tests) there is nothing to style.
    auto *application = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!application)
        return;
    QApplication::setFont(m_tokens.app.text.bodyMedium.font());
    QApplication::setPalette(m_palette);
    application->setStyleSheet(m_styleSheet);
}

namespace {
/// The fonts the window's text is set in: each text style, regular and semi-bold.
std::vector<QFont> textFonts(const AppTextTheme &text)
{
    std::vector<QFont> fonts;
    for (const TextStyle *style : {&text.titleLarge,
                                   &text.titleMedium,
                                   &text.titleSmall,
                                   &text.bodyMedium,
                                   &text.bodySmall,
                                   &text.labelLarge,
                                   &text.labelMedium,
                                   &text.labelSmall}) {
        // Each style adds two entries, its own weight and then semi-bold, so index 2 is
        // titleMedium as styled and index 3 its semi-bold form. The eight styles give indexes 0 to
        // 15, and warmTextGlyphs returns false from 16 on.
        QFont font = style->font();
        fonts.push_back(font);
        font.setWeight(QFont::DemiBold);
        fonts.push_back(font);
    }
    return fonts;
}
} // namespace

void ThemeService::warmTextFonts() const
{
    for (const QFont &font : textFonts(m_tokens.app.text))
        (void)QFontMetricsF(font).horizontalAdvance(QStringLiteral("0Aa"));
}

bool ThemeService::warmTextGlyphs(std::size_t font) const
{
    const std::vector<QFont> fonts = textFonts(m_tokens.app.text);
    if (font >= fonts.size())
        return false;
    static const QString printable = [] {
        QString letters;
        // Runs from 0x21 to 0x7e, 94 characters; the space is left out because it has no glyph to
        // draw.
        for (char16_t c = u' ' + 1; c < 0x7f; ++c)
            letters += QChar(c);
        return letters;
    }();
    // The window's backing store is of this format, and so the glyph cache it paints from.
    QImage canvas(8, 8, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&canvas);
    painter.setFont(fonts[font]);
    painter.drawText(QPointF(0, 4), printable);
    return true;
}

QColor ThemeService::getGreen() const
{
    // The kit:: prefix is required: inside the class the plain name finds this member, which takes
    // no argument.
    return kit::getGreen(brightness());
}

QColor ThemeService::getRed() const
{
    return kit::getRed(brightness());
}

QColor ThemeService::getIosGroupedBackgroundColor() const
{
    return kit::getIosGroupedBackgroundColor(brightness());
}

QColor ThemeService::adaptSeriesColor(const QColor &color) const
{
    return adaptSeriesColorToBrightness(color, brightness());
}

} // namespace tavrolo::kit
