#pragma once

#include "common/date_time.h"
#include "data/database/planned_training_sessions_table.h"
#include "data/database/training_templates_table.h"

#include <QString>

#include <stdexcept>
#include <vector>

namespace tavrolo::database {

class Session;

/// A template or planned session names catalogue tags that do not exist. The message is the
/// owner's prefix and the missing ids, sorted: "Template references unknown tag IDs: [a, b]".
class UnknownTagIdsError final : public std::runtime_error
{
public:
    UnknownTagIdsError(const QString &prefix, std::vector<QString> ids);

    [[nodiscard]] const QString &message() const { return m_message; }

    /// Sorted, each once.
    [[nodiscard]] const std::vector<QString> &ids() const { return m_ids; }

private:
    QString m_message;
    std::vector<QString> m_ids;
};

/// Transaction body: saves a template with its tags. Fails with UnknownTagIdsError, writing
/// nothing, when a tag id names no catalogue tag; otherwise writes every column of the row by
/// insert-or-update on its id and replaces its links with one per distinct tag id, each
/// dated `linkedAt`.
struct SaveTrainingTemplate
{
    TrainingTemplateEntity templateRow;
    std::vector<QString> tagIds;
    common::DateTime linkedAt;

    void operator()(Session &session) const;
};

/// Transaction body: deletes a template's links, then its row. Returns the rows deleted from
/// `training_session_templates` (0 or 1); planned sessions naming it stay.
struct DeleteTrainingTemplate
{
    QString templateId;

    int operator()(Session &session) const;
};

/// Transaction body: SaveTrainingTemplate for a planned session and `planned_session_tags`.
struct SavePlannedTrainingSession
{
    PlannedTrainingSessionEntity plannedSession;
    std::vector<QString> tagIds;
    common::DateTime linkedAt;

    void operator()(Session &session) const;
};

/// Transaction body: deletes a planned session's links, then its row; its session links stay.
struct DeletePlannedTrainingSession
{
    QString plannedSessionId;

    int operator()(Session &session) const;
};

} // namespace tavrolo::database
