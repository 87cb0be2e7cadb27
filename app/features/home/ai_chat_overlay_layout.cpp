/*
 * Computes where floating AI chats stand and how high they are, as pure arithmetic on window size,
 * anchor and frame. A position from calculateOverlayPosition can be passed to
 * copyWithAdditionsFrame, and aiChatOverlayCardBox turns a frame and the chat's height into the
 * card's rectangle.
 */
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
    // The free width needed on one side of the anchor: 400 + 20 = 420. In a window 1000 wide, an
    // anchor with 500 free on its right gets left = 1000 - 500 + 20 = 520.
    const double room = assumedOverlayWidth + overlayMargin;
    if (anchor.right >= room)
        position.left = windowWidth - anchor.right + overlayMargin;
    else if (anchor.left >= room)
        position.right = windowWidth - anchor.left + overlayMargin;
    else
        position.right = overlayMargin;
    double top = anchor.top;
    // In a window 600 high, an anchor at top 400 would end the chat at 750, past 580, so it moves
    // up to 600 - 350 - 20 = 230.
    if (top + assumedOverlayHeight > windowHeight - overlayMargin)
        top = windowHeight - assumedOverlayHeight - overlayMargin;
    // Applied last, so the upper margin wins in a low window: at height 300 the step above gives
    // -70, and the result is 20.
    position.top = std::max(top, overlayMargin);
    return position;
}

double chatChromeHeight(const AiChatOverlayFrame &frame)
{
    double height = 0;
    if (frame.showHeader)
        height += headerHeight;
    if (frame.showDivider)
        height += dividerHeight;
    // The gap counts once: header and divider give 48 + 1 + 8 = 57, a header alone 56, neither 0.
    if (frame.showHeader || frame.showDivider)
        height += headerGap;
    return height;
}

double chatMaxHeight(const AiChatOverlayFrame &frame)
{
    return std::max(frame.maxHeight - chatChromeHeight(frame), 0.0);
}

std::optional<QRect>
aiChatOverlayCardBox(const AiChatOverlayFrame &frame, QSize area, int chatHeight)
{
    if (area.width() < floatingAiChatMinWindowWidth)
        return std::nullopt;
    const double chat = std::min(chatHeight + frame.bottomPadding, chatMaxHeight(frame));
    // A set left wins over right. With right 20 and width 400, an area 1200 wide gives 1200 - 20 -
    // 400 = 780.
    const double left =
        frame.left ? *frame.left : area.width() - frame.right.value_or(overlayMargin) - frame.width;
    return QRectF(left, frame.top, frame.width, chatChromeHeight(frame) + std::max(chat, 0.0))
        .toRect();
}

AiChatOverlayFrame aiWidgetCreatorFrame()
{
    // Filled by position, so the order must follow the struct's fields: title, right, top, left,
    // width, maxHeight, the three flags, bottomPadding.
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
    // The right distance is set only when left is not, so the frame is tied to one side.
    if (!frame.left)
        frame.right = at && at->right ? *at->right : overlayMargin;
    frame.top = at && at->top ? *at->top : overlayMargin;
    frame.maxHeight = 360;
    return frame;
}

} // namespace tavrolo::home
