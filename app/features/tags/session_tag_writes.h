#pragma once

#include "common/date_time.h"
#include "common/result.h"
#include "data/database/abstract_tags_table.h"
#include "features/tags/session_tag_service.h"
#include "features/training/session_routes/tag_model.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace tavrolo::tags {

// What the session page uses of the tags subsystem beyond SessionTagService, registered in the
// service registry by that subsystem when it lands; without them the page writes no tags.

/// Stores a catalogue tag (insert or update on its id).
class SaveAbstractTagUseCase
{
public:
    virtual ~SaveAbstractTagUseCase() = default;
    virtual QCoro::Task<common::Result<void, TagFailure>> call(database::AbstractTag tag) = 0;
};

/// The live tag rows of one session: `onTags` runs with the whole list at once and again after
/// every change, until the returned handle is dropped.
class SessionTagStream
{
public:
    virtual ~SessionTagStream() = default;
    [[nodiscard]] virtual std::shared_ptr<void>
    watchSessionTags(QString sessionId,
                     std::function<void(std::vector<session_routes::TagModel>)> onTags) = 0;
};

/// The assign-tag dialog: picks catalogue tags for the session starting at `startTime`;
/// resolves true when the user saved.
class AssignTagDialog
{
public:
    virtual ~AssignTagDialog() = default;
    virtual QCoro::Task<bool>
    show(QWidget *context, common::DateTime startTime, QString sessionId) = 0;
};

} // namespace tavrolo::tags
