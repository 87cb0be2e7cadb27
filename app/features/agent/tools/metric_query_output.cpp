/*
 * Cuts query rows down to the keys worth showing and writes them as ordered JSON objects.
 * filterOutputFields walks the rows with one OutputPass and one scratch vector, so key
 * classification, the calendar and the buffer are reused from row to row. trimmedRow first
 * collects pointers to the chosen entries in output order, then converts them.
 */
#include "features/agent/tools/metric_query_output.h"

#include "common/local_calendar.h"
#include "core/metric_query/value_json.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace tavrolo::agent_tools {

namespace {

const std::array<QString, 3> identityKeys = {
    QStringLiteral("id"), QStringLiteral("source"), QStringLiteral("type")};

/// What one pass knows of the keys it met: rows of one query share their keys, so each is
/// classified and converted once. The zone is asked once per week of date-times.
class OutputPass final
{
public:
    struct Key
    {
        bool isDateTime;
        std::string utf8;
    };

    // The reference points into the hash, so it must not be kept across a call that may insert
    // another key.
    const Key &key(const QString &key)
    {
        auto known = m_keys.find(key);
        if (known == m_keys.end())
            known = m_keys.insert(key, Key{isDateTimeField(key), key.toStdString()});
        return *known;
    }

    // The type of the value decides the formatting here, while the name of the key decides only
    // its position in the row.
    ToolMap json(const metric_query::Value &value)
    {
        if (value.isDateTime())
            return m_calendar.iso8601String(value.toDateTime()).toStdString();
        return metric_query::jsonFromValue(value);
    }

private:
    QHash<QString, Key> m_keys;
    common::LocalCalendar m_calendar;
};

// With metrics [hr, distance], a row keyed distance, id, start_time, hr, pace comes out as
// start_time, hr, distance, id.
ToolMap trimmedRow(const metric_query::Row &row,
                   const QStringList &metrics,
                   OutputPass &pass,
                   std::vector<const metric_query::RowEntry *> &placed)
{
    // The vector still holds pointers into the previous row.
    placed.clear();
    const auto isPlaced = [&placed](const QString &key) {
        return std::ranges::any_of(
            placed, [&key](const metric_query::RowEntry *p) { return p->key == key; });
    };
    for (const metric_query::RowEntry &entry : row) {
        if (pass.key(entry.key).isDateTime && !isPlaced(entry.key))
            placed.push_back(&entry);
    }
    // A metric asked for twice, or one already placed as a date key, is skipped here, which keeps
    // the keys distinct for the unchecked append below.
    const auto placeWhenPresent = [&](const QString &key) {
        const int index = row.indexOf(key);
        if (index >= 0 && !isPlaced(key))
            placed.push_back(&row.entries()[static_cast<std::size_t>(index)]);
    };
    for (const QString &metric : metrics)
        placeWhenPresent(metric);
    for (const QString &key : identityKeys)
        placeWhenPresent(key);

    ToolMap trimmed = ToolMap::object();
    auto &members = trimmed.get_ref<ToolMap::object_t &>();
    members.reserve(placed.size());
    // Keys are distinct by construction: append without the map's own lookup.
    for (const metric_query::RowEntry *entry : placed)
        members.emplace_back(pass.key(entry->key).utf8, pass.json(entry->value));
    return trimmed;
}

} // namespace

// "start_time" and "timezone" both match through "time", whereas "updated" does not match.
bool isDateTimeField(const QString &key)
{
    const QString lower = key.toLower();
    return lower == u"date" || lower == u"datetime" || lower == u"timestamp"
           || lower.startsWith(u"date_") || lower.endsWith(u"_date") || lower.endsWith(u"_time")
           || lower.contains(u"time");
}

ToolMap filterOutputFields(const metric_query::Rows &rows, const QStringList &metrics)
{
    ToolMap result = ToolMap::array();
    auto &list = result.get_ref<ToolMap::array_t &>();
    list.reserve(rows.size());
    OutputPass pass;
    std::vector<const metric_query::RowEntry *> placed;
    for (const metric_query::Row &row : rows)
        list.push_back(trimmedRow(row, metrics, pass, placed));
    return result;
}

} // namespace tavrolo::agent_tools
