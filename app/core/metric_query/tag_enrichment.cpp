/*
 * Attaches tags to query result rows by session and by day. enrichWithTags first lets loadTags
 * collect the session ids and dates of the rows and await the source, then passes the loaded tags
 * to assignTags, which works without suspending. There each usable tag is turned into its row form
 * once, and session and day lookups hold pointers to those prepared tags. Session tags come first
 * in a row, followed by the day's tags whose ids are not there yet.
 */
#include "core/metric_query/tag_enrichment.h"

#include "core/metric_query/internal/row_date_extraction.h"
#include "core/metric_query/row_dates.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace tavrolo::metric_query {

namespace {
Value optionalText(const std::optional<QString> &text)
{
    return text ? Value(*text) : Value();
}

Value optionalDate(const std::optional<common::DateTime> &date)
{
    return date ? Value(date->toLocal()) : Value();
}

// Absent fields are stored as null values, so the map has the same keys for a sparse tag as for a
// full one.
Row tagObject(const RowTag &tag)
{
    return Row{{QStringLiteral("id"), tag.id},
               {QStringLiteral("customName"), optionalText(tag.customName)},
               {QStringLiteral("tagTypeCode"), optionalText(tag.tagTypeCode)},
               {QStringLiteral("color"), optionalText(tag.color)},
               {QStringLiteral("sessionId"), optionalText(tag.sessionId)},
               {QStringLiteral("startDay"), optionalDate(tag.startDay)},
               {QStringLiteral("endDay"), optionalDate(tag.endDay)},
               {QStringLiteral("abstractTagId"), optionalText(tag.abstractTagId)}};
}

// An empty text counts as absent: customName "" with tagTypeCode "sick" gives "sick". With neither
// there is no name.
std::optional<QString> tagName(const RowTag &tag)
{
    if (tag.customName && !tag.customName->isEmpty())
        return tag.customName;
    if (tag.tagTypeCode && !tag.tagTypeCode->isEmpty())
        return tag.tagTypeCode;
    return std::nullopt;
}

// The same tag is shown on many rows: its map and name are made once.
struct PreparedTag
{
    // Points into the caller's tag vectors, which must stay unchanged while assignTags runs.
    const RowTag *tag;
    Value object;
    std::optional<QString> name;
};

// Both ends are inclusive. A tag lacking either end covers no day.
bool coversDay(const RowTag &tag, const common::DateTime &day)
{
    return tag.startDay && tag.endDay && !tag.startDay->isAfter(day) && !tag.endDay->isBefore(day);
}

// The "tags" and "_tagObjects" values of a list of tags.
struct TagValues
{
    Value names;
    Value objects;
};

TagValues tagValues(const std::vector<const PreparedTag *> &tags)
{
    ValueList names;
    ValueList objects;
    for (const PreparedTag *tag : tags) {
        // A nameless tag still adds its object, so the two lists can differ in length and must not
        // be paired by index.
        if (tag->name)
            names.emplace_back(*tag->name);
        objects.push_back(tag->object);
    }
    return {std::move(names), std::move(objects)};
}

// The tags covering one day, with their row values made once for all rows of the day.
struct DayTags
{
    std::vector<const PreparedTag *> tags;
    TagValues values;
};

} // namespace

Rows assignTags(Rows rows,
                const std::vector<RowTag> &sessionTags,
                const std::vector<RowTag> &dateRangeTags)
{
    std::vector<PreparedTag> prepared;
    // The lookups keep pointers to elements of prepared, so it must not reallocate while it is
    // filled. The sum is an upper bound, since session tags without a sessionId are skipped.
    prepared.reserve(sessionTags.size() + dateRangeTags.size());
    QHash<QString, std::vector<const PreparedTag *>> bySession;
    for (const RowTag &tag : sessionTags) {
        if (!tag.sessionId)
            continue;
        prepared.push_back({&tag, tagObject(tag), tagName(tag)});
        bySession[*tag.sessionId].push_back(&prepared.back());
    }
    // Range tags start here: with three session tags, one of them lacking a sessionId, this is 2.
    const std::size_t firstRangeTag = prepared.size();
    for (const RowTag &tag : dateRangeTags)
        prepared.push_back({&tag, tagObject(tag), tagName(tag)});

    // Rows share few distinct days; the covering tags of each day are found once.
    QHash<std::int64_t, DayTags> byDay;
    // The returned reference points into byDay and may be invalidated by the next insertion, so it
    // is used only within the current row's iteration.
    const auto tagsOfDay = [&](const common::DateTime &day) -> const DayTags & {
        auto found = byDay.find(day.microsecondsSinceEpoch());
        if (found != byDay.end())
            return *found;
        DayTags covering;
        for (std::size_t i = firstRangeTag; i < prepared.size(); ++i) {
            if (coversDay(*prepared[i].tag, day))
                covering.tags.push_back(&prepared[i]);
        }
        covering.values = tagValues(covering.tags);
        return *byDay.emplace(day.microsecondsSinceEpoch(), std::move(covering));
    };

    const QString tagsKey = QStringLiteral("tags");
    const QString objectsKey = QStringLiteral("_tagObjects");
    common::LocalCalendar calendar;
    std::vector<const PreparedTag *> rowTags;
    for (Row &row : rows) {
        rowTags.clear();
        if (const auto sessionId = extractSessionId(row)) {
            const auto found = bySession.constFind(*sessionId);
            if (found != bySession.cend())
                rowTags = *found;
        }
        const auto day = internal::extractDate(row, calendar);
        const DayTags *dayTags = day ? &tagsOfDay(*day) : nullptr;
        if (rowTags.empty() && dayTags && !dayTags->tags.empty()) {
            // The common case: only the day's tags, whose values all rows of the day share.
            row.set(tagsKey, dayTags->values.names);
            row.set(objectsKey, dayTags->values.objects);
            continue;
        }
        // Session [a, b] and day [b, c] give [a, b, c]; the session's b is the one kept.
        if (dayTags) {
            for (const PreparedTag *tag : dayTags->tags) {
                const bool known = std::any_of(rowTags.begin(), rowTags.end(), [&](const auto *t) {
                    return t->tag->id == tag->tag->id;
                });
                if (!known)
                    rowTags.push_back(tag);
            }
        }
        if (rowTags.empty())
            continue;
        TagValues values = tagValues(rowTags);
        row.set(tagsKey, std::move(values.names));
        row.set(objectsKey, std::move(values.objects));
    }
    return rows;
}

namespace {
struct LoadedTags
{
    std::vector<RowTag> sessionTags;
    std::vector<RowTag> dateRangeTags;
};

QCoro::Task<LoadedTags> loadTags(const Rows &rows, RowTagSource &source)
{
    QStringList sessionIds;
    QSet<QString> seenIds;
    common::LocalCalendar calendar;
    std::vector<common::DateTime> dates;
    for (const Row &row : rows) {
        // The set answers whether an id was seen, while the list keeps the order of first
        // appearance.
        if (const auto id = extractSessionId(row); id && !seenIds.contains(*id)) {
            seenIds.insert(*id);
            sessionIds.append(*id);
        }
        if (const auto date = internal::extractDate(row, calendar))
            dates.push_back(*date);
    }
    LoadedTags loaded;
    if (!sessionIds.isEmpty())
        loaded.sessionTags = co_await source.tagsForSessions(sessionIds);
    // The check also guards the dereference below, as minmax_element yields the end iterator for
    // an empty list. The query spans the earliest to the latest date, so rows on days 1 and 9 also
    // load a tag covering only day 5; coversDay later leaves it out.
    if (!dates.empty()) {
        const auto [earliest, latest] = std::minmax_element(dates.begin(), dates.end());
        loaded.dateRangeTags = co_await source.tagsForDateRange(*earliest, *latest);
    }
    co_return loaded;
}
} // namespace

QCoro::Task<Rows> enrichWithTags(Rows rows, RowTagSource *source)
{
    if (rows.empty() || !source)
        co_return rows;
    // loadTags takes the rows by reference; they live in this coroutine's frame and may be moved
    // only after the await has finished.
    const LoadedTags loaded = co_await loadTags(rows, *source);
    co_return assignTags(std::move(rows), loaded.sessionTags, loaded.dateRangeTags);
}

} // namespace tavrolo::metric_query
