#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <cstdint>

namespace tavrolo::settings {

/// Where the application folder lives.
enum class StorageLocation { defaultLocation, custom, iCloudDrive };

/// The application settings document. Its map form is the stored JSON object; keys that this
/// build does not read are kept unchanged, so saving never drops what a newer build wrote.
/// A missing key, or one holding a value of the wrong kind, reads as its default.
class SettingsModel final
{
public:
    static constexpr int defaultHttpServerPort = 19001;
    static constexpr std::int64_t defaultLocalAgentContextSize = 16384;
    static constexpr const char *defaultLocalAgentModel = "auto";

    /// The settings of a first start, also used when start-up fails.
    static SettingsModel defaults();
    /// Throws std::invalid_argument when `map` is not a JSON object.
    static SettingsModel fromMap(const nlohmann::ordered_json &map);

    [[nodiscard]] const nlohmann::ordered_json &toMap() const { return m_map; }

    [[nodiscard]] StorageLocation storageLocation() const;
    /// Whether the AI pages and actions exist; true when the key is missing.
    [[nodiscard]] bool aiFeaturesEnabled() const;
    /// Whether the help sheet was seen once; false when the key is missing.
    [[nodiscard]] bool hasSeenWelcomeDialog() const;
    /// A copy with the flag set; every other key kept.
    [[nodiscard]] SettingsModel withHasSeenWelcomeDialog(bool seen) const;
    [[nodiscard]] bool httpServerEnabled() const;
    [[nodiscard]] int httpServerPort() const;
    [[nodiscard]] std::int64_t localAgentContextSize() const;
    [[nodiscard]] QString localAgentModel() const;
    [[nodiscard]] QString localAgentCustomInstructions() const;

    bool operator==(const SettingsModel &) const = default;

private:
    explicit SettingsModel(nlohmann::ordered_json map)
        : m_map(std::move(map))
    {}

    nlohmann::ordered_json m_map;
};

} // namespace tavrolo::settings
