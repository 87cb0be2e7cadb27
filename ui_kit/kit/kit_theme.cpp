#include "ui_kit/kit/internal/color_ops.h"
#include "ui_kit/kit/theme_tokens.h"

namespace tavrolo::kit {

namespace {

struct KitPalette
{
    QRgb background, foreground, primary, primaryForeground, secondary, mutedForeground, border,
        ring, selection, outlineButtonBorder;
};

// The kit's roles repeat a few values: the card and popover are the background, the muted and
// accent fills are the secondary fill.
KitTheme kitTheme(Brightness brightness, const KitPalette &p)
{
    using internal::argb;
    KitTheme theme;
    theme.brightness = brightness;
    KitColors &c = theme.colors;
    c.background = c.card = c.popover = argb(p.background);
    c.foreground = c.cardForeground = c.popoverForeground = argb(p.foreground);
    c.primary = argb(p.primary);
    c.primaryForeground = argb(p.primaryForeground);
    c.secondary = c.muted = c.accent = argb(p.secondary);
    // Text on the secondary and accent fills is the primary colour in both kit themes.
    c.secondaryForeground = c.accentForeground = argb(p.primary);
    c.mutedForeground = argb(p.mutedForeground);
    c.destructive = argb(0xFFEF4444);
    c.destructiveForeground = argb(0xFFFAFAFA);
    c.border = c.input = argb(p.border);
    c.ring = argb(p.ring);
    c.selection = argb(p.selection);
    const double textLineHeight = 18.0 / 13.0;
    theme.selectPlaceholder = TextStyle{12, 400, textLineHeight, 0.0, c.foreground};
    theme.option = TextStyle{12, 400, textLineHeight, 0.0, c.foreground};
    theme.outlineButtonBorder = argb(p.outlineButtonBorder);
    return theme;
}

} // namespace

KitTheme kitThemeLight()
{
    return kitTheme(Brightness::Light,
                    KitPalette{0xFFFFFFFF,
                               0xFF09090B,
                               0xFF18181B,
                               0xFFFAFAFA,
                               0xFFF4F4F5,
                               0xFF71717A,
                               0xFFE4E4E7,
                               0xFF18181B,
                               0xFFB4D7FF,
                               0xFF000000});
}

KitTheme kitThemeDark()
{
    return kitTheme(Brightness::Dark,
                    KitPalette{0xFF09090B,
                               0xFFFAFAFA,
                               0xFFFAFAFA,
                               0xFF18181B,
                               0xFF27272A,
                               0xFFA1A1AA,
                               0xFF27272A,
                               0xFFD4D4D8,
                               0xFF355172,
                               0xFFFFFFFF});
}

} // namespace tavrolo::kit
