#pragma once

#include "common/date_time.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <array>
#include <optional>
#include <vector>

// What the linked-session lookup and the calendars need of the planning store; the planning
// subsystem registers the implementations.
namespace tavrolo::training_notifiers {

enum class PlannedSessionStatus { Scheduled, Completed, Skipped, Rescheduled };

enum class WorkoutType { Swim, Bike, Run, XTrain, Mtb, Strength, XcSki, Rowing, Walk, Other };

/// "scheduled", "completed", "skipped", "rescheduled".
[[nodiscard]] inline QString plannedSessionStatusName(PlannedSessionStatus status)
{
    static constexpr std::array<const char *, 4> names = {
        "scheduled", "completed", "skipped", "rescheduled"};
    return QString::fromLatin1(names[static_cast<std::size_t>(status)]);
}

/// "swim", "bike", "run", "xTrain", … "other".
[[nodiscard]] inline QString workoutTypeName(WorkoutType type)
{
    static constexpr std::array<const char *, 10> names = {
        "swim", "bike", "run", "xTrain", "mtb", "strength", "xcSki", "rowing", "walk", "other"};
    return QString::fromLatin1(names[static_cast<std::size_t>(type)]);
}

struct PlannedTrainingSession
{
    QString id;
    std::optional<QString> templateId;
    /// Local time.
    common::DateTime scheduledDate{};
    PlannedSessionStatus status = PlannedSessionStatus::Scheduled;
};

struct TrainingSessionTemplate
{
    QString id;
    QString title{};
    WorkoutType workoutType = WorkoutType::Other;
    /// Hours.
    std::optional<double> totalTimePlanned{};
    std::optional<double> distancePlanned{};
    std::optional<double> tssPlanned{};
    /// The top-level steps of the template's structure.
    int structureStepCount = 0;

    bool operator==(const TrainingSessionTemplate &) const = default;
};

enum class SessionLinkType { Automatic, Manual };

/// A completed training session tied to the planned session it carried out.
struct SessionLink
{
    QString id;
    QString plannedSessionId;
    QString trainingSessionId;
    SessionLinkType linkType = SessionLinkType::Manual;
    common::DateTime createdDate{};
    std::optional<QString> notes{};

    bool operator==(const SessionLink &) const = default;
};

class AbstractSessionLinkRepository
{
public:
    virtual ~AbstractSessionLinkRepository() = default;
    /// The id of the planned session linked to the training session, or none (also on its
    /// own errors).
    virtual QCoro::Task<std::optional<QString>>
    getLinkedPlannedSession(QString trainingSessionId) = 0;
    /// Every link of the training session, in no set order; empty on its own errors.
    virtual QCoro::Task<std::vector<SessionLink>>
    getLinksForTrainingSession(QString trainingSessionId) = 0;
    /// True when a link with that id was deleted; false when none was or the delete failed.
    virtual QCoro::Task<bool> deleteSessionLink(QString id) = 0;
};

class AbstractPlannedTrainingSessionRepository
{
public:
    virtual ~AbstractPlannedTrainingSessionRepository() = default;
    virtual QCoro::Task<std::vector<PlannedTrainingSession>> getPlannedSessions() = 0;
    /// The sessions whose local scheduled day lies between the calendar days of start and end
    /// (each bound's day in its own zone), in the order of getPlannedSessions().
    virtual QCoro::Task<std::vector<PlannedTrainingSession>>
    getPlannedSessionsForDateRange(common::DateTime start, common::DateTime end) = 0;
};

class AbstractTrainingSessionTemplateRepository
{
public:
    virtual ~AbstractTrainingSessionTemplateRepository() = default;
    virtual QCoro::Task<std::vector<TrainingSessionTemplate>> getTemplates() = 0;
};

} // namespace tavrolo::training_notifiers
