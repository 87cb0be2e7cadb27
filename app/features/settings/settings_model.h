#pragma once

#include "common/capped_json_parse.h"
#include "common/date_time.h"
#include "features/settings/local_agent_settings.h"
#include "features/settings/service_settings.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace tavrolo::settings {

/// Where the application folder lives.
enum class StorageLocation { defaultLocation, custom, iCloudDrive };
/// When the automatic cloud-drive backups run.
enum class ICloudBackupFrequency { afterSync, onAppClose, manual, daily };
/// The place that receives backups; follows the storage location.
enum class BackupLocation { none, iCloud };

/// "StorageLocation.custom" and the like: the text form in the document and in logs.
[[nodiscard]] QString toString(StorageLocation location);
[[nodiscard]] QString toString(ICloudBackupFrequency frequency);
[[nodiscard]] QString toString(BackupLocation location);

/// The application settings document, stored as one JSON object. Every key this build knows is
/// always written (an absent optional as null) in the order of the fields below; keys it does
/// not know are kept and written after them, so saving never drops what a newer build wrote.
/// A missing key reads as its default, and so does a wrongly typed key or an enum text that
/// names no value, each with a warning naming the key: one bad value never costs the others.
class SettingsModel final
{
public:
    /// The values a copy replaces; an unset one keeps the current value (so an optional field
    /// cannot be cleared through a copy).
    struct Changes
    {
        std::optional<StorageLocation> storageLocation{};
        std::optional<QString> customDirectoryPath{};
        std::optional<QString> customDirectoryBookmark{};
        std::optional<QString> customLLMUrl{};
        std::optional<HttpServerSettings> httpServer{};
        std::optional<OpenRouteServiceSettings> openRouteService{};
        std::optional<bool> iCloudBackupEnabled{};
        std::optional<ICloudBackupFrequency> backupFrequency{};
        std::optional<common::DateTime> lastICloudBackup{};
        std::optional<common::DateTime> lastICloudRestore{};
        std::optional<BackupLocation> backupLocation{};
        std::optional<common::DateTime> lastCloudBackup{};
        std::optional<bool> hasSeenWelcomeDialog{};
        std::optional<bool> allowAiToolCallsByDefault{};
        std::optional<bool> aiFeaturesEnabled{};
        std::optional<LocalAgentSettings> localAgent{};
    };

    /// Every default: the settings of a first start, also used when start-up fails.
    static SettingsModel defaults();
    /// Throws std::invalid_argument when `map` is not a JSON object.
    static SettingsModel fromMap(const nlohmann::ordered_json &map);
    /// The bounds of a stored document: far above what the settings and the keys of newer
    /// builds take, and shallow enough for the readers and the copies of kept keys, which
    /// recurse.
    static constexpr common::JsonCaps jsonCaps{.maxBytes = std::size_t{64} << 20, .maxDepth = 256};

    /// Throws std::invalid_argument when the text is not one JSON object within jsonCaps.
    static SettingsModel fromJson(const QString &text);

    /// The document without the two secrets.
    [[nodiscard]] nlohmann::ordered_json toMap() const;
    /// The document as compact JSON text.
    [[nodiscard]] QString toJson() const;

    [[nodiscard]] SettingsModel copyWith(const Changes &changes) const;
    /// The backup location that follows the storage location: the cloud drive's for the cloud
    /// drive, none for every other location. The same model when it holds that already.
    [[nodiscard]] SettingsModel normalizedCloudLocationSettings() const;
    /// An enabled Anthropic or OpenAI-compatible agent provider, or a custom LLM address that is
    /// not blank.
    [[nodiscard]] bool hasCustomApiConfigured() const;
    /// "aiFeaturesEnabled", "allowAiToolCallsByDefault", "customLLMUrl" and "localAgent", no
    /// key or password among them.
    [[nodiscard]] nlohmann::ordered_json toAiSettingsMap() const;
    /// The same indented by two spaces.
    [[nodiscard]] QString toAiSettingsJson() const;
    /// The text for logs; the bookmark, the password and the API keys only marked.
    [[nodiscard]] QString toString() const;
    [[nodiscard]] std::size_t hash() const;

    [[nodiscard]] StorageLocation storageLocation() const { return m_storageLocation; }

    [[nodiscard]] const std::optional<QString> &customDirectoryPath() const
    {
        return m_customDirectoryPath;
    }

    [[nodiscard]] const std::optional<QString> &customDirectoryBookmark() const
    {
        return m_customDirectoryBookmark;
    }

    [[nodiscard]] const std::optional<QString> &customLLMUrl() const { return m_customLLMUrl; }

    [[nodiscard]] const HttpServerSettings &httpServer() const { return m_httpServer; }

    [[nodiscard]] const OpenRouteServiceSettings &openRouteService() const
    {
        return m_openRouteService;
    }

    [[nodiscard]] bool iCloudBackupEnabled() const { return m_iCloudBackupEnabled; }

    [[nodiscard]] ICloudBackupFrequency backupFrequency() const { return m_backupFrequency; }

    [[nodiscard]] const std::optional<common::DateTime> &lastICloudBackup() const
    {
        return m_lastICloudBackup;
    }

    [[nodiscard]] const std::optional<common::DateTime> &lastICloudRestore() const
    {
        return m_lastICloudRestore;
    }

    [[nodiscard]] BackupLocation backupLocation() const { return m_backupLocation; }

    [[nodiscard]] const std::optional<common::DateTime> &lastCloudBackup() const
    {
        return m_lastCloudBackup;
    }

    /// Whether the help sheet was seen once.
    [[nodiscard]] bool hasSeenWelcomeDialog() const { return m_hasSeenWelcomeDialog; }

    [[nodiscard]] bool allowAiToolCallsByDefault() const { return m_allowAiToolCallsByDefault; }

    /// Whether the AI pages and actions exist.
    [[nodiscard]] bool aiFeaturesEnabled() const { return m_aiFeaturesEnabled; }

    [[nodiscard]] const LocalAgentSettings &localAgent() const { return m_localAgent; }

    // Shorthands the screens use.
    [[nodiscard]] SettingsModel withHasSeenWelcomeDialog(bool seen) const
    {
        return copyWith({.hasSeenWelcomeDialog = seen});
    }

    [[nodiscard]] bool httpServerEnabled() const { return m_httpServer.enabled; }

    [[nodiscard]] int httpServerPort() const { return m_httpServer.port; }

    [[nodiscard]] std::int64_t localAgentContextSize() const { return m_localAgent.contextSize; }

    [[nodiscard]] QString localAgentModel() const { return m_localAgent.model; }

    [[nodiscard]] QString localAgentCustomInstructions() const
    {
        return m_localAgent.customInstructions;
    }

    /// Over the sixteen fields; kept keys of a newer build take no part.
    bool operator==(const SettingsModel &other) const;

private:
    SettingsModel() = default;

    StorageLocation m_storageLocation = StorageLocation::defaultLocation;
    std::optional<QString> m_customDirectoryPath;
    std::optional<QString> m_customDirectoryBookmark;
    std::optional<QString> m_customLLMUrl;
    HttpServerSettings m_httpServer;
    OpenRouteServiceSettings m_openRouteService;
    bool m_iCloudBackupEnabled = false;
    ICloudBackupFrequency m_backupFrequency = ICloudBackupFrequency::afterSync;
    std::optional<common::DateTime> m_lastICloudBackup;
    std::optional<common::DateTime> m_lastICloudRestore;
    BackupLocation m_backupLocation = BackupLocation::none;
    std::optional<common::DateTime> m_lastCloudBackup;
    bool m_hasSeenWelcomeDialog = false;
    bool m_allowAiToolCallsByDefault = false;
    bool m_aiFeaturesEnabled = true;
    LocalAgentSettings m_localAgent;
    nlohmann::ordered_json m_otherKeys = nlohmann::ordered_json::object();
};

} // namespace tavrolo::settings
