/*
 * Carries out the tag writes of the session page and turns their outcome into a notice to show. A
 * typed name is stored as a new catalogue tag and then assigned to the session, in that order; a
 * tag picked from the menu needs only the assignment. Failures arrive either as failed results or
 * as exceptions, and both adding paths turn both kinds into error notices. The coroutines take
 * their arguments by value, so these stay valid while a write is suspended.
 */
#include "screens/training/details_view/session_tag_actions.h"

#include "common/notice_error_text.h"
#include "common/uuid.h"
#include "data/database/tags_table.h"
#include "features/tags/session_tag_service.h"
#include "features/tags/session_tag_writes.h"
#include "features/tags/tags_notifier.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "ui_kit/kit_core/color_utils.h"

#include <QRegularExpression>

namespace tavrolo::training_details_view {

namespace {

const QString tavroloIntegration = QStringLiteral("tavrolo");
const QString newTagColor = QStringLiteral("0xFF3B82F6");
constexpr QRgb fallbackMenuColor = 0xFF3B82F6;

// The caller chooses the end: the session's end for a typed tag, its start for one picked from the
// menu. Every call draws a new id, so assigning the same tag twice makes two separate records.
database::Tag assignment(const TagWriteServices &services,
                         const TaggedSession &session,
                         const QString &abstractTagId,
                         common::DateTime end)
{
    return {.id = services.newUuid(),
            .abstractTagId = abstractTagId,
            .startTime = session.startTime,
            .endTime = end,
            .startDay = session.startTime,
            .endDay = session.startTime,
            .sessionId = session.id,
            .comment = std::nullopt,
            .integration = tavroloIntegration};
}

} // namespace

TagWriteServices TagWriteServices::fromRegistry(runtime::ServiceRegistry &registry)
{
    // The clock and id functions run at each write, not here, so one set of services can be kept
    // for several writes.
    return {registry.tryFind<tags::SessionTagService>(),
            registry.tryFind<tags::SaveAbstractTagUseCase>(),
            [] { return runtime::Clock::shared()->now().toMSecsSinceEpoch(); },
            [] { return common::generateUuidV4(); }};
}

// Each blank is replaced on its own, so "Long Run" gives "long_run" and two blanks in a row give
// two underscores.
QString tagKeyOf(const QString &name)
{
    static const QRegularExpression blank(QStringLiteral("\\s"));
    return name.toLower().replace(blank, QStringLiteral("_"));
}

QCoro::Task<std::optional<TagNotice>>
addTagToSession(TagWriteServices services, TaggedSession session, QString name)
{
    // Without both services nothing is written and no notice is returned, the same as for an empty
    // name.
    if (name.isEmpty() || !services.canWrite()) {
        co_return std::nullopt;
    }
    const QString key = tagKeyOf(name);
    // The id joins the time and the key, as in "session_1700000000000_long_run", so the same name
    // added at another millisecond gets its own catalogue tag. The typed spelling survives in
    // customName.
    const database::AbstractTag tag{
        .id = QStringLiteral("session_%1_%2").arg(services.nowMs()).arg(key),
        .tagTypeCode = key,
        .customName = name,
        .integration = tavroloIntegration,
        .color = newTagColor};
    try {
        // An assignment to a catalogue tag that was never stored would point at nothing.
        const auto saved = co_await services.saveAbstractTag->call(tag);
        if (saved.isFailure()) {
            co_return TagNotice{true,
                                QStringLiteral("Failed to add tag: ") + saved.error().message};
        }
        // The assignment refers to the id made above, the one just saved.
        const auto assigned = co_await services.service->assignTagToSession(
            assignment(services, session, tag.id, session.endTime));
        if (assigned.isFailure()) {
            co_return TagNotice{true, assigned.error().message};
        }
    } catch (...) {
        co_return TagNotice{true,
                            QStringLiteral("Failed to add tag: ") + common::noticeErrorText()};
    }
    co_return TagNotice{false, QStringLiteral("Tag '%1' added to session").arg(name)};
}

std::vector<TagMenuEntry> tagMenuEntries(const std::vector<database::AbstractTag> &all)
{
    std::vector<TagMenuEntry> entries;
    entries.reserve(all.size());
    for (const auto &tag : all) {
        // A colour that cannot be parsed falls back to the default, so the tag still gets its
        // entry.
        const auto parsed = kit_core::parseColor(tag.color);
        entries.push_back({tag,
                           tags::abstractTagName(tag),
                           QColor::fromRgba(parsed ? parsed->argb : fallbackMenuColor)});
    }
    return entries;
}

QCoro::Task<TagNotice>
assignCatalogueTag(TagWriteServices services, TaggedSession session, database::AbstractTag tag)
{
    // Only the assignment service is needed here, since the tag is already in the catalogue;
    // canWrite() would ask for more.
    if (!services.service) {
        co_return TagNotice{true, QStringLiteral("Failed to assign tag: no tag store")};
    }
    try {
        const auto assigned = co_await services.service->assignTagToSession(
            assignment(services, session, tag.id, session.startTime));
        if (assigned.isFailure()) {
            co_return TagNotice{true, assigned.error().message};
        }
    } catch (...) {
        co_return TagNotice{true,
                            QStringLiteral("Failed to assign tag: ") + common::noticeErrorText()};
    }
    co_return TagNotice{false,
                        QStringLiteral("Tag '%1' assigned.").arg(tags::abstractTagName(tag))};
}

QCoro::Task<void> removeSessionTag(TagWriteServices services, QString tagId)
{
    if (!services.service) {
        co_return;
    }
    // The result is discarded on purpose, and the catch keeps a failed delete from reaching the
    // caller.
    try {
        (void)co_await services.service->removeTagFromSession(std::move(tagId));
    } catch (...) {
        // The chip stays while the stream still has the row; nothing more to tell.
    }
}

} // namespace tavrolo::training_details_view
