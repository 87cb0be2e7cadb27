/*
 * Builds the application's light and dark themes and pairs each with the matching kit theme. Both
 * builders keep the same order, and it matters. The seed fills the colour scheme first, literal
 * colours then replace chosen roles, and the component themes are made last because they read the
 * finished scheme. Whatever a theme sets after applyCommonTokens() replaces the shared value.
 */
#include "ui_kit/kit/internal/color_ops.h"
#include "ui_kit/kit/internal/seeded_tones.h"
#include "ui_kit/kit/theme_tokens.h"

namespace tavrolo::kit {

using internal::argb;
using internal::withOpacity;

namespace {

// Black and white at the alphas the theme tables name.
QColor blackAt(int alpha)
{
    // Alpha runs from 0 to 255: 0x8A is about 54 percent, 0xDD about 87 and, for the white below,
    // 0xB3 about 70.
    return QColor(0, 0, 0, alpha);
}

QColor whiteAt(int alpha)
{
    return QColor(255, 255, 255, alpha);
}

// An empty line height leaves it unset. Letter spacing is always 0 here, so a style that needs
// some has to set it afterwards.
TextStyle appTextStyle(double size, int weight, std::optional<double> lineHeight, QColor color)
{
    return TextStyle{size, weight, lineHeight, 0.0, color};
}

// The large title and the large label take the strong colour; the other styles take the soft one.
AppTextTheme textTheme(QColor strong, QColor soft)
{
    AppTextTheme text;
    text.titleLarge = appTextStyle(19, 500, 1.3, strong);
    text.titleMedium = appTextStyle(15, 500, 1.4, soft);
    text.titleSmall = appTextStyle(13, 500, 1.4, soft);
    text.bodyMedium = appTextStyle(13, 400, 1.5, soft);
    text.bodySmall = appTextStyle(11, 400, 1.6, soft);
    text.labelLarge = appTextStyle(12, 500, std::nullopt, strong);
    text.labelMedium = appTextStyle(12, 400, std::nullopt, soft);
    text.labelSmall = appTextStyle(9, 400, std::nullopt, soft);
    // Has to come after the assignment above, which writes a spacing of 0.
    text.labelSmall.letterSpacing = 0.5;
    return text;
}

// The foreground goes in twice, as the button's own colour and as its label's, so the two cannot
// drift apart.
AppButtonTheme appButton(QColor foreground, QColor background, QColor border, double borderWidth)
{
    return AppButtonTheme{foreground,
                          background,
                          border,
                          borderWidth,
                          2.0,
                          appTextStyle(12, 500, std::nullopt, foreground)};
}

// What both application themes share: the buttons, icons, inputs and tooltips take their
// colours from the foreground (black in light, white in dark).
void applyCommonTokens(AppTheme &theme, QColor foreground)
{
    const QColor none = Qt::transparent;
    theme.iconColor = foreground;
    theme.textButton = appButton(foreground, none, none, 0.0);
    // Read from the scheme at this moment, so the surface roles must be final before this function
    // is called.
    theme.elevatedButton = appButton(foreground, theme.scheme.surfaceContainerLow, none, 0.0);
    theme.outlinedButton = appButton(foreground, none, foreground, 1.0);
    // This label colour and the two below suit a light background; the dark theme replaces all
    // three after the call.
    theme.input.label = appTextStyle(12, 400, std::nullopt, blackAt(0x8A));
    theme.input.helper = appTextStyle(11, 400, std::nullopt, argb(0xFF616161));
    theme.input.hint = appTextStyle(13, 400, std::nullopt, argb(0xFF757575));
    theme.input.border = argb(0xFF000000);
    // Taken from the scheme, not from the foreground argument. The light theme sets onSurface
    // itself, while the dark one keeps what the seeding left there.
    theme.focusColor = withOpacity(theme.scheme.onSurface, 0.12);
}

} // namespace

AppTheme tavroloThemeLight()
{
    AppTheme theme;
    // A reference, not a copy: each write lands in theme.scheme, where applyCommonTokens() later
    // reads it.
    AppColorScheme &s = theme.scheme;
    s.brightness = Brightness::Light;
    s.seed = argb(0xFF4A69A6);
    // Takes nothing but the scheme, so brightness and seed are set before it. The assignments
    // below must stay after it, or the seeded colours could overwrite them.
    internal::fillSeededRoles(s);
    s.primary = argb(0xFF000000);
    s.onPrimary = argb(0xFFFFFFFF);
    s.secondary = argb(0xFF18181B);
    s.onSecondary = argb(0xFFFFFFFF);
    s.secondaryContainer = argb(0xFFD1D9E6);
    s.onSecondaryContainer = argb(0xFF111827);
    s.tertiary = argb(0xFFC7D4F0);
    s.error = argb(0xFFC62828);
    s.onError = argb(0xFFFFFFFF);
    s.surface = argb(0xFFFFFFFF);
    s.onSurface = argb(0xFF000000);
    s.onSurfaceVariant = argb(0xFF52525B);

    theme.pageBackground = argb(0xFFFFFFFF);
    theme.hoverColor = withOpacity(argb(0xFF000000), 0.10);
    theme.textCursor = blackAt(0x8A);
    theme.textSelection = withOpacity(argb(0xFF000000), 0.20);
    theme.selectionHandles = blackAt(0x8A);
    // Strong text is solid black and soft text is black at about 87 percent.
    theme.text = textTheme(argb(0xFF000000), blackAt(0xDD));
    theme.appBarBackground = argb(0xFFFFFFFF);
    theme.appBarForeground = argb(0xFF000000);
    // The light theme does not set surfaceContainerLow itself, so the card follows the seed;
    // changing the seed can change the card. The dark theme gives its card a literal colour
    // instead.
    theme.card = AppSurfaceTheme{s.surfaceContainerLow, 4.0, 0.0, 2.0, Qt::transparent};
    theme.dialog = AppSurfaceTheme{s.surface, 4.0, 0.5, 0.0, Qt::transparent};
    theme.popupMenu = AppSurfaceTheme{s.surfaceContainer, 4.0, 0.5, 2.0, argb(0xFFD4D4D8)};
    applyCommonTokens(theme, argb(0xFF000000));
    // The shared tokens leave out the filled button, so each theme sets its own.
    theme.filledButton = appButton(argb(0xFFFFFFFF), blackAt(0xDD), Qt::transparent, 0.0);
    theme.tooltip = AppTooltipTheme{
        argb(0xFFEEEEEE), 4.0, 6.0, 4.0, appTextStyle(11, 400, std::nullopt, blackAt(0xDD))};
    return theme;
}

AppTheme tavroloThemeDark()
{
    AppTheme theme;
    AppColorScheme &s = theme.scheme;
    s.brightness = Brightness::Dark;
    s.seed = argb(0xFFF5F5F5);
    internal::fillSeededRoles(s);
    s.primary = argb(0xFFFFFFFF);
    s.onPrimary = argb(0xFF0B0F19);
    // The dark theme fixes the primary container pair by hand, whereas the light one leaves it to
    // the seed.
    s.primaryContainer = argb(0xFF2A2A2A);
    s.onPrimaryContainer = argb(0xFFFFFFFF);
    s.secondary = argb(0xFF27272A);
    s.onSecondary = argb(0xFFFAFAFA);
    s.secondaryContainer = argb(0xFF27272A);
    s.onSecondaryContainer = argb(0xFFFAFAFA);
    s.tertiary = argb(0xFFF5F5F5);
    s.error = argb(0xFFF87171);
    s.onError = argb(0xFF0B0F19);
    s.surface = argb(0xFF09090B);
    s.onSurfaceVariant = argb(0xFFA1A1AA);
    // Replaced on the built scheme, after the seed and the roles above.
    s.surfaceContainerLowest = argb(0xFF09090B);
    // The elevated button picks up this colour through applyCommonTokens(), so a change here shows
    // on the button too.
    s.surfaceContainerLow = argb(0xFF111113);
    s.surfaceContainer = argb(0xFF18181B);
    s.surfaceContainerHigh = argb(0xFF222226);
    s.surfaceContainerHighest = argb(0xFF2C2C30);

    theme.pageBackground = argb(0xFF09090B);
    theme.hoverColor = withOpacity(argb(0xFF9E9E9E), 0.40);
    theme.textCursor = whiteAt(0xB3);
    theme.textSelection = withOpacity(argb(0xFF3B4D6B), 0.60);
    theme.selectionHandles = argb(0xFF3B4D6B);
    // Strong and soft are the same white, so in the dark theme the text styles differ in size,
    // weight and spacing but not in colour.
    theme.text = textTheme(argb(0xFFFFFFFF), argb(0xFFFFFFFF));
    theme.appBarBackground = argb(0xFF09090B);
    theme.appBarForeground = argb(0xFFFFFFFF);
    theme.card = AppSurfaceTheme{argb(0xFF191919), 4.0, 0.0, 2.0, Qt::transparent};
    theme.dialog = AppSurfaceTheme{s.surface, 4.0, 0.5, 0.0, argb(0xFF000000)};
    theme.popupMenu = AppSurfaceTheme{argb(0xFF09090B), 4.0, 0.5, 2.0, whiteAt(0xB3)};
    applyCommonTokens(theme, argb(0xFFFFFFFF));
    // Filled buttons keep the default fill, the scheme's primary (white).
    theme.filledButton = appButton(argb(0xFF000000), s.primary, Qt::transparent, 0.0);
    // These three replace the input colours that applyCommonTokens() has just written; moved above
    // that call, they would be lost.
    theme.input.label = appTextStyle(12, 400, std::nullopt, whiteAt(0xB3));
    theme.input.helper = appTextStyle(11, 400, std::nullopt, whiteAt(0xB3));
    theme.input.hint = appTextStyle(13, 400, std::nullopt, argb(0xFFBDBDBD));
    theme.tooltip = AppTooltipTheme{
        argb(0xFF424242), 4.0, 6.0, 4.0, appTextStyle(11, 400, std::nullopt, argb(0xFFFFFFFF))};
    return theme;
}

// Both themes are built anew on each call, with nothing cached. Any brightness other than Dark
// gives the light pair.
ThemeTokens ThemeTokens::forBrightness(Brightness brightness)
{
    if (brightness == Brightness::Dark)
        return ThemeTokens{tavroloThemeDark(), kitThemeDark()};
    return ThemeTokens{tavroloThemeLight(), kitThemeLight()};
}

} // namespace tavrolo::kit
