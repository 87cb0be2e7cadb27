#pragma once

#include "common/result.h"
#include "data/database/abstract_tags_table.h"
#include "data/database/tags_table.h"
#include "features/training/session_routes/tag_model.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <vector>

namespace tavrolo::tags {

/// The failure of a tag use case: its message text.
struct TagFailure
{
    QString message;
};

/// What the screens use of a session's tags until the tags subsystem lands: the session's
/// assignments, the tag definitions, assigning and removing. The tags subsystem registers it in
/// the service registry; screens offer their tag entries only when it is there.
class SessionTagService
{
public:
    virtual ~SessionTagService() = default;

    /// The session's tag assignments joined with their definitions.
    virtual QCoro::Task<std::vector<session_routes::TagModel>>
    tagsForSession(QString sessionId) = 0;

    /// Every tag definition of the catalogue.
    virtual QCoro::Task<std::vector<database::AbstractTag>> abstractTags() = 0;

    /// Stores the assignment (insert or update on its id).
    virtual QCoro::Task<common::Result<void, TagFailure>> assignTagToSession(database::Tag tag) = 0;

    /// Deletes the assignment with that id.
    virtual QCoro::Task<common::Result<void, TagFailure>> removeTagFromSession(QString tagId) = 0;
};

} // namespace tavrolo::tags
