#pragma once

#include "core/widget_spec/model_read_error.h"
#include "core/widget_spec/presentation_enums.h"
#include "core/widget_spec/widget_view.h"

#include <QString>

#include <cstddef>
#include <optional>

namespace tavrolo::widget_spec {

/// Routes of training sessions on a map, optionally clustered.
struct SessionMapPresentation
{
    static constexpr WidgetView view = WidgetView::SessionMap;

    /// Older documents say "useTagsColors": true for tag colours.
    MapColoringMode coloringMode = MapColoringMode::SportType;
    /// Clusters sessions by DBSCAN.
    bool useDBScan = true;
    /// DBSCAN neighbourhood radius.
    double dbscanEpsilonInMeters = 100.0;
    /// Least members of a cluster.
    int dbscanMinPoints = 2;
    /// Clustering compares routes by similarity.
    bool useRouteSimilarity = true;
    double routeStrokeWidth = 3.0;
    /// The most sessions shown.
    std::optional<int> maxItems{};

    /// Fails with a type error naming the key of a value of another JSON type.
    [[nodiscard]] static ReadResult<SessionMapPresentation> fromMap(const Json &map);
    /// "view" first, then the keys in their order; optional ones only when set.
    [[nodiscard]] Json toMap() const;
    /// "TrainingSessionMapConfiguration(coloringMode: MapColoringMode.sportType, ...)" with the
    /// seven values in their order.
    [[nodiscard]] QString toText() const;

    bool operator==(const SessionMapPresentation &) const = default;
};

/// The mode whose name equals name exactly; sportType for anything else.
[[nodiscard]] MapColoringMode mapColoringModeFromName(const QString &name);

std::size_t qHash(const SessionMapPresentation &presentation, std::size_t seed = 0);

} // namespace tavrolo::widget_spec
