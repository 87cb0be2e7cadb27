#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>
#include <utility>
#include <vector>

namespace tavrolo::agent_core::internal {

// Readers of the agent configuration's keys. A key holding null counts as absent. Text is typed
// strictly (another kind throws AgentConfigFormatError); lists and maps of the wrong kind
// altogether read as empty, but a wrongly typed item inside them throws.

using TextMap = std::vector<std::pair<QString, QString>>;

[[nodiscard]] const nlohmann::ordered_json *member(const nlohmann::ordered_json &object,
                                                   const char *key);

[[nodiscard]] std::optional<QString> optionalText(const nlohmann::ordered_json &object,
                                                  const char *key);

[[nodiscard]] QString text(const nlohmann::ordered_json &object, const char *key);

/// The text of a JSON string item; throws for any other kind.
[[nodiscard]] QString textItem(const nlohmann::ordered_json &item, const char *where);

[[nodiscard]] QStringList textList(const nlohmann::ordered_json &object, const char *key);

[[nodiscard]] TextMap textMap(const nlohmann::ordered_json &object, const char *key);

/// The object under the key; an empty one when absent or of another kind.
[[nodiscard]] nlohmann::ordered_json looseObject(const nlohmann::ordered_json &object,
                                                 const char *key);

/// The object under the key, when present; throws when present with another kind.
[[nodiscard]] std::optional<nlohmann::ordered_json>
strictObject(const nlohmann::ordered_json &object, const char *key);

[[nodiscard]] int integer(const nlohmann::ordered_json &object, const char *key);

[[nodiscard]] nlohmann::ordered_json toJson(const QStringList &list);

[[nodiscard]] nlohmann::ordered_json toJson(const TextMap &map);

[[nodiscard]] nlohmann::ordered_json toJson(const std::optional<QString> &text);

[[noreturn]] void reject(const std::string &why);

} // namespace tavrolo::agent_core::internal
