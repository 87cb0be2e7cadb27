/*
 * Computes the cards' rectangles by arithmetic alone, from the bottom edge upwards, in the
 * coordinates of the given area; widget heights come in through the callback.
 */
#include "notifications/notification_stack_layout.h"

#include <algorithm>

namespace tavrolo::notifications {

int cardWidthIn(int areaWidth, int preferredWidth)
{
    // An area 300 wide leaves 268, so a card that prefers 500 gets 268. An area of 20 would give
    // -12, which becomes 0.
    return std::max(0, std::min({preferredWidth, cardMaxWidth, areaWidth - 2 * stackMargin}));
}

std::vector<QRect>
layoutNotificationStack(const QRect &area,
                        const std::vector<int> &preferredWidths,
                        const std::function<int(std::size_t card, int width)> &heightForWidth)
{
    std::vector<QRect> rects(preferredWidths.size());
    const int right = area.x() + area.width() - stackMargin;
    int bottom = area.y() + area.height() - stackMargin;
    // From the newest, the lowest, upwards.
    for (std::size_t i = preferredWidths.size(); i-- > 0;) {
        const int width = cardWidthIn(area.width(), preferredWidths[i]);
        const int height = heightForWidth(i, width);
        rects[i] = QRect(right - width, bottom - height, width, height);
        // With the bottom at 684 and a card 80 high, the next older card ends at 596.
        bottom -= height + cardSpacing;
    }
    return rects;
}

} // namespace tavrolo::notifications
