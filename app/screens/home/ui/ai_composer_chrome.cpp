/*
 * Derives the docked input's colours from the theme, and the dashboard and panel rectangles from
 * the composer's position and slide.
 */
#include "screens/home/ui/ai_composer_chrome.h"

#include "ui_kit/kit/theme_accessors.h"

#include <cmath>

namespace tavrolo::home {

QColor dockedComposerInputBorderColor(kit::Brightness brightness)
{
    QColor color = kit::getTavroloAiRed(brightness);
    color.setAlphaF(0.65f);
    return color;
}

QColor dockedComposerInputSurfaceColor(const kit::ThemeTokens &tokens)
{
    const double whiteShare = tokens.brightness() == kit::Brightness::Light ? 0.32 : 0.02;
    const QColor surface = tokens.app.scheme.surface;
    // Mixes one channel with white: at a share of 0.32 a channel of 100 becomes 81.6 + 68, rounded
    // to 150.
    const auto blend = [&](int channel) {
        return static_cast<int>(std::lround(255 * whiteShare + channel * (1 - whiteShare)));
    };
    return QColor(blend(surface.red()), blend(surface.green()), blend(surface.blue()));
}

ComposerLayoutGeometry composerLayoutGeometry(QSize size, AiComposerPosition position, double t)
{
    const bool visible = position != AiComposerPosition::Bottom;
    const int split = position == AiComposerPosition::SideSplit ? aiSidePanelWidth : 0;
    // Slides the panel only: t = 0.25 moves it 285 pixels right, while the split dashboard gives
    // up the full 380 at once.
    const int shift = static_cast<int>(std::lround((1 - t) * aiSidePanelWidth));
    return {QRect(0, 0, std::max(0, size.width() - split), size.height()),
            QRect(size.width() - aiSidePanelWidth + shift, 0, aiSidePanelWidth, size.height()),
            visible || t > 0,
            position == AiComposerPosition::SideOverlay};
}

} // namespace tavrolo::home
