#pragma once

#include <nlohmann/json.hpp>

namespace tavrolo::agent {

class SkillStore;

/// "get_skill": the enabled skill named by the argument "name" (case and surrounding blanks
/// ignored) as {"success": true, "name", "description", "instructions"}; otherwise
/// {"success": false, "error"}.
[[nodiscard]] nlohmann::ordered_json getSkillTool(const SkillStore &store,
                                                  const nlohmann::ordered_json &arguments);

} // namespace tavrolo::agent
