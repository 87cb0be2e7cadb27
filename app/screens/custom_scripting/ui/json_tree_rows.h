#pragma once

#include <QHash>
#include <QString>

#include <nlohmann/json.hpp>

#include <vector>

namespace tavrolo::custom_scripting_ui {

/// How a row's value is coloured.
enum class JsonValueKind { Null, True, False, Number, Text, Array, Object };

/// One visible row of the result tree.
struct JsonTreeRow
{
    QString key;
    int depth = 0;
    /// "null", "true", a number, the text in double quotes, "Array (n)" or "Object (n)".
    QString valueText;
    JsonValueKind kind = JsonValueKind::Null;
    bool expanded = false;
    /// "<key>_<depth>": nodes of one key and depth share their expansion.
    QString stateKey;

    [[nodiscard]] bool isExpandable() const
    {
        return kind == JsonValueKind::Array || kind == JsonValueKind::Object;
    }
};

/// The rows shown for the value, from the root (an empty key at depth 0): a collapsed node
/// hides its children. `expanded` maps state keys to their flag; a missing key is collapsed.
[[nodiscard]] std::vector<JsonTreeRow> jsonTreeRows(const nlohmann::ordered_json &value,
                                                    const QHash<QString, bool> &expanded);

} // namespace tavrolo::custom_scripting_ui
