#pragma once

#include "data/database/database_fwd.h"
#include "features/training/session_routes/tag_model.h"
#include "features/training/session_routes/training_session_with_route.h"

#include <QStringList>
#include <qcoro/qcorotask.h>

#include <vector>

namespace tavrolo::session_routes {

/// The tags assigned to the given sessions, with their catalogue fields and comments.
/// Errors reach the caller.
QCoro::Task<std::vector<TagModel>> getTagsForSessions(database::TavroloDatabase &database,
                                                      QStringList sessionIds);

/// The tag assignments whose start day lies in a date range; the tag store registers one.
class AbstractDateRangeTagQuery
{
public:
    virtual ~AbstractDateRangeTagQuery() = default;
    /// Errors reach the caller.
    virtual QCoro::Task<std::vector<TagModel>> getTagsForDateRange(common::DateTime start,
                                                                   common::DateTime end) = 0;
};

/// The same sessions in the same order, each with its tags (without comments). On an error
/// the sessions come back unchanged and the error is logged.
QCoro::Task<std::vector<TrainingSessionWithRoute>>
fetchTagsForRouteSessions(database::TavroloDatabase &database,
                          std::vector<TrainingSessionWithRoute> sessions);

} // namespace tavrolo::session_routes
