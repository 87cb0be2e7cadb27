/*
 * Covers both ends of a table's query: which variables to ask for, and how the returned rows
 * become what the table shows. shapeTableRows owns its rows and works in a fixed sequence of sort,
 * tag collection and cut, and each later step relies on the one before. Problems with the order or
 * limit fail the whole call with a text, whereas a malformed tag object is dropped and the rest
 * carry on. The current time is passed in by the caller, not read here.
 */
#include "screens/common_components/query_widgets/data_table/table_rows.h"

#include "core/metric_query/order_by_list.h"
#include "screens/common_components/query_widgets/data_table/table_columns.h"

#include <algorithm>

namespace tavrolo::query_widgets {

using metric_query::Row;
using metric_query::Rows;
using metric_query::Value;
using session_routes::TagModel;

namespace {

bool contains(const std::vector<QString> &list, const QString &key)
{
    return std::find(list.begin(), list.end(), key) != list.end();
}

// A text field of a tag object: absent or null gives none, a text itself, anything else fails.
bool readText(const Row &object, QStringView key, std::optional<QString> &out)
{
    const Value *value = object.find(key);
    if (!value || value->isNull()) {
        out.reset();
        return true;
    }
    if (!value->isText())
        return false;
    out = value->toText();
    return true;
}

// One field of the wrong kind rejects the whole tag, and the checks stop at the first such field.
std::optional<TagModel> tagFromObject(const Row &object, common::DateTime now)
{
    std::optional<QString> id, abstractTagId, tagTypeCode, customName, color, sessionId;
    if (!readText(object, u"id", id) || !readText(object, u"abstractTagId", abstractTagId)
        || !readText(object, u"tagTypeCode", tagTypeCode)
        || !readText(object, u"customName", customName) || !readText(object, u"color", color)
        || !readText(object, u"sessionId", sessionId))
        return std::nullopt;
    TagModel tag;
    // Missing id and code fields become empty texts, while customName and sessionId stay unset, so
    // a reader can still tell that they were absent.
    tag.id = id.value_or(QString());
    tag.abstractTagId = abstractTagId.value_or(QString());
    tag.tagTypeCode = tagTypeCode.value_or(QString());
    tag.customName = customName;
    tag.color = color.value_or(QStringLiteral("0xFF000000"));
    tag.sessionId = sessionId;
    tag.startTime = now;
    tag.endTime = now;
    tag.startDay = now;
    tag.endDay = now;
    return tag;
}

} // namespace

QStringList tableQueryVariables(const std::vector<QString> &columns,
                                metric_query::DomainType domain,
                                bool showTags,
                                const std::vector<widget_spec::TavroloFilter> &filters)
{
    // A substring test, so a filter on "training.tags" counts as well as one on "tags".
    const bool filtersOnTags =
        std::any_of(filters.begin(), filters.end(), [](const widget_spec::TavroloFilter &filter) {
            return filter.metric.contains(u"tags");
        });
    // Keys are compared exactly, so columns should be resolved first: a short "start_time" would
    // not stop "training.start_time" from being added. For example, "training.distance" in a
    // training table with tags shown gives that key, then "training.start_time", then "tags".
    QStringList variables(columns.begin(), columns.end());
    if (const auto dateColumn = tableDateColumn(domain);
        dateColumn && !contains(columns, *dateColumn))
        variables.append(*dateColumn);
    const QString tags = QStringLiteral("tags");
    if ((filtersOnTags || showTags) && !contains(columns, tags))
        variables.append(tags);
    return variables;
}

std::vector<TagModel> extractTagModelsFromResults(const Rows &rows, common::DateTime now)
{
    // Counted first: tag models are large, and growing the list would move them repeatedly.
    std::size_t count = 0;
    for (const Row &row : rows) {
        // An upper bound used only for reserving: it also counts entries that the second pass
        // skips.
        if (const Value *objects = row.find(u"_tagObjects"); objects && objects->isList())
            count += objects->toList().size();
    }
    std::vector<TagModel> tags;
    tags.reserve(count);
    for (const Row &row : rows) {
        const Value *objects = row.find(u"_tagObjects");
        if (!objects || !objects->isList())
            continue;
        for (const Value &object : objects->toList()) {
            if (!object.isMap())
                continue;
            if (auto tag = tagFromObject(object.toMap(), now))
                tags.push_back(std::move(*tag));
        }
    }
    return tags;
}

common::Result<ShapedTableRows, QString>
shapeTableRows(Rows rows, const TableRowShape &shape, common::DateTime now)
{
    // Without a key the rows keep the order the query returned. The sort works on rows in place,
    // and its result is checked only for failure.
    if (shape.orderBy) {
        const auto direction = shape.orderType == widget_spec::OrderType::Ascending
                                   ? metric_query::OrderType::Ascending
                                   : metric_query::OrderType::Descending;
        const auto ordered = metric_query::orderMapsBy(*shape.orderBy, direction, rows);
        if (ordered.isFailure())
            return common::Failure{ordered.error().message};
    }
    ShapedTableRows shaped;
    // Placed between sort and cut: with 10 rows and a limit of 3, tags come from all 10, in sorted
    // order. When collected but none are found, the list is set and empty, which differs from not
    // collected.
    if (shape.collectTags)
        shaped.tags = extractTagModelsFromResults(rows, now);
    if (shape.maxItems) {
        // Must precede the cast, since -1 as an unsigned size would be huge and the limit would
        // silently do nothing. Zero is valid and keeps no rows.
        if (*shape.maxItems < 0)
            return common::Failure{
                QStringLiteral("Row limit cannot be negative: %1").arg(*shape.maxItems)};
        // Guards against growth: resizing 5 rows to a limit of 10 would append five empty ones.
        if (rows.size() > static_cast<std::size_t>(*shape.maxItems))
            rows.resize(static_cast<std::size_t>(*shape.maxItems));
    }
    // Moved last, because the tag collection and the cut both still need the rows.
    shaped.rows = std::move(rows);
    return shaped;
}

} // namespace tavrolo::query_widgets
