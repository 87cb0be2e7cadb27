#pragma once

#include "features/training/session_routes/tag_model.h"
#include "ui_kit/maps/session_route.h"

#include <QVariantMap>

#include <functional>
#include <vector>

class QWidget;

namespace tavrolo::training_map {

/// The selected session's card: sport, date, distance, tag chips and, when `onOpen` is given,
/// an "Open session" row; the whole card then opens the session on a tap.
[[nodiscard]] QWidget *makeSelectedSessionCard(const maps::SessionRoute &route,
                                               const std::vector<session_routes::TagModel> &tags,
                                               std::function<void()> onOpen);

/// The hovered route's card: sport, date, distance, the similar-session count from `info`
/// and the kit's squared tag chips.
[[nodiscard]] QWidget *makeRouteHoverCard(const maps::SessionRoute &route,
                                          const std::vector<session_routes::TagModel> &tags,
                                          const QVariantMap &info);

} // namespace tavrolo::training_map
