#pragma once

#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

namespace tavrolo::home {

/// Floating AI chats appear from the desktop width on.
inline constexpr double floatingAiChatMinWindowWidth = 850.0;

/// A rectangle by its distances from the window's left, top, right and bottom edges.
struct AnchorDistances
{
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

struct OverlayPosition
{
    std::optional<double> right;
    std::optional<double> top;
    std::optional<double> left;

    bool operator==(const OverlayPosition &) const = default;
};

/// A 400 x 350 chat beside the anchor: right of it when there is room, else left of it, else
/// at the window's right edge; kept 20 px inside the window's top and bottom.
[[nodiscard]] OverlayPosition
calculateOverlayPosition(AnchorDistances anchor, double windowWidth, double windowHeight);

/// Where and how a floating AI chat is framed.
struct AiChatOverlayFrame
{
    QString title;
    std::optional<double> right;
    double top = 20;
    std::optional<double> left;
    double width = 400;
    double maxHeight = 500;
    bool showHeader = false;
    bool showDivider = false;
    bool accentBorder = false;
    double bottomPadding = 0;
};

/// The height left for the chat under the frame's header and divider, never below 0.
[[nodiscard]] double chatMaxHeight(const AiChatOverlayFrame &frame);

/// The height of the header, divider and gap above the chat.
[[nodiscard]] double chatChromeHeight(const AiChatOverlayFrame &frame);

/// The card of a floating chat in a window of `area`, as high as the chat (with its padding)
/// asks up to the frame's maximum; none on a window narrower than the floating chats' width.
[[nodiscard]] std::optional<QRect>
aiChatOverlayCardBox(const AiChatOverlayFrame &frame, QSize area, int chatHeight);

[[nodiscard]] AiChatOverlayFrame aiWidgetCreatorFrame();
[[nodiscard]] AiChatOverlayFrame copyWithAdditionsFrame(const std::optional<OverlayPosition> &at);

} // namespace tavrolo::home
