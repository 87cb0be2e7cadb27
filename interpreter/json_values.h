#pragma once

#include "interpreter/value.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string_view>

namespace tavrolo::interpreter {

/// How host values cross into a program and back.
enum class ConversionMode : std::uint8_t {
    /// User scripts: a list's elements are maps or plain values; a list inside a list, like a
    /// value of no known kind, enters as null. A list of maps passed whole (a date script's
    /// history) enters as `List<Map<String, dynamic>>`.
    Script,
    /// Tools and model-written programs: every list and map crosses whole.
    Tool,
};

/// A host value as a program's value: maps enter as `Map<String, dynamic>`, lists as
/// `List<dynamic>`, and int and double keep their kinds.
[[nodiscard]] Value valueFromJson(const nlohmann::ordered_json &json, ConversionMode mode);

/// JSON text read straight into a value, as `valueFromJson` in tool mode takes the document that
/// the host's capped reader makes of it: the texts that reader refuses (bad syntax, text that is
/// not UTF-8, containers nested `maxNesting` deep) give none. No host document is built on the
/// way.
[[nodiscard]] std::optional<Value> valueFromJsonText(std::string_view text, int maxNesting);

/// Told of each map key that was not a text, with the key's type and its text form.
using KeyWarning = std::function<void(const QString &type, const QString &text)>;

/// A program's value as a host value: a date-time becomes its ISO-8601 text, a map key that is
/// not a text its text form, and what JSON cannot hold (a duration, an instance, a closure, a
/// set, a number that is not finite) its text form, as the host thread writes it (an instance
/// reads "Instance of '<class>'"). A collection inside itself, or nested too deep to walk, ends
/// in "[...]" or "{...}".
[[nodiscard]] nlohmann::ordered_json jsonFromValue(const Value &value,
                                                   const KeyWarning &warnKey = {});

} // namespace tavrolo::interpreter
