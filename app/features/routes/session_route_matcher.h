#pragma once

#include "features/training/data/session_save_steps.h"
#include "runtime/runtime_fwd.h"

#include <QMetaObject>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <optional>

namespace tavrolo::routes {

/// The route step of the training session save: matching, the match row and the efforts.
class SessionRouteMatcher final : public training::AbstractSessionRouteMatcher
{
public:
    SessionRouteMatcher() = default;
    SessionRouteMatcher(const SessionRouteMatcher &) = delete;
    SessionRouteMatcher &operator=(const SessionRouteMatcher &) = delete;
    ~SessionRouteMatcher() override;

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

private:
    /// Whether the watched database holds a saved route, as last read: a sync saves sessions
    /// one after another, and each would read it again. Forgotten on every commit that changes
    /// the routes.
    struct SavedRoutesKnown
    {
        QPointer<database::TavroloDatabase> database;
        QMetaObject::Connection watch;
        std::optional<bool> any;
        /// Counts the commits that changed the routes, so that a read they overtook is not kept.
        std::uint64_t changes = 0;
    };

    SavedRoutesKnown &savedRoutesKnown(database::TavroloDatabase &database);

    std::shared_ptr<SavedRoutesKnown> m_savedRoutes = std::make_shared<SavedRoutesKnown>();
};

/// Registers the route step that the training session save finds in the registry.
void registerRouteServices(runtime::ServiceRegistry &registry);

} // namespace tavrolo::routes
