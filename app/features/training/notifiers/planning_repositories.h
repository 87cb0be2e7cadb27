#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

// What the linked-session lookup needs of the planning store; the planning subsystem
// registers the implementations.
namespace tavrolo::training_notifiers {

struct PlannedTrainingSession
{
    QString id;
    std::optional<QString> templateId;
};

struct TrainingSessionTemplate
{
    QString id;
    bool operator==(const TrainingSessionTemplate &) const = default;
};

class AbstractSessionLinkRepository
{
public:
    virtual ~AbstractSessionLinkRepository() = default;
    /// The id of the planned session linked to the training session, or none (also on its
    /// own errors).
    virtual QCoro::Task<std::optional<QString>>
    getLinkedPlannedSession(QString trainingSessionId) = 0;
};

class AbstractPlannedTrainingSessionRepository
{
public:
    virtual ~AbstractPlannedTrainingSessionRepository() = default;
    virtual QCoro::Task<std::vector<PlannedTrainingSession>> getPlannedSessions() = 0;
};

class AbstractTrainingSessionTemplateRepository
{
public:
    virtual ~AbstractTrainingSessionTemplateRepository() = default;
    virtual QCoro::Task<std::vector<TrainingSessionTemplate>> getTemplates() = 0;
};

} // namespace tavrolo::training_notifiers
