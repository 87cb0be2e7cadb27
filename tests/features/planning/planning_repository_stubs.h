#pragma once

#include "features/planning/planning_repositories.h"

// Bases for test doubles that answer only the members a test needs: every other member
// answers its empty fallback.
namespace tavrolo::planning::testing {

class SessionLinkRepositoryStub : public AbstractSessionLinkRepository
{
public:
    QCoro::Task<bool> createSessionLink(SessionLink) override { co_return false; }

    QCoro::Task<bool> deleteSessionLink(QString) override { co_return false; }

    QCoro::Task<bool> isPlannedSessionLinked(QString) override { co_return false; }

    QCoro::Task<bool> isTrainingSessionLinked(QString) override { co_return false; }

    QCoro::Task<std::optional<QString>> getLinkedTrainingSession(QString) override
    {
        co_return std::nullopt;
    }

    QCoro::Task<std::optional<QString>> getLinkedPlannedSession(QString) override
    {
        co_return std::nullopt;
    }

    QCoro::Task<std::vector<SessionLink>> getLinksForPlannedSession(QString) override
    {
        co_return std::vector<SessionLink>{};
    }

    QCoro::Task<std::vector<SessionLink>> getLinksForTrainingSession(QString) override
    {
        co_return std::vector<SessionLink>{};
    }
};

class PlannedSessionRepositoryStub : public AbstractPlannedTrainingSessionRepository
{
public:
    std::shared_ptr<void> plannedSessionsStream(SessionsListener, ErrorListener) override
    {
        return nullptr;
    }

    QCoro::Task<std::optional<PlannedTrainingSession>> getSessionByIntegrationId(QString) override
    {
        co_return std::nullopt;
    }

    QCoro::Task<void> savePlannedSession(PlannedTrainingSession) override { co_return; }

    QCoro::Task<void> updatePlannedSession(PlannedTrainingSession) override { co_return; }

    QCoro::Task<void> deletePlannedSession(QString) override { co_return; }
};

class TemplateRepositoryStub : public AbstractTrainingSessionTemplateRepository
{
public:
    std::shared_ptr<void> templatesStream(TemplatesListener, ErrorListener) override
    {
        return nullptr;
    }

    QCoro::Task<std::optional<TrainingSessionTemplate>> getTemplateByIntegrationId(QString) override
    {
        co_return std::nullopt;
    }

    QCoro::Task<void> saveTemplate(TrainingSessionTemplate) override { co_return; }

    QCoro::Task<void> updateTemplate(TrainingSessionTemplate) override { co_return; }

    QCoro::Task<void> deleteTemplate(QString) override { co_return; }
};

} // namespace tavrolo::planning::testing
