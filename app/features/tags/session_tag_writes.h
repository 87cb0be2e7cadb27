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
#include <optional>
#include <vector>

class QWidget;

namespace tavrolo::tags {

class AbstractTagRepository;

/// Stores a catalogue tag (insert or update on its id), logging under its name; a storage
/// error becomes a TagFailure "Failed to save tag: …".
class SaveAbstractTagUseCase
{
public:
    explicit SaveAbstractTagUseCase(std::shared_ptr<AbstractTagRepository> repository = {});
    virtual ~SaveAbstractTagUseCase() = default;
    virtual QCoro::Task<common::Result<void, TagFailure>> call(database::AbstractTag tag);

private:
    std::shared_ptr<AbstractTagRepository> m_repository;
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

/// The assign-tag dialog: picks catalogue tags for the session starting at `date`, or for the
/// date itself without a session; `onSave` gets the written tags. Resolves true when the user
/// saved. Registered by the tag screens.
class AssignTagDialog
{
public:
    virtual ~AssignTagDialog() = default;
    virtual QCoro::Task<bool>
    show(QWidget *context,
         common::DateTime date,
         std::optional<QString> sessionId,
         std::function<void(std::vector<session_routes::TagModel>)> onSave = {}) = 0;
};

} // namespace tavrolo::tags
