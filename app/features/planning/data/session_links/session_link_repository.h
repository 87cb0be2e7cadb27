#pragma once

#include "data/database/database_fwd.h"
#include "data/database/session_links_table.h"
#include "features/planning/planning_repositories.h"

#include <memory>

namespace tavrolo::planning {

/// The link of a stored row, its six columns one to one.
[[nodiscard]] SessionLink sessionLinkFromEntity(const database::SessionLinkEntity &row);
[[nodiscard]] database::SessionLinkEntity sessionLinkToEntity(const SessionLink &link);

/// What a guarded link insert found.
enum class LinkInsertOutcome { Created, PlannedSessionLinked, TrainingSessionLinked };

/// Transaction body: inserts the link unless its planned or its training session is linked
/// already. The checks and the insert share one writer transaction, so two links made at once
/// cannot both pass the checks.
struct InsertSessionLinkIfUnlinked
{
    database::SessionLinkEntity link;

    LinkInsertOutcome operator()(database::Session &session) const;
};

/// The links in "session_links". Every operation catches its errors, logs them and answers
/// its fallback.
class DatabaseSessionLinkRepository final : public AbstractSessionLinkRepository
{
public:
    explicit DatabaseSessionLinkRepository(std::shared_ptr<database::TavroloDatabase> database);

    QCoro::Task<bool> createSessionLink(SessionLink link) override;
    QCoro::Task<bool> deleteSessionLink(QString id) override;
    QCoro::Task<bool> isPlannedSessionLinked(QString plannedSessionId) override;
    QCoro::Task<bool> isTrainingSessionLinked(QString trainingSessionId) override;
    QCoro::Task<std::optional<QString>> getLinkedTrainingSession(QString plannedSessionId) override;
    QCoro::Task<std::optional<QString>> getLinkedPlannedSession(QString trainingSessionId) override;
    QCoro::Task<std::vector<SessionLink>>
    getLinksForPlannedSession(QString plannedSessionId) override;
    QCoro::Task<std::vector<SessionLink>>
    getLinksForTrainingSession(QString trainingSessionId) override;

private:
    std::shared_ptr<database::TavroloDatabase> m_database;
};

} // namespace tavrolo::planning
