#pragma once

#include "features/training/data/session_save_steps.h"

namespace tavrolo::runtime {
class ServiceRegistry;
}

namespace tavrolo::routes {

/// The route step of the training session save: matching, the match row and the efforts.
class SessionRouteMatcher final : public training::AbstractSessionRouteMatcher
{
public:
    [[nodiscard]] bool canCreateIds(runtime::ServiceRegistry &registry) override;
    QCoro::Task<std::optional<QString>> getMatchForSession(database::TavroloDatabase &database,
                                                           QString sessionId) override;
    QCoro::Task<bool> hasSavedRoutes(database::TavroloDatabase &database) override;
    QCoro::Task<std::optional<training::SessionRouteMatch>>
    matchSessionToRoutes(database::TavroloDatabase &database,
                         std::shared_ptr<samplestore::AbstractDuckDbService> store,
                         training::TrainingSession session) override;
    QCoro::Task<void> insertRouteSessionMatch(database::TavroloDatabase &database,
                                              QString routeId,
                                              QString sessionId,
                                              double similarityScore,
                                              common::DateTime matchedAt) override;
    QCoro::Task<void> computeSectionEffortsForMatch(database::TavroloDatabase &database,
                                                    QString routeId,
                                                    training::TrainingSession session,
                                                    runtime::ServiceRegistry &registry) override;
};

/// Registers the route step that the training session save finds in the registry.
void registerRouteServices(runtime::ServiceRegistry &registry);

} // namespace tavrolo::routes
