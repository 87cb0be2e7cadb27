#pragma once

#include "common/date_time.h"
#include "features/planning/planned_training_session.h"
#include "features/planning/training_session_template.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The planning store's face: templates, planned sessions and their links to completed
// sessions.
namespace tavrolo::planning {

enum class SessionLinkType { Automatic, Manual };

/// "automatic" or "manual", the case name of the stored and the map form.
[[nodiscard]] QString sessionLinkTypeName(SessionLinkType type);

/// A completed training session tied to the planned session it carried out.
struct SessionLink
{
    QString id{};
    QString plannedSessionId;
    QString trainingSessionId;
    SessionLinkType linkType = SessionLinkType::Manual;
    common::DateTime createdDate{};
    std::optional<QString> notes{};

    /// "id", "plannedSessionId", "trainingSessionId", "linkType" (its case name),
    /// "createdDate" (milliseconds since the epoch) and "notes" (null when absent).
    [[nodiscard]] nlohmann::ordered_json toMap() const;

    /// Equal when the id and the two session ids are; type, date and notes take no part.
    bool operator==(const SessionLink &other) const
    {
        return id == other.id && plannedSessionId == other.plannedSessionId
               && trainingSessionId == other.trainingSessionId;
    }
};

/// The links between planned and training sessions. Every operation catches its own errors,
/// logs them and answers its fallback (false, none or an empty list).
class AbstractSessionLinkRepository
{
public:
    virtual ~AbstractSessionLinkRepository() = default;
    /// Stores the link (an empty id gets a new one and the creation date now); false when the
    /// insert failed, an existing id included.
    virtual QCoro::Task<bool> createSessionLink(SessionLink link) = 0;
    /// True when a link with that id was deleted; false when none was or the delete failed.
    virtual QCoro::Task<bool> deleteSessionLink(QString id) = 0;
    virtual QCoro::Task<bool> isPlannedSessionLinked(QString plannedSessionId) = 0;
    virtual QCoro::Task<bool> isTrainingSessionLinked(QString trainingSessionId) = 0;
    /// The id of the training session linked to the planned session, or none.
    virtual QCoro::Task<std::optional<QString>>
    getLinkedTrainingSession(QString plannedSessionId) = 0;
    /// The id of the planned session linked to the training session, or none (also on its
    /// own errors).
    virtual QCoro::Task<std::optional<QString>>
    getLinkedPlannedSession(QString trainingSessionId) = 0;
    /// Every link of the planned session, in no set order; empty on its own errors.
    virtual QCoro::Task<std::vector<SessionLink>>
    getLinksForPlannedSession(QString plannedSessionId) = 0;
    /// Every link of the training session, in no set order; empty on its own errors.
    virtual QCoro::Task<std::vector<SessionLink>>
    getLinksForTrainingSession(QString trainingSessionId) = 0;
};

class AbstractPlannedTrainingSessionRepository
{
public:
    using SessionsListener = std::function<void(std::vector<PlannedTrainingSession>)>;
    using ErrorListener = std::function<void(QString)>;

    virtual ~AbstractPlannedTrainingSessionRepository() = default;
    /// Ordered by scheduled date, then id.
    virtual QCoro::Task<std::vector<PlannedTrainingSession>> getPlannedSessions() = 0;
    /// The sessions whose local scheduled day lies between the calendar days of start and end
    /// (each bound's day in its own zone), in the order of getPlannedSessions().
    virtual QCoro::Task<std::vector<PlannedTrainingSession>>
    getPlannedSessionsForDateRange(common::DateTime start, common::DateTime end) = 0;
    /// The full list at once and after every committed write of the sessions or their tag
    /// links, until the returned handle is dropped. `onError` tells of a load that failed or
    /// of a stored session left out as unreadable; neither ends the stream.
    [[nodiscard]] virtual std::shared_ptr<void> plannedSessionsStream(SessionsListener onSessions,
                                                                      ErrorListener onError) = 0;
    /// The session linked to that Intervals id, or none.
    virtual QCoro::Task<std::optional<PlannedTrainingSession>>
    getSessionByIntegrationId(QString externalId) = 0;
    /// Stores a new session or replaces the one with its id; an empty id gets a new one.
    virtual QCoro::Task<void> savePlannedSession(PlannedTrainingSession stored) = 0;
    /// Stores a changed session, stamping its modification date.
    virtual QCoro::Task<void> updatePlannedSession(PlannedTrainingSession changed) = 0;
    /// Removes the session and its tag links; an unknown id changes nothing.
    virtual QCoro::Task<void> deletePlannedSession(QString id) = 0;
};

/// The stored workout templates. Every operation first waits for the one-time import of the
/// legacy template file.
class AbstractTrainingSessionTemplateRepository
{
public:
    using TemplatesListener = std::function<void(std::vector<TrainingSessionTemplate>)>;
    using ErrorListener = std::function<void(QString)>;

    virtual ~AbstractTrainingSessionTemplateRepository() = default;
    /// Ordered by creation date, then id.
    virtual QCoro::Task<std::vector<TrainingSessionTemplate>> getTemplates() = 0;
    /// The full list at once and after every committed write of the templates or their tag
    /// links, until the returned handle is dropped. `onError` tells of a load that failed or
    /// of a stored template left out as unreadable; neither ends the stream.
    [[nodiscard]] virtual std::shared_ptr<void> templatesStream(TemplatesListener onTemplates,
                                                                ErrorListener onError) = 0;
    /// The template linked to that Intervals id, or none.
    virtual QCoro::Task<std::optional<TrainingSessionTemplate>>
    getTemplateByIntegrationId(QString externalId) = 0;
    /// Stores a new template or replaces the one with its id; an empty id gets a new one.
    virtual QCoro::Task<void> saveTemplate(TrainingSessionTemplate stored) = 0;
    /// Stores a changed template, stamping its modification date.
    virtual QCoro::Task<void> updateTemplate(TrainingSessionTemplate changed) = 0;
    /// Removes the template and its tag links; an unknown id changes nothing.
    virtual QCoro::Task<void> deleteTemplate(QString id) = 0;
};

} // namespace tavrolo::planning
