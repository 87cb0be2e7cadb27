#pragma once

#include <QRect>
#include <QSize>

#include <functional>
#include <vector>

namespace tavrolo::notifications {

inline constexpr int stackMargin = 16;
inline constexpr int cardSpacing = 8;
inline constexpr int cardMaxWidth = 400;

/// The width a card takes in an area of the width: its preferred width, at most 400 and at most
/// the area less its margins.
[[nodiscard]] int cardWidthIn(int areaWidth, int preferredWidth);

/// Where the cards stand in the area, in list order: a column 16 from the right and the bottom
/// edge, cards aligned to its right edge, each 8 below the one above, the last lowest.
/// `heightForWidth` answers a card's height at a width; `preferredWidths` gives one per card.
[[nodiscard]] std::vector<QRect>
layoutNotificationStack(const QRect &area,
                        const std::vector<int> &preferredWidths,
                        const std::function<int(std::size_t card, int width)> &heightForWidth);

} // namespace tavrolo::notifications
