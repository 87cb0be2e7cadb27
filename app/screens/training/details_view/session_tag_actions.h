#pragma once

#include "common/date_time.h"
#include "data/database/abstract_tags_table.h"
#include "runtime/runtime_fwd.h"

#include <QColor>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::tags {
class SessionTagService;
class SaveAbstractTagUseCase;
} // namespace tavrolo::tags

namespace tavrolo::training_details_view {

/// The session a tag is written for.
struct TaggedSession
{
    QString id;
    common::DateTime startTime;
    common::DateTime endTime;
};

/// What the page tells after a tag write: a success or an error snackbar text.
struct TagNotice
{
    bool error = false;
    QString text;

    bool operator==(const TagNotice &) const = default;
};

/// The registered tag services the page writes through; `service` null means none.
struct TagWriteServices
{
    std::shared_ptr<tags::SessionTagService> service;
    std::shared_ptr<tags::SaveAbstractTagUseCase> saveAbstractTag;
    /// Milliseconds since the epoch for new catalogue ids.
    std::function<std::int64_t()> nowMs;
    std::function<QString()> newUuid;

    /// The registry's services, the shared clock and version-4 UUIDs.
    [[nodiscard]] static TagWriteServices fromRegistry(runtime::ServiceRegistry &registry);

    [[nodiscard]] bool canWrite() const { return service && saveAbstractTag; }
};

/// The catalogue key of a typed name: lower case, every blank an underscore.
[[nodiscard]] QString tagKeyOf(const QString &name);

/// Makes a catalogue tag of the typed name and assigns it over the session's span. An empty
/// name does nothing (none). A failed catalogue save stops before any assignment.
QCoro::Task<std::optional<TagNotice>>
addTagToSession(TagWriteServices services, TaggedSession session, QString name);

/// One entry of the tag menu after "Tag session".
struct TagMenuEntry
{
    database::AbstractTag tag;
    QString label;
    QColor color;
};

/// The catalogue tags in the order given, each with its name and parsed colour (#3B82F6 when
/// the text is no colour).
[[nodiscard]] std::vector<TagMenuEntry>
tagMenuEntries(const std::vector<database::AbstractTag> &all);

/// Assigns a catalogue tag at the session's start (start and end both there).
QCoro::Task<TagNotice>
assignCatalogueTag(TagWriteServices services, TaggedSession session, database::AbstractTag tag);

/// Deletes the assignment; failures are dropped (the stream keeps the chip).
QCoro::Task<void> removeSessionTag(TagWriteServices services, QString tagId);

} // namespace tavrolo::training_details_view
