#pragma once

#include "data/database/database_fwd.h"
#include "features/planning/planning_repositories.h"
#include "features/training/model/training_session.h"
#include "runtime/runtime_fwd.h"

#include <QHash>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::planning {

struct SessionLinkStatus
{
    bool isLinked = false;
    std::optional<QString> linkedTrainingSessionId{};

    /// "SessionLinkStatus(isLinked: true, linkedTrainingSessionId: …)".
    [[nodiscard]] QString toString() const;

    bool operator==(const SessionLinkStatus &) const = default;
};

struct ExistingLinkDetails
{
    SessionLink sessionLink;
    training::TrainingSession trainingSession;
};

/// Finds the training sessions a planned session may have been carried out as, links one by
/// hand, marks the plan completed and copies its template's tags onto the training session.
/// Every operation catches its errors, logs them and answers its fallback.
class SessionLinkingService final
{
public:
    /// `registry` outlives the service: the tag service and the session readers are found in it.
    SessionLinkingService(std::shared_ptr<AbstractSessionLinkRepository> links,
                          std::shared_ptr<AbstractPlannedTrainingSessionRepository> plans,
                          std::shared_ptr<database::TavroloDatabase> database,
                          runtime::ServiceRegistry &registry);

    /// The link state of every given planned session by its id, from one query.
    QCoro::Task<QHash<QString, SessionLinkStatus>>
    getSessionLinkingStatus(std::vector<PlannedTrainingSession> plannedSessions);
    /// False, storing nothing, when either session is linked already.
    QCoro::Task<bool> createManualLink(QString plannedSessionId,
                                       QString trainingSessionId,
                                       std::optional<QString> notes = std::nullopt);
    QCoro::Task<bool> removeLink(QString linkId);
    /// The unlinked training sessions that start on the planned session's local day, of any
    /// sport, in the order read.
    QCoro::Task<std::vector<training::TrainingSession>>
    getPossibleMatchesForPlannedSession(PlannedTrainingSession plannedSession);
    QCoro::Task<std::optional<ExistingLinkDetails>>
    getExistingLinkDetails(QString plannedSessionId);

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace tavrolo::planning
