#pragma once

#include "screens/training/details_view/training_session_details_controller.h"

#include <memory>

namespace tavrolo::training_details_view {

/// A page's hold on the controller registered under its session's id: the first page of a
/// session registers it, every page counts, and the last page released removes it, so a second
/// page of the same session keeps a registered controller.
class SessionDetailsControllerLease final
{
public:
    SessionDetailsControllerLease(runtime::ServiceRegistry &registry,
                                  const training::TrainingSession &session,
                                  OptimalZoneLookup optimalZoneLookup = {});
    ~SessionDetailsControllerLease();
    SessionDetailsControllerLease(const SessionDetailsControllerLease &) = delete;
    SessionDetailsControllerLease &operator=(const SessionDetailsControllerLease &) = delete;

    [[nodiscard]] const std::shared_ptr<TrainingSessionDetailsController> &controller() const
    {
        return m_controller;
    }

    [[nodiscard]] const QString &sessionTag() const { return m_sessionTag; }

private:
    runtime::ServiceRegistry &m_registry;
    QString m_sessionTag;
    std::shared_ptr<TrainingSessionDetailsController> m_controller;
};

/// The controller of a shown session, or null when no page of it is open.
[[nodiscard]] std::shared_ptr<TrainingSessionDetailsController>
findSessionDetailsController(runtime::ServiceRegistry &registry, const QString &sessionId);

} // namespace tavrolo::training_details_view
