#include "features/settings/settings_model.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <utility>

namespace tavrolo::settings {

namespace {
using Json = nlohmann::ordered_json;

constexpr std::array<std::pair<std::string_view, StorageLocation>, 3> storageLocationNames{{
    {"defaultLocation", StorageLocation::defaultLocation},
    {"custom", StorageLocation::custom},
    {"iCloudDrive", StorageLocation::iCloudDrive},
}};

// The value at section.key when it is of the kind of `fallback`, else the fallback.
template<typename T>
T read(const Json &map, const char *section, const char *key, T fallback)
{
    const auto sectionIt = map.find(section);
    if (sectionIt == map.end() || !sectionIt->is_object())
        return fallback;
    const auto it = sectionIt->find(key);
    if (it == sectionIt->end())
        return fallback;
    if constexpr (std::is_same_v<T, bool>) {
        return it->is_boolean() ? it->get<bool>() : fallback;
    } else if constexpr (std::is_integral_v<T>) {
        // A number that does not fit is as unusable as a text.
        if (!it->is_number_integer())
            return fallback;
        if (it->is_number_unsigned()) {
            const auto value = it->get<std::uint64_t>();
            return std::in_range<T>(value) ? static_cast<T>(value) : fallback;
        }
        const auto value = it->get<std::int64_t>();
        return std::in_range<T>(value) ? static_cast<T>(value) : fallback;
    } else {
        return it->is_string() ? it->get<T>() : fallback;
    }
}

QString readText(const Json &map, const char *section, const char *key, const char *fallback)
{
    return QString::fromStdString(read<std::string>(map, section, key, fallback));
}
} // namespace

SettingsModel SettingsModel::defaults()
{
    return SettingsModel(Json{
        {"storageLocation", "defaultLocation"},
        {"httpServer", {{"enabled", false}, {"port", defaultHttpServerPort}}},
        {"openRouteService",
         {{"enabled", false}, {"apiKey", ""}, {"baseUrl", "https://api.openrouteservice.org"}}},
        {"iCloudBackupEnabled", false},
        {"backupFrequency", "afterSync"},
        {"backupLocation", "none"},
        {"hasSeenWelcomeDialog", false},
        {"allowAiToolCallsByDefault", false},
        {"aiFeaturesEnabled", true},
        {"localAgent",
         {{"enabled", false},
          {"provider", "tavroloBackend"},
          {"baseUrl", ""},
          {"apiKey", ""},
          {"model", defaultLocalAgentModel},
          {"contextSize", defaultLocalAgentContextSize},
          {"modelPath", ""},
          {"useBundledModel", true},
          {"bundledModelId", "liquid-lfm2.5-1.2b-instruct-q4_k_m"},
          {"savedApiProviders", Json::array()},
          {"skillOverrides", Json::object()},
          {"customInstructions", ""}}},
    });
}

SettingsModel SettingsModel::fromMap(const Json &map)
{
    if (!map.is_object())
        throw std::invalid_argument("the settings are not a JSON object");
    return SettingsModel(map);
}

StorageLocation SettingsModel::storageLocation() const
{
    const auto it = m_map.find("storageLocation");
    if (it == m_map.end() || !it->is_string())
        return StorageLocation::defaultLocation;
    const std::string name = it->get<std::string>();
    for (const auto &[candidate, location] : storageLocationNames) {
        if (candidate == name)
            return location;
    }
    return StorageLocation::defaultLocation;
}

bool SettingsModel::aiFeaturesEnabled() const
{
    const auto it = m_map.find("aiFeaturesEnabled");
    return it == m_map.end() || !it->is_boolean() || it->get<bool>();
}

bool SettingsModel::hasSeenWelcomeDialog() const
{
    const auto it = m_map.find("hasSeenWelcomeDialog");
    return it != m_map.end() && it->is_boolean() && it->get<bool>();
}

SettingsModel SettingsModel::withHasSeenWelcomeDialog(bool seen) const
{
    Json map = m_map;
    map["hasSeenWelcomeDialog"] = seen;
    return SettingsModel(std::move(map));
}

bool SettingsModel::httpServerEnabled() const
{
    return read(m_map, "httpServer", "enabled", false);
}

int SettingsModel::httpServerPort() const
{
    return read(m_map, "httpServer", "port", defaultHttpServerPort);
}

std::int64_t SettingsModel::localAgentContextSize() const
{
    return read(m_map, "localAgent", "contextSize", defaultLocalAgentContextSize);
}

QString SettingsModel::localAgentModel() const
{
    return readText(m_map, "localAgent", "model", defaultLocalAgentModel);
}

QString SettingsModel::localAgentCustomInstructions() const
{
    return readText(m_map, "localAgent", "customInstructions", "");
}

} // namespace tavrolo::settings
