/*
 * Stands in for the planning repositories in tests, in three ways. Stubs give empty answers,
 * forwarding classes hand their calls to a repository passed in at construction, and the in-memory
 * classes extend a stub with a public list, a read counter and a failure switch. Apart from the
 * streams, the members return QCoro tasks, so a result or an exception reaches the caller when it
 * awaits the task.
 */
#pragma once

#include "features/planning/planning_repositories.h"

#include <stdexcept>
#include <vector>

// Bases for test doubles that answer only the members a test needs: every other member
// answers its empty fallback.
namespace tavrolo::planning::testing {

class SessionLinkRepositoryStub : public AbstractSessionLinkRepository
{
public:
    // Nothing is remembered: the answer is false whatever link is passed in, and the lookups below
    // go on finding none.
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

// The two list reads, getPlannedSessions and getPlannedSessionsForDateRange, are not answered
// here; PlannedSessionsInMemory below supplies them.
class PlannedSessionRepositoryStub : public AbstractPlannedTrainingSessionRepository
{
public:
    // Neither listener is called and the handle is null, so code that waits for a first list from
    // the stream gets none from this stub.
    std::shared_ptr<void> plannedSessionsStream(SessionsListener, ErrorListener) override
    {
        return nullptr;
    }

    QCoro::Task<std::optional<PlannedTrainingSession>> getSessionByIntegrationId(QString) override
    {
        co_return std::nullopt;
    }

    // The bare co_return is what makes the body a coroutine; without it there would be no task to
    // return. The session itself is dropped.
    QCoro::Task<void> savePlannedSession(PlannedTrainingSession) override { co_return; }

    QCoro::Task<void> updatePlannedSession(PlannedTrainingSession) override { co_return; }

    QCoro::Task<void> deletePlannedSession(QString) override { co_return; }
};

/// Passes every member to a real repository; a test overrides the members it watches or breaks.
class ForwardingPlannedSessions : public AbstractPlannedTrainingSessionRepository
{
public:
    // `inner` must not be null, as the members call through it without a check. Shared ownership
    // keeps it alive as long as this object.
    explicit ForwardingPlannedSessions(
        std::shared_ptr<AbstractPlannedTrainingSessionRepository> inner)
        : m_inner(std::move(inner))
    {}

    QCoro::Task<std::vector<PlannedTrainingSession>> getPlannedSessions() override
    {
        // Hands back the inner task without awaiting it, so this member is no coroutine itself,
        // and results and exceptions pass through unchanged.
        return m_inner->getPlannedSessions();
    }

    QCoro::Task<std::vector<PlannedTrainingSession>>
    getPlannedSessionsForDateRange(common::DateTime start, common::DateTime end) override
    {
        return m_inner->getPlannedSessionsForDateRange(start, end);
    }

    std::shared_ptr<void> plannedSessionsStream(SessionsListener onSessions,
                                                ErrorListener onError) override
    {
        // The listeners are registered with the inner repository, and its handle is returned as it
        // is. An override that has to change or hold back what is delivered must wrap the
        // listeners before passing them on.
        return m_inner->plannedSessionsStream(std::move(onSessions), std::move(onError));
    }

    QCoro::Task<std::optional<PlannedTrainingSession>>
    getSessionByIntegrationId(QString externalId) override
    {
        return m_inner->getSessionByIntegrationId(std::move(externalId));
    }

    QCoro::Task<void> savePlannedSession(PlannedTrainingSession stored) override
    {
        return m_inner->savePlannedSession(std::move(stored));
    }

    QCoro::Task<void> updatePlannedSession(PlannedTrainingSession changed) override
    {
        return m_inner->updatePlannedSession(std::move(changed));
    }

    QCoro::Task<void> deletePlannedSession(QString id) override
    {
        return m_inner->deletePlannedSession(std::move(id));
    }

private:
    std::shared_ptr<AbstractPlannedTrainingSessionRepository> m_inner;
};

/// Passes every member to a real template store; a test overrides the members it breaks.
class ForwardingTemplates : public AbstractTrainingSessionTemplateRepository
{
public:
    // The same precondition as for the planned sessions above: `inner` must point at a repository.
    explicit ForwardingTemplates(std::shared_ptr<AbstractTrainingSessionTemplateRepository> inner)
        : m_inner(std::move(inner))
    {}

    QCoro::Task<std::vector<TrainingSessionTemplate>> getTemplates() override
    {
        return m_inner->getTemplates();
    }

    std::shared_ptr<void> templatesStream(TemplatesListener onTemplates,
                                          ErrorListener onError) override
    {
        return m_inner->templatesStream(std::move(onTemplates), std::move(onError));
    }

    QCoro::Task<std::optional<TrainingSessionTemplate>>
    getTemplateByIntegrationId(QString id) override
    {
        return m_inner->getTemplateByIntegrationId(std::move(id));
    }

    QCoro::Task<void> saveTemplate(TrainingSessionTemplate stored) override
    {
        // The template is moved on, so an override that wants to record it has to do so before
        // calling this member.
        return m_inner->saveTemplate(std::move(stored));
    }

    QCoro::Task<void> updateTemplate(TrainingSessionTemplate changed) override
    {
        return m_inner->updateTemplate(std::move(changed));
    }

    QCoro::Task<void> deleteTemplate(QString id) override
    {
        return m_inner->deleteTemplate(std::move(id));
    }

private:
    std::shared_ptr<AbstractTrainingSessionTemplateRepository> m_inner;
};

// Leaves getTemplates to the subclass, as TemplatesInMemory below shows. Saves, updates and
// deletes finish at once without any effect.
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

// Copies are co_returned: QCoro moves from a co_returned member, which would empty the fake.

/// Planned sessions in a list: every read, of a range too, answers the whole list and is
/// counted; a read fails while `fails` is set.
class PlannedSessionsInMemory : public PlannedSessionRepositoryStub
{
public:
    // Filled by the test directly. The inherited save, update and delete members do not touch this
    // list, so a saved plan does not show up in later reads.
    std::vector<PlannedTrainingSession> plans;
    int reads = 0;
    // Affects the reads only; the inherited writes still complete while it is set.
    bool fails = false;

    QCoro::Task<std::vector<PlannedTrainingSession>> getPlannedSessions() override
    {
        // Counted before the failure check, so a failed read counts too. A QCoro task starts
        // running when it is called, so the count rises even before the task is awaited, while the
        // exception is kept until then.
        ++reads;
        if (fails)
            throw std::runtime_error("planned sessions unreadable");
        auto copy = plans;
        co_return copy;
    }

    QCoro::Task<std::vector<PlannedTrainingSession>>
    getPlannedSessionsForDateRange(common::DateTime, common::DateTime) override
    {
        // Going through the other read means that a range read is counted once and obeys `fails`.
        // The call is virtual, so a subclass that overrides getPlannedSessions changes this answer
        // as well.
        return getPlannedSessions();
    }
};

/// Templates in a list: every read answers the whole list and is counted; a read fails while
/// `fails` is set.
class TemplatesInMemory : public TemplateRepositoryStub
{
public:
    // As with the plans, only the test changes this list; the inherited saveTemplate drops what it
    // is given.
    std::vector<TrainingSessionTemplate> templates;
    int reads = 0;
    bool fails = false;

    QCoro::Task<std::vector<TrainingSessionTemplate>> getTemplates() override
    {
        // Failed reads are included in the count here as well, so a test can tell a read that
        // failed from one that was never tried.
        ++reads;
        if (fails)
            throw std::runtime_error("templates unreadable");
        auto copy = templates;
        co_return copy;
    }
};

} // namespace tavrolo::planning::testing
