#include "features/home/ai_chat_overlay_layout.h"

#include <algorithm>

namespace tavrolo::home {

namespace {

constexpr double overlayMargin = 20;
constexpr double assumedOverlayWidth = 400;
constexpr double assumedOverlayHeight = 350;
constexpr double headerHeight = 48;
constexpr double dividerHeight = 1;
constexpr double headerGap = 8;

} // namespace

OverlayPosition
calculateOverlayPosition(AnchorDistances anchor, double windowWidth, double windowHeight)
{
    OverlayPosition position;
    const double room = assumedOverlayWidth + overlayMargin;
    if (anchor.right >= room)
        position.left = windowWidth - anchor.right + overlayMargin;
    else if (anchor.left >= room)
        position.right = windowWidth - anchor.left + overlayMargin;
    else
        position.right = overlayMargin;
    double top = anchor.top;
    if (top + assumedOverlayHeight > windowHeight - overlayMargin)
        top = windowHeight - assumedOverlayHeight - overlayMargin;
    position.top = std::max(top, overlayMargin);
    return position;
}

double chatMaxHeight(const AiChatOverlayFrame &frame)
{
    double height = frame.maxHeight;
    if (frame.showHeader)
        height -= headerHeight;
    if (frame.showDivider)
        height -= dividerHeight;
    if (frame.showHeader || frame.showDivider)
        height -= headerGap;
    return std::max(height, 0.0);
}

AiChatOverlayFrame aiWidgetCreatorFrame()
{
    return {QStringLiteral("Create Widget with AI"),
            20,
            20,
            std::nullopt,
            400,
            500,
            true,
            true,
            true,
            12};
}

AiChatOverlayFrame copyWithAdditionsFrame(const std::optional<OverlayPosition> &at)
{
    AiChatOverlayFrame frame;
    frame.title = QStringLiteral("Copy and describe changes");
    frame.left = at ? at->left : std::nullopt;
    if (!frame.left)
        frame.right = at && at->right ? *at->right : overlayMargin;
    frame.top = at && at->top ? *at->top : overlayMargin;
    frame.maxHeight = 360;
    return frame;
}

} // namespace tavrolo::home
