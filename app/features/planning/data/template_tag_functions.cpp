/*
 * Reads and writes the links between templates and the shared tag catalogue. The coroutines pack
 * their arguments into a small callable and hand it to the database, which runs it with a session:
 * as a read for the lookups, as a transaction for creating and linking a tag. The joined lookups
 * work in two steps, first the link rows, then the catalogue rows those links name, and put the
 * two together in memory. A link whose tag is not in the catalogue drops out of the result.
 */
#include "features/planning/data/template_tag_functions.h"

#include "common/date_time.h"
#include "data/database/query.h"
#include "data/database/session.h"
#include "data/database/tag_link_columns.h"
#include "data/database/tag_storage.h"
#include "data/database/tavrolo_database.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <unordered_map>

namespace tavrolo::planning {

namespace {

using database::AbstractTag;
using database::TemplateTag;

// Ids per IN list: well below the bound parameters a statement takes.
constexpr std::size_t idsPerRead = 400;

// The links of many templates, a bounded list of ids per statement.
std::vector<TemplateTag> templateTagLinks(database::Session &session,
                                          const std::vector<QString> &templateIds)
{
    std::vector<TemplateTag> links;
    // With 900 ids the windows are 0 to 400, 400 to 800 and 800 to 900; the min keeps the last one
    // inside the list. An empty list runs no statement.
    for (std::size_t from = 0; from < templateIds.size(); from += idsPerRead) {
        const auto to =
            templateIds.begin()
            + static_cast<std::ptrdiff_t>(std::min(templateIds.size(), from + idsPerRead));
        const std::vector<QString> part(templateIds.begin() + static_cast<std::ptrdiff_t>(from),
                                        to);
        for (TemplateTag &link : session.selectRows<database::TemplateTags>(
                 database::Query{.where = database::isIn(&TemplateTag::templateId, part)}))
            links.push_back(std::move(link));
    }
    return links;
}

// Looks up the tags of the links in batches and pairs them in memory, keeping the order of
// `links`.
std::vector<TemplateTagWithAbstractTag> joinWithCatalogue(database::Session &session,
                                                          const std::vector<TemplateTag> &links)
{
    std::vector<QString> tagIds;
    tagIds.reserve(links.size());
    for (const TemplateTag &link : links)
        tagIds.push_back(link.abstractTagId);
    // std::unique only drops neighbours that are equal, so the ids must be sorted first. Templates
    // often share tags, and this way each tag is asked for once.
    std::sort(tagIds.begin(), tagIds.end());
    tagIds.erase(std::unique(tagIds.begin(), tagIds.end()), tagIds.end());
    std::unordered_map<QString, AbstractTag> tags;
    for (std::size_t from = 0; from < tagIds.size(); from += idsPerRead) {
        const std::vector<QString> part(
            tagIds.begin() + static_cast<std::ptrdiff_t>(from),
            tagIds.begin()
                + static_cast<std::ptrdiff_t>(std::min(tagIds.size(), from + idsPerRead)));
        for (AbstractTag &tag : session.selectRows<database::AbstractTags>(
                 database::Query{.where = database::isIn(&AbstractTag::id, part)}))
            tags.emplace(tag.id, std::move(tag));
    }
    std::vector<TemplateTagWithAbstractTag> joined;
    for (const TemplateTag &link : links) {
        // A link to a tag that was not found is skipped, so the result can be shorter than
        // `links`. The tag is copied, not moved, because a later link may need the same one.
        if (const auto found = tags.find(link.abstractTagId); found != tags.end())
            joined.push_back({link, found->second});
    }
    return joined;
}

// Body of the read for many templates: one session serves both the links and the catalogue, and
// the joined rows are then grouped by template.
struct TagsOfTemplates
{
    std::vector<QString> templateIds;

    TemplateTagsById operator()(database::Session &session) const
    {
        TemplateTagsById byTemplate;
        for (TemplateTagWithAbstractTag &joined :
             joinWithCatalogue(session, templateTagLinks(session, templateIds)))
            byTemplate[joined.link.templateId].push_back(std::move(joined));
        return byTemplate;
    }
};

struct TemplateTagsWithCatalogue
{
    QString templateId;

    std::vector<TemplateTagWithAbstractTag> operator()(database::Session &session) const
    {
        const std::vector<TemplateTag> links = session.selectRows<database::TemplateTags>(
            database::Query{.where = database::equals(&TemplateTag::templateId, templateId)});
        return joinWithCatalogue(session, links);
    }
};

// Builds the id from the creation time and the name: "Long Run" at 1700000000000 becomes
// "template_1700000000000_long_run". Each whitespace character gives its own underscore, so two
// blanks give two.
QString createdTagId(const QString &name, const common::DateTime &now)
{
    QString code = name.toLower();
    for (QChar &c : code) {
        if (c.isSpace())
            c = u'_';
    }
    // The name goes in last, so a "%1" typed by the user stays as text and is not filled with the
    // time.
    return QStringLiteral("template_%1_%2").arg(now.millisecondsSinceEpoch()).arg(code);
}

// Body of the transaction: settles on a tag id, found or new, then stores the link to it. Both
// writes share one session, so a new tag and its link belong to the same transaction.
struct CreateAndLinkTag
{
    QString templateId;
    QString name;
    QString color;
    // Taken once by the caller, so the time in a new tag's id and the link's creation date agree.
    common::DateTime now;

    QString operator()(database::Session &session) const
    {
        std::vector<AbstractTag> matches = database::FindAbstractTagsByName{
            name, database::TagNameMatch::CustomNameOrTypeCode}(session);
        QString tagId;
        if (!matches.empty()) {
            // Several tags may carry the name; the first by id is taken so the link is stable.
            tagId = std::min_element(
                        matches.begin(),
                        matches.end(),
                        [](const AbstractTag &a, const AbstractTag &b) { return a.id < b.id; })
                        ->id;
        } else {
            // The name is stored as type code and as custom name, the two fields the search above
            // matches on. `color` is used only here; a tag that already exists keeps its own.
            const AbstractTag created{.id = createdTagId(name, now),
                                      .tagTypeCode = name,
                                      .customName = name,
                                      .integration = QStringLiteral("tavrolo_template"),
                                      .color = color};
            session.upsert(created);
            tagId = created.id;
        }
        // The link id is derived from the template id and the tag id, and the link is written for
        // found and new tags alike.
        session.upsert(TemplateTag{.id = database::tagLinkId(templateId, tagId),
                                   .templateId = templateId,
                                   .abstractTagId = tagId,
                                   .createdDate = now});
        return tagId;
    }
};

// Filters a list of ids down to those with a catalogue row.
struct CatalogueTagIds
{
    std::vector<QString> tagIds;

    std::vector<QString> operator()(database::Session &session) const
    {
        std::vector<QString> kept;
        if (tagIds.empty())
            return kept;
        std::vector<QString> found;
        for (const AbstractTag &tag : session.selectRows<database::AbstractTags>(
                 database::Query{.where = database::isIn(&AbstractTag::id, tagIds)}))
            found.push_back(tag.id);
        // Walks the input, not the rows, since the rows come in no set order. Input b, x, a, b
        // with rows a and b gives b, a, b: order and repeats survive, the unknown x goes.
        for (const QString &id : tagIds) {
            if (std::find(found.begin(), found.end(), id) != found.end())
                kept.push_back(id);
        }
        return kept;
    }
};

} // namespace

QCoro::Task<std::vector<QString>>
catalogueTagIds(std::shared_ptr<database::TavroloDatabase> database, std::vector<QString> tagIds)
{
    // The body is a local of the coroutine, so it lives until the awaited read is done.
    const CatalogueTagIds body{std::move(tagIds)};
    auto task = database->read(body);
    co_return co_await std::move(task);
}

QCoro::Task<std::vector<TemplateTagWithAbstractTag>>
getTemplateTagsWithColors(std::shared_ptr<database::TavroloDatabase> database, QString templateId)
{
    const TemplateTagsWithCatalogue body{std::move(templateId)};
    auto task = database->read(body);
    co_return co_await std::move(task);
}

QCoro::Task<TemplateTagsById>
getTemplateTagsWithColors(std::shared_ptr<database::TavroloDatabase> database,
                          std::vector<QString> templateIds)
{
    // Nothing to look up, so the database is not touched.
    if (templateIds.empty())
        co_return TemplateTagsById{};
    const TagsOfTemplates body{std::move(templateIds)};
    auto task = database->read(body);
    co_return co_await std::move(task);
}

QCoro::Task<QString> createAndAddTemplateTag(std::shared_ptr<database::TavroloDatabase> database,
                                             QString templateId,
                                             QString name,
                                             QString color)
{
    // Trimming serves the check only; the name goes on as typed, outer blanks included. Inside a
    // coroutine the exception reaches the caller at its co_await, not at the call.
    if (name.trimmed().isEmpty())
        throw std::invalid_argument("Tag name is empty");
    const CreateAndLinkTag body{
        std::move(templateId), std::move(name), std::move(color), common::DateTime::now()};
    auto task = database->transaction(body);
    co_return co_await std::move(task);
}

QString getDefaultTagColor()
{
    static constexpr std::array<const char *, 8> palette{"0xFF3B82F6",
                                                         "0xFF10B981",
                                                         "0xFFF59E0B",
                                                         "0xFFEF4444",
                                                         "0xFF8B5CF6",
                                                         "0xFF06B6D4",
                                                         "0xFFF97316",
                                                         "0xFF84CC16"};
    const std::int64_t millis = common::DateTime::now().millisecondsSinceEpoch();
    // The remainder of a negative number is negative in C++, hence the second step: -3 gives -3,
    // then 5, then 5. For 13 it is 5, 13, 5. The result stays within 0 to 7, the valid indices of
    // the palette.
    const auto index = static_cast<std::size_t>(((millis % 8) + 8) % 8);
    return QString::fromLatin1(palette[index]);
}

} // namespace tavrolo::planning
