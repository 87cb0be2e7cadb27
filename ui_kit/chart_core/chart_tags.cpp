/*
 * Collects the tags attached to raw chart rows and finds them again by x value. Building the index
 * gives each row of each series a running ordinal, stores its tags under that ordinal and files
 * tagged rows by local day or by raw x value. A look-up gathers the ordinals for an x, sorts them
 * and merges their tags by name. Building and look-up derive the x key and the day through the
 * same helpers, and must go on doing so to match.
 */
#include "ui_kit/chart_core/chart_tags.h"

#include "common/date_time.h"
#include "ui_kit/chart_core/json_row_dates.h"
#include "ui_kit/chart_core/row_json.h"
#include "ui_kit/kit_core/color_utils.h"

#include <algorithm>
#include <array>
#include <vector>

namespace tavrolo::chart_core {

using widget_spec::Json;
using widget_spec::XAxisType;

namespace {

constexpr ArgbColor tagBlue{0xFF2196F3U};

// An empty result means a category axis without a field; callers take it as a sign that no row has
// an x.
std::string rowXKeyOf(XAxisType axisType, const std::optional<QString> &xField)
{
    switch (axisType) {
    case XAxisType::Category:
        return xField ? xField->toStdString() : std::string();
    case XAxisType::Record:
        return "index";
    default:
        // The time-of-day axes read their x from the row's time, as the chart places the points.
        return rowDateKeyOf(axisType);
    }
}

std::optional<std::int64_t> localDayOf(const Json &value)
{
    const std::optional<common::DateTime> date = rowDateTimeOf(value);
    if (!date)
        return std::nullopt;
    // The day is taken after the change to local time: 23:30 UTC falls on the next day in a zone
    // two hours ahead. The Julian day number makes a plain integer key.
    return date->toLocal().date().toJulianDay();
}

QString textOf(const Json &value)
{
    // A string is taken as it is, since dump() would put quotes around it; other values use their
    // JSON text, so 42 reads as 42.
    return value.is_string() ? QString::fromStdString(value.get<std::string>())
                             : QString::fromStdString(value.dump());
}

// The keys a flat tag's name may stand under, in the order they are read.
constexpr std::array<const char *, 3> flatTagNameKeys{
    "tag.tag", "tag.abstractTagId", "tag.abstract_tag_id"};
constexpr const char *tagObjectsKey = "_tagObjects";

// A key that holds null is passed over like an absent one, and the next is tried. The result
// points into the row and is valid only as long as the row is.
template<typename Keys>
const Json *firstPresent(const Json &row, const Keys &keys)
{
    for (const char *key : keys) {
        const auto found = row.find(key);
        if (found != row.end() && !found->is_null())
            return &*found;
    }
    return nullptr;
}

std::optional<QString> tagObjectName(const Json &tag)
{
    // An empty or non-string entry falls through to the next key, so an empty customName does not
    // hide an abstractTagId.
    for (const char *key : {"customName", "abstractTagId", "tagTypeCode"}) {
        const auto found = tag.find(key);
        if (found != tag.end() && found->is_string() && !found->get<std::string>().empty())
            return QString::fromStdString(found->get<std::string>());
    }
    return std::nullopt;
}

void addTagObjects(const Json &row, std::vector<ChartTag> &tags)
{
    const auto objects = row.find(tagObjectsKey);
    if (objects == row.end() || !objects->is_array())
        return;
    for (const Json &tag : *objects) {
        if (!tag.is_object())
            continue;
        const auto name = tagObjectName(tag);
        // A tag without a usable name is dropped, while the others of the row are kept.
        if (!name)
            continue;
        const auto color = tag.find("color");
        const bool hasText = color != tag.end() && color->is_string();
        // Kept in a named variable because the QStringView passed on only refers to its
        // characters.
        const QString colorText =
            hasText ? QString::fromStdString(color->get<std::string>()) : QString();
        tags.push_back(
            {*name, parseTagColor(hasText ? std::optional<QStringView>(colorText) : std::nullopt)});
    }
}

void addFlatTag(const Json &row, std::vector<ChartTag> &tags)
{
    const Json *name = firstPresent(row, flatTagNameKeys);
    if (!name)
        return;
    const Json *color = firstPresent(
        row, std::array<const char *, 3>{"tag.color", "tag.tagColor", "tag.tag_color"});
    const QString colorText = color ? textOf(*color) : QString();
    tags.push_back({textOf(*name),
                    parseTagColor(color ? std::optional<QStringView>(colorText) : std::nullopt)});
}

} // namespace

ArgbColor parseTagColor(std::optional<QStringView> text)
{
    if (!text)
        return tagBlue;
    // Text that does not parse gets the same blue as absent text.
    return kit_core::parseColor(*text).value_or(tagBlue);
}

ChartTagIndex::ChartTagIndex(std::span<const chart_core::TavroloVariableWithData> seriesList,
                             XAxisType axisType,
                             const std::optional<QString> &xField)
    : m_axisType(axisType)
    , m_xKey(rowXKeyOf(axisType, xField))
{
    for (const auto &series : seriesList) {
        for (const metric_query::Row &row : series.data)
            addRawRow(row);
    }
}

void ChartTagIndex::addRow(const Json &row, std::size_t ordinal)
{
    RowTags tags;
    if (row.is_object() && !m_xKey.empty()) {
        addTagObjects(row, tags);
        addFlatTag(row, tags);
    }
    // Stored even when empty, so that a row's ordinal stays its position in m_rowTags. If the
    // first series has 3 rows, the second starts at ordinal 3.
    m_rowTags.push_back(std::move(tags));
    if (m_rowTags.back().empty())
        return;
    const auto x = row.find(m_xKey);
    // A tagged row without an x is filed under a null value, which is also what tagsAtRow looks up
    // for such a row.
    const Json xValue = x == row.end() ? Json() : *x;
    // On the date axis an x that does not read as a date falls back to the map by value.
    const auto day = m_axisType == XAxisType::Date ? localDayOf(xValue) : std::nullopt;
    if (day)
        m_rowsByDay[*day].push_back(ordinal);
    else
        m_rowsByValue[xValue].push_back(ordinal);
}

void ChartTagIndex::addRawRow(const metric_query::Row &row)
{
    // Most rows carry no tag: only tagged ones are worth their JSON form.
    static const std::vector<QString> tagKeys = [] {
        // The raw row is searched by QString, so the keys are converted once and kept. Colour keys
        // are not needed here, as a colour without a name makes no tag.
        std::vector<QString> keys{QString::fromLatin1(tagObjectsKey)};
        for (const char *key : flatTagNameKeys)
            keys.push_back(QString::fromLatin1(key));
        return keys;
    }();
    const bool tagged =
        std::ranges::any_of(tagKeys, [&row](const QString &key) { return row.contains(key); });
    // The current size is the ordinal the row is about to get, because addRow appends exactly one
    // entry.
    if (tagged)
        addRow(rowToJson(row), m_rowTags.size());
    else
        m_rowTags.emplace_back();
}

std::vector<ChartTag> ChartTagIndex::tagsAt(const Json &xValue) const
{
    std::vector<std::size_t> rows;
    const auto collect = [&rows](const auto &index, const auto &key) {
        const auto found = index.find(key);
        if (found != index.end())
            rows.insert(rows.end(), found->second.begin(), found->second.end());
    };
    const auto day = m_axisType == XAxisType::Date ? localDayOf(xValue) : std::nullopt;
    if (day)
        collect(m_rowsByDay, *day);
    // Also searched on the date axis, for rows whose x gave no day. A row is filed in just one of
    // the maps, so no ordinal is collected twice.
    collect(m_rowsByValue, xValue);
    // Restores series and row order, which decides the colour a repeated name keeps: if rows 2 and
    // 5 share a tag name, the colour of row 2 wins.
    std::ranges::sort(rows);

    std::vector<ChartTag> tags;
    for (const std::size_t row : rows) {
        for (const ChartTag &tag : m_rowTags[row]) {
            if (std::ranges::find(tags, tag.name, &ChartTag::name) == tags.end())
                tags.push_back(tag);
        }
    }
    return tags;
}

std::optional<Json>
xValueFromDataPoint(const Json &row, XAxisType axisType, const std::optional<QString> &xField)
{
    const std::string key = rowXKeyOf(axisType, xField);
    if (key.empty() || !row.is_object())
        return std::nullopt;
    const auto found = row.find(key);
    // An entry that holds null is returned as a null value; only a missing key gives none.
    return found == row.end() ? std::nullopt : std::optional<Json>(*found);
}

std::vector<ChartTag> ChartTagIndex::tagsAtRow(const Json &row) const
{
    if (!row.is_object() || m_xKey.empty())
        return {};
    const auto x = row.find(m_xKey);
    return tagsAt(x == row.end() ? Json() : *x);
}

std::vector<ChartTag>
getTagsForXValue(std::span<const chart_core::TavroloVariableWithData> seriesList,
                 const Json &xValue,
                 XAxisType axisType,
                 const std::optional<QString> &xField)
{
    // Walks all rows for a single look-up; repeated look-ups are cheaper on a ChartTagIndex that
    // is kept.
    return ChartTagIndex(seriesList, axisType, xField).tagsAt(xValue);
}

} // namespace tavrolo::chart_core
