#include "features/agent/tools/metric_query_output.h"

#include "core/metric_query/value_json.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <vector>

namespace tavrolo::agent_tools {

namespace {

const std::array<QString, 3> identityKeys = {
    QStringLiteral("id"), QStringLiteral("source"), QStringLiteral("type")};

/// Rows of one query share their keys, so each key is classified once.
class DateTimeKeys final
{
public:
    bool holds(const QString &key)
    {
        const auto known = m_known.constFind(key);
        if (known != m_known.constEnd())
            return *known;
        const bool dateTime = isDateTimeField(key);
        m_known.insert(key, dateTime);
        return dateTime;
    }

private:
    QHash<QString, bool> m_known;
};

ToolMap trimmedRow(const metric_query::Row &row,
                   const QStringList &metrics,
                   DateTimeKeys &dateTimeKeys,
                   std::vector<const QString *> &placed)
{
    placed.clear();
    const auto isPlaced = [&placed](const QString &key) {
        return std::ranges::any_of(placed, [&key](const QString *p) { return *p == key; });
    };
    for (const metric_query::RowEntry &entry : row) {
        if (dateTimeKeys.holds(entry.key) && !isPlaced(entry.key))
            placed.push_back(&entry.key);
    }
    const auto placeWhenPresent = [&](const QString &key) {
        if (row.contains(key) && !isPlaced(key))
            placed.push_back(&key);
    };
    for (const QString &metric : metrics)
        placeWhenPresent(metric);
    for (const QString &key : identityKeys)
        placeWhenPresent(key);

    ToolMap trimmed = ToolMap::object();
    auto &members = trimmed.get_ref<ToolMap::object_t &>();
    members.reserve(placed.size());
    // Keys are distinct by construction: append without the map's own lookup.
    for (const QString *key : placed)
        members.emplace_back(key->toStdString(), metric_query::jsonFromValue(row.value(*key)));
    return trimmed;
}

} // namespace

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
    DateTimeKeys dateTimeKeys;
    std::vector<const QString *> placed;
    for (const metric_query::Row &row : rows)
        list.push_back(trimmedRow(row, metrics, dateTimeKeys, placed));
    return result;
}

} // namespace tavrolo::agent_tools
