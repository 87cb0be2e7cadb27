#pragma once

#include "core/widget_spec/argb_color.h"
#include "features/planning/planned_training_session.h"
#include "features/planning/state/load_projection_service.h"
#include "features/planning/training_session_template.h"
#include "screens/training/charts/training_load_chart_model.h"

#include <QRectF>
#include <QString>

#include <vector>

// What the planning load projection card shows, worked out from a projection. Pure.
namespace tavrolo::planning_ui {

/// Rounded to a whole number, halves away from zero ("-0" stays "-0" only when signed).
[[nodiscard]] QString formatWholeLoad(double value);
/// "+" before the whole number when the value is 0 or more: 15 → "+15", -0.4 → "-0".
[[nodiscard]] QString formatSignedLoad(double value);

struct ProjectionTile
{
    QString label;
    QString value;
    widget_spec::ArgbColor color{};

    bool operator==(const ProjectionTile &) const = default;
};

/// Fitness, fatigue, the form 30 days ahead in its category's colour and the planned total.
[[nodiscard]] std::vector<ProjectionTile>
projectionTiles(const planning::PlanningLoadProjection &projection, widget_spec::ArgbColor primary);
/// The "+30d Form" tile of a form value.
[[nodiscard]] ProjectionTile formTile(double tsb);

/// One point per day from two weeks before today to the last projected day (45 in all).
[[nodiscard]] std::vector<training_charts::TrainingLoadChartPoint>
projectionChartPoints(const planning::PlanningLoadProjection &projection);

/// Where the tiles stand for a width: in one line from 620 wide unless compact, else two per
/// line.
[[nodiscard]] std::vector<QRectF>
projectionTileRects(double width, double tileHeight, bool compact, std::size_t count = 4);

/// What the projection is made from: each template's id, planned TSS, step count and a hash of
/// its steps, then each planned session's id, template, date and status. A new key makes a new
/// projection.
[[nodiscard]] QString
projectionInputKey(const std::vector<planning::TrainingSessionTemplate> &templates,
                   const std::vector<planning::PlannedTrainingSession> &plannedSessions);

} // namespace tavrolo::planning_ui
