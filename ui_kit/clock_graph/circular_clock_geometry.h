#pragma once

#include "common/local_calendar.h"
#include "core/widget_spec/presentation_enums.h"
#include "ui_kit/clock_graph/clock_graph_data.h"

#include <QPainterPath>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

namespace tavrolo::clock_graph {

/// The dial of a canvas: its centre and the clock radius (0.8 of the half smaller side).
struct DialGeometry
{
    QPointF centre;
    double radius = 0.0;
};

[[nodiscard]] DialGeometry dialGeometry(QSizeF canvas);

/// Fractions of the radius the hour and the minute ticks reach inward.
[[nodiscard]] double hourTickFraction(double radius);
[[nodiscard]] double minuteTickFraction(double radius);

struct HourNumber
{
    QString text;
    QPointF centre;
};

/// The hour numbers: every hour on canvases whose smaller side exceeds 400, else every second.
[[nodiscard]] std::vector<HourNumber> hourNumbers(QSizeF canvas, widget_spec::ClockFormat format);

/// Whether a pointer hovers the dial: within 1.08 × the radius of the centre.
[[nodiscard]] bool isOnDial(QSizeF canvas, QPointF pointer);

/// 1.0 for an emphasised series (no emphasis, or this label's), 0.32 for the others.
[[nodiscard]] double seriesOpacity(const std::optional<QString> &highlightedLabel,
                                   const QString &label);

/// The band of a density curve along the rim: inward by 0.3 × the radius at density 1.
[[nodiscard]] QPainterPath densityBandPath(const DialGeometry &dial,
                                           const ClockGraphKDECurve &curve,
                                           widget_spec::ClockFormat format,
                                           common::LocalCalendar &calendar);

/// What the dial draws of its items: the density curves when there are any, else the clusters,
/// else the ranges and the points.
enum class DialLayer { Nothing, DensityCurves, Clusters, RangesAndPoints };

[[nodiscard]] DialLayer dialLayerOf(const std::vector<ClockGraphItem> &items);

/// The shaded outline of two or more clusters: the rim points, then the inner points reversed.
[[nodiscard]] QPainterPath clusterOutline(const DialGeometry &dial,
                                          const std::vector<ClockGraphCluster> &clusters,
                                          widget_spec::ClockFormat format,
                                          common::LocalCalendar &calendar);

/// The cluster's dot: inward from the rim by its intensity.
[[nodiscard]] QPointF clusterDot(const DialGeometry &dial,
                                 const ClockGraphCluster &cluster,
                                 widget_spec::ClockFormat format,
                                 common::LocalCalendar &calendar);

/// The straight contours of a path cut into dashes of `dash` with gaps of `gap`; the last dash
/// ends at the contour's end.
[[nodiscard]] QPainterPath dashedPath(const QPainterPath &path, double dash, double gap);

} // namespace tavrolo::clock_graph
