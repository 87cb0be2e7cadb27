#pragma once

#include "core/widget_spec/session_map_presentation.h"
#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "features/training/session_routes/training_session_with_route.h"
#include "features/training/session_routes/training_session_with_tags.h"

#include <QString>

#include <vector>

namespace tavrolo::training_map {

/// The colouring and grouping options of a session-map card.
using TrainingSessionMapConfiguration = widget_spec::SessionMapPresentation;

/// The card's session-map presentation, else the defaults (sport colours, DBSCAN over 100 m and
/// 2 sessions, route similarity, 3-pixel routes, no limit).
TrainingSessionMapConfiguration
mapConfigurationFromSpec(const widget_spec::TavroloWidgetSpecV2 &spec);

/// What the card shows when its sessions could not be read.
inline const QString sessionMapLoadFailedMessage =
    QStringLiteral("Failed to load map data. Please try again.");

/// One lap per track, its points spread evenly over the session's time.
std::vector<training::Lap> lapsFromRoutePoints(const session_routes::TrainingSessionWithRoute &row);

/// A session holding only what the maps read: ids, times, distance, duration and the tracks.
session_routes::TrainingSessionWithTags
sessionForMap(const session_routes::TrainingSessionWithRoute &row);

} // namespace tavrolo::training_map
