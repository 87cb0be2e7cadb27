#pragma once

#include "core/widget_spec/presentation_enums.h"
#include "features/training/session_routes/training_session_with_tags.h"

#include <QColor>
#include <QHash>
#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

namespace tavrolo::training_map {

/// Blue running, green cycling, purple swimming, orange walking, brown hiking, else grey;
/// compared in lower case.
QColor sportRouteColor(const QString &sportType);

/// A hue 137.508 degrees on from the previous session's, so neighbours never look alike.
QColor uniqueColorForIndex(std::size_t index);

/// One of ten hues by the group's position; the eleventh group takes the first hue again.
QColor clusterColorForIndex(std::size_t index);

/// The colour text of the session's first tag; grey when the session is unknown, has no tags,
/// or its text does not parse.
QColor tagColorForSession(const std::vector<session_routes::TrainingSessionWithTags> &sessions,
                          const QString &sessionId);

/// On a dark theme the lightness is lifted into 0.6..1.0 so tracks stand out from dark tiles.
QColor adjustForDarkMode(const QColor &color, bool darkTheme);

/// What a route's colour depends on besides the route.
struct RouteColorContext
{
    widget_spec::MapColoringMode coloringMode = widget_spec::MapColoringMode::SportType;
    bool darkTheme = false;
    /// The theme's colour for "training.route", when it defines one.
    std::optional<QColor> themeRouteColor{};
    /// Colours the owner fixes per session id; they win over the colouring mode.
    QHash<QString, QColor> sessionColors{};
    const std::vector<session_routes::TrainingSessionWithTags> *sessions = nullptr;
    /// The route group of every session id.
    QHash<QString, std::size_t> groupIndexBySessionId{};
};

/// The colour of the route of `sessionId`, the `routeIndex`-th in the map's route list.
QColor routeColor(const RouteColorContext &context,
                  const QString &sessionId,
                  const QString &sportType,
                  std::size_t routeIndex);

} // namespace tavrolo::training_map
