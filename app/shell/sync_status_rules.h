#pragma once

#include "features/integrations/integration_services.h"

#include <QPointF>
#include <QRectF>

#include <vector>

namespace tavrolo::shell {

/// The hover card of a sync indicator: 400 wide at most, at least 8 from the window's sides.
inline constexpr double syncCardMaxWidth = 400.0;
inline constexpr double syncCardMinWidth = 250.0;

/// The card's top-left corner for the indicator's rectangle in a window `windowWidth` wide:
/// left-aligned with the indicator unless it would pass the window's right side, then
/// right-aligned with it; 4 below it.
[[nodiscard]] QPointF syncCardTopLeft(const QRectF &indicator, double windowWidth);

/// The entries the card lists: every one but a failed data type with no record done.
[[nodiscard]] std::vector<integrations::SyncDataTypeProgress>
shownProgressEntries(const std::vector<integrations::SyncDataTypeProgress> &entries);

} // namespace tavrolo::shell
