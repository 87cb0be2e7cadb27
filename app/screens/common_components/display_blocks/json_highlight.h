#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <vector>

namespace tavrolo::display_blocks {

enum class JsonTokenKind {
    Key,    ///< a string followed, past white space, by ":"
    String, ///< any other string
    Number, ///< digits with an optional fraction at word boundaries; "1e5" is no number
    Boolean,
    Null,
    Plain, ///< structure, white space and anything that is not a token
};

struct JsonSpan
{
    qsizetype start = 0;
    qsizetype length = 0;
    JsonTokenKind kind = JsonTokenKind::Plain;

    bool operator==(const JsonSpan &) const = default;
};

/// The text shown for a JSON text: decoded and written again indented by two spaces per level,
/// key order and integers kept; the text unchanged when it is not JSON.
[[nodiscard]] QString jsonDisplayText(const QString &text);
/// The value indented by two spaces per level.
[[nodiscard]] QString jsonDisplayText(const nlohmann::ordered_json &value);

/// The text cut into coloured pieces, left to right; joined they give the text back. Adjacent
/// plain pieces are merged.
[[nodiscard]] std::vector<JsonSpan> jsonHighlightSpans(const QString &text);

} // namespace tavrolo::display_blocks
