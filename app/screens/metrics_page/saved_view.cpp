/*
 * Converts saved views to and from JSON, either as a whole map or as separate texts for the graph
 * list and the filter list. Both reading routes end in the same list readers, so an element is
 * checked alike whichever way it arrives. Structural errors surface as SavedViewFormatError, while
 * a missing or mistyped name or timestamp falls back to a default. Writing delegates each graph,
 * filter and range to its own toMap.
 */
#include "screens/metrics_page/saved_view.h"

#include "common/capped_json_parse.h"
#include "common/json_array_of.h"
#include "common/json_member.h"

namespace tavrolo::metrics_page {

using widget_spec::Json;

namespace {

[[noreturn]] void fail(const QString &what)
{
    throw SavedViewFormatError(what.toStdString());
}

// Turns a failed read into an exception whose text starts with the given label, as in "Saved view
// filter: " plus the reader's error. The value is returned as a copy, so it outlives a temporary
// read result.
template<typename T>
T readOrThrow(const widget_spec::ReadResult<T> &read, const QString &what)
{
    if (read.isFailure())
        fail(what + QStringLiteral(": ") + read.errorOrNull()->toString());
    return *read.dataOrNull();
}

// All or nothing: if the third of five elements is malformed, the exception discards the two
// already read. The order of the array is kept.
std::vector<chart_core::GraphConfiguration> graphsOf(const Json &list)
{
    if (!list.is_array())
        fail(QStringLiteral("Saved view graphs must be an array"));
    std::vector<chart_core::GraphConfiguration> graphs;
    graphs.reserve(list.size());
    for (const Json &element : list)
        graphs.push_back(readOrThrow(chart_core::GraphConfiguration::fromMap(element),
                                     QStringLiteral("Saved view graph")));
    return graphs;
}

std::vector<widget_spec::TavroloFilter> filtersOf(const Json &list)
{
    if (!list.is_array())
        fail(QStringLiteral("Saved view filters must be an array"));
    std::vector<widget_spec::TavroloFilter> filters;
    filters.reserve(list.size());
    for (const Json &element : list)
        filters.push_back(readOrThrow(widget_spec::TavroloFilter::fromMap(element),
                                      QStringLiteral("Saved view filter")));
    return filters;
}

// An absent or non-numeric time becomes the epoch (0 ms) instead of an error, so a view without
// timestamps still loads.
common::DateTime timeOf(const Json &map, const char *key)
{
    const auto *found = common::jsonMember(map, key);
    if (!found || !found->is_number())
        return common::DateTime::fromMillisecondsSinceEpoch(0);
    return common::DateTime::fromMillisecondsSinceEpoch(found->get<std::int64_t>());
}

// Accepts any JSON value within the size limit; that it is an array is checked by the list reader
// the result is passed to. The text "{}" therefore passes here and is refused there.
Json parseArray(const QString &text, const char *what)
{
    // The parser gets only a view of these bytes, so they need a named variable that lives through
    // the call.
    const QByteArray bytes = text.toUtf8();
    // The limit is 16 * 1,048,576 = 16,777,216 and is set against the UTF-8 bytes, not the
    // characters of the text.
    auto parsed = common::parseCappedJson(std::string_view(bytes.constData(), bytes.size()),
                                          {.maxBytes = std::size_t{16} << 20});
    if (parsed.isFailure())
        fail(QString::fromUtf8(what) + QStringLiteral(": ")
             + QString::fromStdString(*parsed.errorOrNull()));
    return *parsed.dataOrNull();
}

} // namespace

Json SavedView::toMap() const
{
    Json map = Json::object();
    map["name"] = name.toStdString();
    map["graphs"] = common::jsonArrayOf<Json>(graphs, &chart_core::GraphConfiguration::toMap);
    map["filters"] = common::jsonArrayOf<Json>(filters, &widget_spec::TavroloFilter::toMap);
    // A view without a range still gets the key, with an explicit null.
    map["timeRange"] = timeRange ? timeRange->toMap() : Json(nullptr);
    map["createdAt"] = createdAt.millisecondsSinceEpoch();
    map["updatedAt"] = updatedAt.millisecondsSinceEpoch();
    return map;
}

SavedView SavedView::fromMap(const Json &map)
{
    if (!map.is_object())
        fail(QStringLiteral("A saved view must be a JSON object"));
    SavedView view;
    // A name that is not a string is ignored and the view keeps its default name, whereas
    // malformed graphs, filters or a malformed range make the whole read throw.
    if (const auto found = map.find("name"); found != map.end() && found->is_string())
        view.name = QString::fromStdString(found->get<std::string>());
    if (const auto *found = common::presentJsonMember(map, "graphs"))
        view.graphs = graphsOf(*found);
    if (const auto *found = common::presentJsonMember(map, "filters"))
        view.filters = filtersOf(*found);
    if (const auto *found = common::presentJsonMember(map, "timeRange"))
        view.timeRange = readOrThrow(widget_spec::TavroloTimeRange::fromMap(*found),
                                     QStringLiteral("Saved view time range"));
    view.createdAt = timeOf(map, "createdAt");
    view.updatedAt = timeOf(map, "updatedAt");
    return view;
}

// An argument of none keeps the current value, so an empty list and none differ: passing none, an
// empty list and none clears the filters but keeps graphs and range. A range can be replaced this
// way but not removed.
SavedView SavedView::copyWith(std::optional<std::vector<chart_core::GraphConfiguration>> newGraphs,
                              std::optional<std::vector<widget_spec::TavroloFilter>> newFilters,
                              std::optional<widget_spec::TavroloTimeRange> newTimeRange) const
{
    SavedView copy = *this;
    if (newGraphs)
        copy.graphs = std::move(*newGraphs);
    if (newFilters)
        copy.filters = std::move(*newFilters);
    if (newTimeRange)
        copy.timeRange = std::move(newTimeRange);
    // The update time moves on even when no argument was given; the creation time stays that of
    // the source view.
    copy.updatedAt = common::DateTime::now();
    return copy;
}

QString graphsToJson(const std::vector<chart_core::GraphConfiguration> &graphs)
{
    const Json list = common::jsonArrayOf<Json>(graphs, &chart_core::GraphConfiguration::toMap);
    return QString::fromStdString(list.dump());
}

QString filtersToJson(const std::vector<widget_spec::TavroloFilter> &filters)
{
    const Json list = common::jsonArrayOf<Json>(filters, &widget_spec::TavroloFilter::toMap);
    return QString::fromStdString(list.dump());
}

std::vector<chart_core::GraphConfiguration> graphsFromJson(const QString &text)
{
    return graphsOf(parseArray(text, "Saved view graphs"));
}

std::vector<widget_spec::TavroloFilter> filtersFromJson(const QString &text)
{
    return filtersOf(parseArray(text, "Saved view filters"));
}

} // namespace tavrolo::metrics_page
