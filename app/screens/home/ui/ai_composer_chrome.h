#pragma once

#include "features/home/ai_composer_notifier.h"
#include "ui_kit/kit/theme_tokens.h"

#include <QColor>
#include <QRect>
#include <QSize>

namespace tavrolo::home {

inline constexpr int aiSidePanelWidth = 380;

/// The AI accent at 65 % opacity.
[[nodiscard]] QColor dockedComposerInputBorderColor(kit::Brightness brightness);
/// White at 32 % (light) or 2 % (dark) over the theme's surface.
[[nodiscard]] QColor dockedComposerInputSurfaceColor(const kit::ThemeTokens &tokens);

/// Where the composer layout puts its layers; t is the panel's slide (0 out, 1 in).
struct ComposerLayoutGeometry
{
    QRect dashboard;
    QRect panel;
    /// The panel is drawn at all (visible, or still sliding out).
    bool panelShown = false;
    /// The barrier takes taps (overlay only).
    bool barrierActive = false;

    bool operator==(const ComposerLayoutGeometry &) const = default;
};

[[nodiscard]] ComposerLayoutGeometry
composerLayoutGeometry(QSize size, AiComposerPosition position, double t);

} // namespace tavrolo::home
