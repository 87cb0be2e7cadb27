/*
 * Holds the tag writes and texts behind the tag dialogs, apart from any widget. saveTagForm
 * validates a form, builds the row with formTag and newTagId, and returns an error text or
 * nothing. The two assignment functions write one row at a time, stop at the first failure and
 * record each success in a set shared with the caller, so a second attempt continues instead of
 * writing duplicates. Failure results and exceptions end up in the same error text. The registry
 * is held by reference and must outlive the coroutines.
 */
#include "screens/tags/ui/tag_writes.h"

#include "common/uuid.h"
#include "core/widget_spec/color_parsing.h"
#include "features/tags/data/tag_repository.h"
#include "features/tags/usecases/tag_use_cases.h"
#include "l10n/l10n.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace tavrolo::tags_ui {

using l10n::L10n;

namespace {

constexpr auto ownIntegration = "tavrolo";

// Identifies one tag on one target. Session "s1" with tag "run" gives "session:s1", a newline,
// then "run"; the prefixes keep a session id from matching a date in milliseconds.
QString assignmentKey(const AssignmentRequest &request, const database::AbstractTag &tag)
{
    const QString target =
        request.sessionId ? QStringLiteral("session:") + *request.sessionId
                          : QStringLiteral("date:")
                                + QString::number(request.selectedDate.millisecondsSinceEpoch());
    return target + u'\n' + tag.id;
}

QString formFailure(bool editing, const QString &message)
{
    if (L10n::isFinnish())
        return QStringLiteral("Tunnisteen ")
               + (editing ? QStringLiteral("päivitä") : QStringLiteral("luo"))
               + QStringLiteral(" epäonnistui: ") + message;
    return QStringLiteral("Failed to ")
           + (editing ? QStringLiteral("update") : QStringLiteral("create"))
           + QStringLiteral(" tag: ") + message;
}

} // namespace

// Writes alpha first, in lowercase hex padded to eight digits: 0xFF9E9E9E becomes "#ff9e9e9e".
// Without the padding a value with a low alpha would lose its leading zeros and read as another
// colour.
QString tagColorText(std::uint32_t argb)
{
    return QStringLiteral("#%1").arg(argb, 8, 16, QLatin1Char('0'));
}

std::uint32_t tagColorOrDefault(const QString &text)
{
    const auto parsed = widget_spec::parseColor(text);
    return parsed ? parsed->argb : defaultTagColor;
}

std::uint32_t tagColorOrGrey(const QString &text)
{
    const auto parsed = widget_spec::parseColor(text);
    // Opaque grey in ARGB order, so a text that does not parse still gives a visible dot.
    return parsed ? parsed->argb : 0xFF9E9E9EU;
}

// A free name does not mean a free id, because renaming a tag keeps its id. If "Sleep" was renamed
// to "Nap", "custom_Sleep" is still taken, and a new "Sleep" gets something like
// "custom_Sleep_0a1b2c3d". Each try appends to the base, so the id does not grow with repeated
// collisions.
QString newTagId(const QString &trimmedName, const std::function<bool(const QString &)> &isTaken)
{
    const QString base = QStringLiteral("custom_") + trimmedName;
    QString id = base;
    while (isTaken(id))
        id = base
             + QStringLiteral("_%1").arg(
                 QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    return id;
}

// When editing, the id and integration are kept and newId is ignored. The type code follows the
// name only for this app's own tags; a tag from another integration keeps its code and changes
// just its custom name and colour.
database::AbstractTag formTag(const QString &trimmedName,
                              std::uint32_t color,
                              const std::optional<database::AbstractTag> &edited,
                              const QString &newId)
{
    if (!edited)
        return database::AbstractTag{.id = newId,
                                     .tagTypeCode = trimmedName,
                                     .customName = trimmedName,
                                     .integration = QString::fromLatin1(ownIntegration),
                                     .color = tagColorText(color)};
    const bool own = edited->integration == QLatin1String(ownIntegration);
    return database::AbstractTag{.id = edited->id,
                                 .tagTypeCode = own ? trimmedName : edited->tagTypeCode,
                                 .customName = trimmedName,
                                 .integration = edited->integration,
                                 .color = tagColorText(color)};
}

// Returns nothing on success and a text ready for display otherwise. The name is trimmed first, so
// a name of spaces counts as empty.
QCoro::Task<std::optional<QString>> saveTagForm(QString typedName,
                                                std::uint32_t color,
                                                std::optional<database::AbstractTag> edited,
                                                runtime::ServiceRegistry &registry)
{
    const QString name = typedName.trimmed();
    if (name.isEmpty())
        co_return L10n::pick(u"Tag name cannot be empty", u"Tunnisteen nimi ei voi olla tyhjä");
    const bool editing = edited.has_value();
    std::optional<QString> failure;
    try {
        tags::TagResult result = common::Success{};
        if (!editing) {
            const auto repository = registry.find<tags::AbstractTagRepository>();
            auto lookup = repository->findAbstractTagByName(name);
            // Checked only when creating. The text is returned directly and so does not get the
            // "Failed to create" prefix that formFailure adds to other errors.
            if (co_await std::move(lookup)) {
                if (L10n::isFinnish())
                    co_return QStringLiteral("Tunniste nimellä \"") + name
                        + QStringLiteral("\" on jo olemassa");
                co_return QStringLiteral("A tag with the name \"") + name
                    + QStringLiteral("\" already exists");
            }
            auto read = repository->getAbstractTags();
            const std::vector<database::AbstractTag> stored = co_await std::move(read);
            // Capturing the list by reference is fine because newTagId calls the check only before
            // it returns.
            const QString id = newTagId(name, [&stored](const QString &candidate) {
                return std::ranges::any_of(
                    stored, [&candidate](const auto &tag) { return tag.id == candidate; });
            });
            const auto save = registry.find<tags::SaveAbstractTagUseCase>();
            auto saving = save->call(formTag(name, color, std::nullopt, id));
            result = co_await std::move(saving);
        } else {
            // The empty id is never read, as formTag uses the edited tag's own id when one is
            // given.
            tags::UpdateAbstractTagParams params{edited->id, formTag(name, color, edited, {})};
            const auto update = registry.find<tags::UpdateAbstractTagUseCase>();
            auto updating = update->call(std::move(params));
            result = co_await std::move(updating);
        }
        if (result.isFailure())
            failure = result.error().message;
    } catch (...) {
        failure = runtime::errorMessage();
    }
    if (failure)
        co_return formFailure(editing, *failure);
    co_return std::nullopt;
}

// Returns null for a pair not written yet. The pointer refers to the stored model, so callers copy
// what they want to keep.
const TagModel *WrittenAssignments::find(const AssignmentRequest &request,
                                         const database::AbstractTag &tag) const
{
    const auto found = m_written.find(assignmentKey(request, tag));
    return found == m_written.end() ? nullptr : &found->second;
}

void WrittenAssignments::add(const AssignmentRequest &request,
                             const database::AbstractTag &tag,
                             TagModel model)
{
    m_written.insert_or_assign(assignmentKey(request, tag), std::move(model));
}

// Gives back either a model for every selected tag or an error, never a partial list. Rows written
// before a failure stay in the table and are remembered in `written`.
QCoro::Task<AssignmentOutcome> assignSelectedTags(AssignmentRequest request,
                                                  std::shared_ptr<WrittenAssignments> written,
                                                  runtime::ServiceRegistry &registry)
{
    if (request.selectedTags.empty())
        co_return AssignmentOutcome{
            std::nullopt,
            L10n::pick(u"Please select a tag to assign", u"Valitse määritettävä tunniste")};
    // Without a shared record this one lives only for the call, so a later attempt would not know
    // what has been written.
    if (!written)
        written = std::make_shared<WrittenAssignments>();
    std::vector<TagModel> models;
    for (const database::AbstractTag &tag : request.selectedTags) {
        // With tags A, B and C and a failure at B, only A is recorded. The next call with the same
        // record reuses A's model, writes B and C, and returns all three in the selected order.
        if (const TagModel *done = written->find(request, tag)) {
            models.push_back(*done);
            continue;
        }
        const common::DateTime at = request.selectedDate;
        // An assignment marks a moment, not a span: start, end and both days take the same value.
        database::Tag row{.id = common::generateUuidV4(),
                          .abstractTagId = tag.id,
                          .startTime = at,
                          .endTime = at,
                          .startDay = at,
                          .endDay = at,
                          .sessionId = request.sessionId,
                          .comment = request.comment,
                          .integration = QString::fromLatin1(ownIntegration)};
        std::optional<QString> failure;
        try {
            const auto assign = registry.find<tags::AssignTagToSessionUseCase>();
            // Passed without a move because the row is read again below to build the model.
            auto writing = assign->call({row});
            const tags::TagResult result = co_await std::move(writing);
            if (result.isFailure())
                failure = result.error().message;
        } catch (...) {
            failure = runtime::errorMessage();
        }
        if (failure)
            co_return AssignmentOutcome{
                std::nullopt,
                L10n::pick(u"Failed to assign tag: ", u"Tunnisteen määrittäminen epäonnistui: ")
                    + *failure};
        TagModel model{.integration = row.integration,
                       .id = row.id,
                       .tagTypeCode = tag.id,
                       .startTime = at,
                       .endTime = at,
                       .startDay = at,
                       .endDay = at,
                       .comment = request.comment,
                       .customName = tag.customName,
                       .sessionId = request.sessionId,
                       .color = tag.color,
                       .abstractTagId = tag.id};
        // Recorded only after the write has succeeded, and before the model is moved into the
        // result.
        written->add(request, tag, model);
        models.push_back(std::move(model));
    }
    co_return AssignmentOutcome{std::move(models), std::nullopt};
}

QCoro::Task<BulkAssignmentOutcome> assignTagsToSessions(std::vector<TaggedSessionStart> sessions,
                                                        std::vector<TagModel> tags,
                                                        std::shared_ptr<std::set<QString>> written,
                                                        runtime::ServiceRegistry &registry)
{
    if (!written)
        written = std::make_shared<std::set<QString>>();
    // Counts the requested pairs, not the rows written: 3 sessions and 2 tags give 6, even when
    // some are skipped or a later write fails.
    BulkAssignmentOutcome outcome{static_cast<int>(sessions.size() * tags.size()), std::nullopt};
    const auto useCase = registry.find<tags::AssignTagToSessionUseCase>();
    for (const TaggedSessionStart &session : sessions) {
        // The day is the local one. A session starting at 22:30 UTC in a zone two hours ahead
        // starts at 00:30 local time and belongs to the next day.
        const common::DateTime day = session.startTime.toLocal().startOfDay();
        for (const TagModel &tag : tags) {
            // A newline separates the two ids, and the tag part is the model's own id, not its
            // abstract tag id.
            const QString key = session.id + u'\n' + tag.id;
            if (written->contains(key))
                continue;
            // Unlike assignSelectedTags, the row keeps the comment and integration that the tag
            // model carries.
            database::Tag row{.id = common::generateUuidV4(),
                              .abstractTagId = tag.abstractTagId,
                              .startTime = session.startTime,
                              .endTime = session.startTime,
                              .startDay = day,
                              .endDay = day,
                              .sessionId = session.id,
                              .comment = tag.comment,
                              .integration = tag.integration};
            std::optional<QString> failure;
            try {
                auto writing = useCase->call({row});
                const tags::TagResult result = co_await std::move(writing);
                if (result.isFailure())
                    failure = result.error().message;
            } catch (...) {
                failure = runtime::errorMessage();
            }
            if (failure) {
                logging::getLogger().error(QStringLiteral("Error assigning tags: ") + *failure);
                outcome.error = *failure;
                co_return outcome;
            }
            written->insert(key);
        }
    }
    co_return outcome;
}

// Rounds instead of cutting off, which matters at the band limits: 0.796 becomes 80 and counts as
// high, while truncation would give 79 and medium.
int similarityPercent(double score)
{
    return static_cast<int>(std::lround(score * 100.0));
}

// The checks run from the top down, and each limit belongs to the higher band: 80 is high, 79 and
// 60 are medium, 59 is low.
SimilarityBand similarityBand(int percent)
{
    if (percent >= 80)
        return SimilarityBand::high;
    if (percent >= 60)
        return SimilarityBand::medium;
    return SimilarityBand::low;
}

// Each count picks its own singular or plural, so 1 and 3 give "Assign 1 tag to 3 sessions"; zero
// takes the plural.
QString similarSessionsAssignSummary(int tags, int sessions)
{
    if (L10n::isFinnish())
        return QStringLiteral("Määritä ")
               + (tags == 1 ? QStringLiteral("1 tunniste")
                            : QString::number(tags) + QStringLiteral(" tunnistetta"))
               + QStringLiteral(" kohteeseen ")
               + (sessions == 1 ? QStringLiteral("1 harjoitus")
                                : QString::number(sessions) + QStringLiteral(" harjoitusta"));
    return QStringLiteral("Assign ")
           + (tags == 1 ? QStringLiteral("1 tag") : QString::number(tags) + QStringLiteral(" tags"))
           + QStringLiteral(" to ")
           + (sessions == 1 ? QStringLiteral("1 session")
                            : QString::number(sessions) + QStringLiteral(" sessions"));
}

QString assignedTagsMessage(int count)
{
    if (L10n::isFinnish())
        return count == 1
                   ? QStringLiteral("1 tunniste määritettiin valituille harjoituksille.")
                   : QString::number(count)
                         + QStringLiteral(" tunnistetta määritettiin valituille harjoituksille.");
    return count == 1
               ? QStringLiteral("1 tag assigned to selected sessions.")
               : QString::number(count) + QStringLiteral(" tags assigned to selected sessions.");
}

// Only the first letter of the whole text is raised and the rest is lowered: "RUNNING" becomes
// "Running".
QString sessionTitle(const QString &type)
{
    if (type.isEmpty())
        return L10n::pick(u"Unknown session", u"Tuntematon harjoitus");
    return type.left(1).toUpper() + type.mid(1).toLower();
}

} // namespace tavrolo::tags_ui
