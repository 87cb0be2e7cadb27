#pragma once

#include "common/date_time.h"

#include <QString>

#include <optional>

class QMimeData;

namespace tavrolo::planning {

class PlannedTrainingSession;
class TrainingSessionTemplate;

/// What a planned session dragged between slots of the calendar carries: enough to move it
/// even when the planning state no longer holds it.
struct DraggedPlannedSession
{
    QString id;
    QString templateId;
    common::DateTime scheduledDate;
};

/// The drag payload of a workout template from the template list; the drop side looks the
/// template up by id in its planning state.
[[nodiscard]] QMimeData *templateDragData(const TrainingSessionTemplate &shown);
[[nodiscard]] std::optional<QString> draggedTemplateId(const QMimeData *data);

/// The drag payload of a planned session of the calendar.
[[nodiscard]] QMimeData *plannedSessionDragData(const DraggedPlannedSession &session);
[[nodiscard]] std::optional<DraggedPlannedSession> draggedPlannedSession(const QMimeData *data);

} // namespace tavrolo::planning
