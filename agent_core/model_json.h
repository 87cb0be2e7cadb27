#pragma once

#include "common/result.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace tavrolo::agent_core {

/// The one reader of JSON a model wrote, with the reason when it refuses: the decoder's syntax
/// message or the caps' refusal (see decodeModelJson).
[[nodiscard]] common::Result<nlohmann::ordered_json, QString> readModelJson(const QString &text);

/// The one reader of JSON a model wrote (tool arguments): over the capped parse, so text nested
/// deeper than 64 levels or larger than 1 MiB counts as not JSON, and everything that later
/// recurses over the value (dedupe, compaction, validation) stays within those bounds.
[[nodiscard]] std::optional<nlohmann::ordered_json> decodeModelJson(const QString &text);

/// The decoded value when it is an object, else an empty object.
[[nodiscard]] nlohmann::ordered_json decodeModelObject(const QString &text);

/// The member under `key` of an object, or null when the value is no object or lacks the key.
[[nodiscard]] const nlohmann::ordered_json *findMember(const nlohmann::ordered_json &object,
                                                       const char *key);

/// The value with every object's keys sorted, recursively: two values that differ only in key
/// order have the same canonical form.
[[nodiscard]] nlohmann::json canonicalJson(const nlohmann::ordered_json &value);

} // namespace tavrolo::agent_core
