/*
 * Flattens a JSON value into the list of rows a tree view shows, walking it depth first so that a
 * node's children follow it directly. The walk goes below a node only if the caller's expansion
 * map marks it open, so the cost follows what is visible and not the size of the value.
 */
#include "screens/custom_scripting/ui/json_tree_rows.h"

namespace tavrolo::custom_scripting_ui {

namespace {

using Json = nlohmann::ordered_json;

JsonTreeRow rowOf(const QString &key, int depth, const Json &value)
{
    JsonTreeRow row;
    row.key = key;
    row.depth = depth;
    // The key "laps" at depth 2 gives "laps_2"; the path above the node plays no part.
    row.stateKey = key + u'_' + QString::number(depth);
    switch (value.type()) {
    case Json::value_t::null:
        row.kind = JsonValueKind::Null;
        row.valueText = QStringLiteral("null");
        break;
    case Json::value_t::boolean:
        row.kind = value.get<bool>() ? JsonValueKind::True : JsonValueKind::False;
        row.valueText = value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
        break;
    case Json::value_t::string:
        row.kind = JsonValueKind::Text;
        // The text goes between the quotes as it is, without JSON escaping.
        row.valueText = u'"' + QString::fromStdString(value.get<std::string>()) + u'"';
        break;
    case Json::value_t::array:
        row.kind = JsonValueKind::Array;
        row.valueText = QStringLiteral("Array (%1)").arg(value.size());
        break;
    case Json::value_t::object:
        row.kind = JsonValueKind::Object;
        row.valueText = QStringLiteral("Object (%1)").arg(value.size());
        break;
    // Integers, unsigned and floating-point numbers all end here, written as JSON writes them.
    default:
        row.kind = JsonValueKind::Number;
        row.valueText = QString::fromStdString(value.dump());
        break;
    }
    return row;
}

void appendRows(const QString &key,
                int depth,
                const Json &value,
                const QHash<QString, bool> &expanded,
                std::vector<JsonTreeRow> &rows)
{
    JsonTreeRow row = rowOf(key, depth, value);
    row.expanded = row.isExpandable() && expanded.value(row.stateKey, false);
    // Read before the row is moved into the list below.
    const bool open = row.expanded;
    rows.push_back(std::move(row));
    if (!open)
        return;
    if (value.is_object()) {
        for (const auto &[childKey, child] : value.items())
            appendRows(QString::fromStdString(childKey), depth + 1, child, expanded, rows);
        return;
    }
    // Array elements have no key, so their index serves as one.
    int index = 0;
    for (const Json &child : value)
        appendRows(QString::number(index++), depth + 1, child, expanded, rows);
}

} // namespace

std::vector<JsonTreeRow> jsonTreeRows(const nlohmann::ordered_json &value,
                                      const QHash<QString, bool> &expanded)
{
    std::vector<JsonTreeRow> rows;
    appendRows(QString(), 0, value, expanded, rows);
    return rows;
}

} // namespace tavrolo::custom_scripting_ui
