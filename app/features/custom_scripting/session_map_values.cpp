/*
 * Copies a session's integration-prefixed values to the plain "training." keys that a script uses
 * and the map lacks.
 */
#include "features/custom_scripting/session_map_values.h"

namespace tavrolo::custom_scripting {

void addSessionOwnValues(nlohmann::ordered_json &map, const QStringList &usedMetrics)
{
    if (!map.is_object())
        return;
    const auto integration = map.find("training.integration");
    if (integration == map.end() || !integration->is_string())
        return;
    // The dot belongs to the prefix: integration "garmin" and metric "training.distance" look up
    // "garmin.training.distance". Metrics of other domains are skipped.
    const std::string prefix = integration->get<std::string>() + '.';
    for (const QString &metric : usedMetrics) {
        const std::string key = metric.toStdString();
        if (!metric.startsWith(u"training.") || map.contains(key))
            continue;
        const auto own = map.find(prefix + key);
        if (own == map.end())
            continue;
        // Copied first: adding the key may move the map's entries.
        nlohmann::ordered_json value = *own;
        map[key] = std::move(value);
    }
}

} // namespace tavrolo::custom_scripting
