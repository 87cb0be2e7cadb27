#pragma once

#include "ui_kit/kit/theme_tokens.h"

#include <QObject>
#include <QPalette>
#include <QString>

#include <memory>

namespace tavrolo::kit {

/// The theme in effect, kept in the service registry. The shell hands it the dark-mode switch at
/// start and on every change; on a change it builds the palette and the style sheet once,
/// applies both to the application and tells the painted widgets through themeChanged.
class ThemeService final : public QObject
{
    Q_OBJECT

public:
    explicit ThemeService(bool darkMode = true, QObject *parent = nullptr);

    /// The service in the registry, or null when none is registered.
    [[nodiscard]] static std::shared_ptr<ThemeService> registered();

    /// The tokens in effect: the registered service's, else the light theme's.
    [[nodiscard]] static const ThemeTokens &current();

    void setDarkMode(bool darkMode);

    [[nodiscard]] bool isDarkMode() const { return brightness() == Brightness::Dark; }

    [[nodiscard]] Brightness brightness() const { return m_tokens.brightness(); }

    [[nodiscard]] const ThemeTokens &tokens() const { return m_tokens; }

    [[nodiscard]] const QPalette &palette() const { return m_palette; }

    [[nodiscard]] const QString &styleSheet() const { return m_styleSheet; }

    /// Opens the fonts of the theme's text styles on the calling thread: the first use of a
    /// font (its match and its face) then costs nothing in a frame.
    void warmTextFonts() const;

    /// Draws the printable Latin letters of the index-th of those fonts once, off screen: the
    /// first frame then takes their glyphs from the cache instead of rasterising each one. One
    /// font at a time, a millisecond or two each; false once the index is past the last font.
    bool warmTextGlyphs(std::size_t font) const;

    [[nodiscard]] QColor getGreen() const;
    [[nodiscard]] QColor getRed() const;
    [[nodiscard]] QColor getIosGroupedBackgroundColor() const;
    [[nodiscard]] QColor adaptSeriesColor(const QColor &color) const;

signals:
    void themeChanged();

private:
    void rebuild(Brightness brightness);
    void applyToApplication() const;

    ThemeTokens m_tokens;
    QPalette m_palette;
    QString m_styleSheet;
};

} // namespace tavrolo::kit
