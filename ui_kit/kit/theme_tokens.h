#pragma once

#include "ui_kit/kit/brightness.h"
#include "ui_kit/kit/text_style.h"

#include <QColor>

namespace tavrolo::kit {

/// The colour roles of an application theme. Roles the tables leave open are tone steps of the
/// theme's seed colour.
struct AppColorScheme
{
    Brightness brightness = Brightness::Light;
    QColor seed;
    QColor primary, onPrimary, primaryContainer, onPrimaryContainer, inversePrimary;
    QColor secondary, onSecondary, secondaryContainer, onSecondaryContainer;
    QColor tertiary, onTertiary, tertiaryContainer, onTertiaryContainer;
    QColor error, onError, errorContainer, onErrorContainer;
    QColor surface, onSurface, surfaceVariant, onSurfaceVariant, surfaceDim, surfaceBright;
    QColor surfaceContainerLowest, surfaceContainerLow, surfaceContainer, surfaceContainerHigh,
        surfaceContainerHighest;
    QColor inverseSurface, onInverseSurface, outline, outlineVariant, shadow, scrim, surfaceTint;
};

struct AppTextTheme
{
    TextStyle titleLarge, titleMedium, titleSmall, bodyMedium, bodySmall, labelLarge, labelMedium,
        labelSmall;
};

/// A button family of the application theme: colours, corner radius (bevelled corners), label.
struct AppButtonTheme
{
    QColor foreground;
    QColor background; ///< transparent when the button has no fill
    QColor border;     ///< transparent when it has no border
    double borderWidth = 0.0;
    double radius = 2.0;
    TextStyle label;
};

struct AppInputTheme
{
    double paddingHorizontal = 8.0, paddingVertical = 2.0;
    double radius = 2.0, borderWidth = 1.0;
    QColor border;
    TextStyle label, helper, hint;
};

struct AppTooltipTheme
{
    QColor background;
    double radius = 4.0, paddingHorizontal = 6.0, paddingVertical = 4.0;
    TextStyle text;
};

struct AppSurfaceTheme
{
    QColor background;
    double radius = 4.0, borderWidth = 0.0, elevation = 0.0;
    QColor border;
};

/// An application theme: the tokens of the toolkit-style widgets of every screen.
struct AppTheme
{
    AppColorScheme scheme;
    QColor pageBackground, hoverColor, focusColor, textCursor, textSelection, selectionHandles;
    AppTextTheme text;
    QColor appBarBackground, appBarForeground;
    AppSurfaceTheme card, dialog, popupMenu;
    QColor iconColor;
    double iconSize = 16.0, iconButtonSize = 18.0;
    AppButtonTheme textButton, filledButton, elevatedButton, outlinedButton;
    AppInputTheme input;
    AppTooltipTheme tooltip;
};

/// The colour roles of the component kit.
struct KitColors
{
    QColor background, foreground, card, cardForeground, popover, popoverForeground;
    QColor primary, primaryForeground, secondary, secondaryForeground, muted, mutedForeground;
    QColor accent, accentForeground, destructive, destructiveForeground;
    QColor border, input, ring, selection;
};

/// A kit theme: colours and the settings of its selects and outline buttons.
struct KitTheme
{
    Brightness brightness = Brightness::Light;
    KitColors colors;
    double radius = 8.0;
    double selectPaddingHorizontal = 12.0, selectPaddingVertical = 6.0, selectRadius = 8.0;
    TextStyle selectPlaceholder;
    double optionPaddingHorizontal = 8.0, optionPaddingVertical = 5.0;
    TextStyle option;
    int selectedOptionWeight = 500;
    double outlineButtonBorderWidth = 0.5, outlineButtonRadius = 8.0;
    QColor outlineButtonBorder;
};

/// Everything painted or styled under one brightness: the application and the kit theme.
struct ThemeTokens
{
    AppTheme app;
    KitTheme kit;

    [[nodiscard]] Brightness brightness() const { return app.scheme.brightness; }

    [[nodiscard]] static ThemeTokens forBrightness(Brightness brightness);
};

/// Each call builds a new theme.
[[nodiscard]] AppTheme tavroloThemeLight();
[[nodiscard]] AppTheme tavroloThemeDark();
[[nodiscard]] KitTheme kitThemeLight();
[[nodiscard]] KitTheme kitThemeDark();

} // namespace tavrolo::kit
