/*
 * Ties a shared controller's registration to the lifetime of the pages that use it, through the
 * controller's own page count.
 */
#include "screens/training/details_view/session_details_controller_lease.h"

namespace tavrolo::training_details_view {

SessionDetailsControllerLease::SessionDetailsControllerLease(
    runtime::ServiceRegistry &registry,
    const training::TrainingSession &session,
    OptimalZoneLookup optimalZoneLookup)
    : m_registry(registry)
    , m_sessionTag(session.id())
{
    // When a controller is already registered, the lookup passed here goes unused.
    if (!m_registry.isRegistered<TrainingSessionDetailsController>(m_sessionTag)) {
        m_registry.put(std::make_shared<TrainingSessionDetailsController>(
                           session, m_registry, std::move(optimalZoneLookup)),
                       m_sessionTag);
    }
    m_controller = m_registry.find<TrainingSessionDetailsController>(m_sessionTag);
    m_controller->retainPage();
}

SessionDetailsControllerLease::~SessionDetailsControllerLease()
{
    // The registry may hold another controller under this tag by now; that one must stay.
    const bool stillOurs =
        m_registry.tryFind<TrainingSessionDetailsController>(m_sessionTag) == m_controller;
    // The release stands first in the condition so that the count falls even when the registration
    // is no longer ours.
    if (m_controller->releasePage() == 0 && stillOurs) {
        m_registry.remove<TrainingSessionDetailsController>(m_sessionTag);
    }
}

std::shared_ptr<TrainingSessionDetailsController>
findSessionDetailsController(runtime::ServiceRegistry &registry, const QString &sessionId)
{
    return registry.tryFind<TrainingSessionDetailsController>(sessionId);
}

} // namespace tavrolo::training_details_view
