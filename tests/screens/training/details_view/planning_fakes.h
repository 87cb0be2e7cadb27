/*
 * Gives tests an in-memory link store whose reads and deletes can be made to fail through public
 * fields, and names the in-memory plan and template stores used beside it.
 */
#pragma once

#include "features/planning/planning_repositories.h"
#include "tests/features/planning/planning_repository_stubs.h"

#include <QStringList>

#include <optional>
#include <stdexcept>
#include <vector>

// Planning stores in memory, for the linked planned session block.
namespace tavrolo::training_details_view::testing {

using planning::AbstractPlannedTrainingSessionRepository;
using planning::AbstractSessionLinkRepository;
using planning::AbstractTrainingSessionTemplateRepository;
using planning::PlannedTrainingSession;
using planning::SessionLink;
using planning::TrainingSessionTemplate;

// Copies are co_returned: QCoro moves from a co_returned member, which would empty the fake.
class FakeLinks final : public planning::testing::SessionLinkRepositoryStub
{
public:
    std::vector<SessionLink> links;
    bool readFails = false;
    std::optional<bool> deleted = true; ///< none: the delete throws
    QStringList deletedIds;

    QCoro::Task<std::optional<QString>> getLinkedPlannedSession(QString) override
    {
        co_return std::nullopt;
    }

    // The session id is ignored: every entry of links is returned, whichever session is asked for.
    QCoro::Task<std::vector<SessionLink>> getLinksForTrainingSession(QString) override
    {
        // Thrown inside the coroutine, so the caller meets it when awaiting the task.
        if (readFails) {
            throw std::runtime_error("links unreadable");
        }
        auto copy = links;
        co_return copy;
    }

    QCoro::Task<bool> deleteSessionLink(QString id) override
    {
        // Recorded before the possible throw, so failed deletes are listed too. The links
        // themselves stay as they are, and a later read still returns them.
        deletedIds << id;
        if (!deleted) {
            throw std::runtime_error("database locked");
        }
        co_return *deleted;
    }
};

using FakePlans = planning::testing::PlannedSessionsInMemory;

using FakeTemplates = planning::testing::TemplatesInMemory;

} // namespace tavrolo::training_details_view::testing
