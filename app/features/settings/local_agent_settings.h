#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace tavrolo::settings {

/// The kind of language-model provider; stored by its case name.
enum class LocalAgentProviderType { openAICompatible, anthropic, tavroloBackend, onDevice };

/// The case name ("anthropic").
[[nodiscard]] QString providerTypeName(LocalAgentProviderType type);
/// "LocalAgentProviderType.anthropic".
[[nodiscard]] QString toString(LocalAgentProviderType type);
/// False for the on-device kind, which no provider can be built for.
[[nodiscard]] bool isAgentProviderAvailableInBuild(LocalAgentProviderType type);

/// One connection to an API provider.
struct ApiProviderConfig
{
    static constexpr std::int64_t defaultContextSize = 16384;

    QString baseUrl;
    QString model;
    LocalAgentProviderType wireFormat = LocalAgentProviderType::openAICompatible;
    std::int64_t contextSize = defaultContextSize;
    /// Keys of a stored configuration this build does not read, written back unchanged.
    nlohmann::ordered_json otherKeys = nlohmann::ordered_json::object();

    /// A wrongly typed field reads as its default with a warning naming `path`.
    static ApiProviderConfig fromMap(const nlohmann::ordered_json &map,
                                     const QString &path = QStringLiteral("lastApiProvider"));
    [[nodiscard]] nlohmann::ordered_json toMap() const;
    [[nodiscard]] QString toString() const;
    [[nodiscard]] std::size_t hash() const;

    /// Over the four connection fields only, whatever kind either side is.
    [[nodiscard]] bool sameConnection(const ApiProviderConfig &other) const;

    bool operator==(const ApiProviderConfig &other) const { return sameConnection(other); }
};

/// A configuration the user saved under a name; its API key is kept by its id elsewhere.
struct SavedApiProviderConfig : ApiProviderConfig
{
    static constexpr const char *defaultName = "Saved configuration";

    QString id;
    QString name;

    /// "id" and "name" blank or not text: `fallbackId` and "Saved configuration".
    static SavedApiProviderConfig
    fromMap(const nlohmann::ordered_json &map, const QString &fallbackId, const QString &path);
    [[nodiscard]] nlohmann::ordered_json toMap() const;
    [[nodiscard]] std::size_t hash() const;

    bool operator==(const SavedApiProviderConfig &other) const
    {
        return id == other.id && name == other.name && sameConnection(other);
    }
};

/// The user's choice of language-model provider, held in the settings document under
/// "localAgent". The API key lives in memory only and is never written.
struct LocalAgentSettings
{
    static constexpr std::int64_t defaultContextSize = 16384;
    static constexpr const char *defaultModel = "auto";
    static constexpr const char *defaultBundledModelId = "liquid-lfm2.5-1.2b-instruct-q4_k_m";

    bool enabled = false;
    LocalAgentProviderType provider = LocalAgentProviderType::tavroloBackend;
    QString baseUrl;
    QString apiKey;
    QString model = QString::fromLatin1(defaultModel);
    std::int64_t contextSize = defaultContextSize;
    QString modelPath;
    std::optional<QString> modelPathBookmark;
    bool useBundledModel = true;
    QString bundledModelId = QString::fromLatin1(defaultBundledModelId);
    std::optional<ApiProviderConfig> lastApiProvider;
    std::vector<SavedApiProviderConfig> savedApiProviders;
    /// Skills the user switched off, each mapped to false.
    std::map<QString, bool> skillEnabledOverrides;
    QString customInstructions;
    nlohmann::ordered_json otherKeys = nlohmann::ordered_json::object();

    /// The values a copy replaces; an unset one keeps the current value.
    struct Changes
    {
        std::optional<QString> apiKey{};
        std::optional<QString> baseUrl{};
        std::optional<QString> customInstructions{};
        std::optional<std::vector<SavedApiProviderConfig>> savedApiProviders{};
        std::optional<std::map<QString, bool>> skillEnabledOverrides{};
        std::optional<bool> enabled{};
        std::optional<LocalAgentProviderType> provider{};
        std::optional<QString> model{};
        std::optional<std::int64_t> contextSize{};
        /// A given none clears the configuration last applied.
        std::optional<std::optional<ApiProviderConfig>> lastApiProvider{};
        std::optional<QString> modelPath{};
        /// A given none clears the bookmark.
        std::optional<std::optional<QString>> modelPathBookmark{};
        std::optional<bool> useBundledModel{};
        std::optional<QString> bundledModelId{};
    };

    /// The map form's reading rules: the provider, lists and maps read leniently; a wrongly
    /// typed scalar reads as its default with a warning. The key always reads empty.
    static LocalAgentSettings fromMap(const nlohmann::ordered_json &map);
    [[nodiscard]] nlohmann::ordered_json toMap() const;
    [[nodiscard]] LocalAgentSettings copyWith(const Changes &changes) const;
    /// The text for logs: the key, bookmark and instructions only marked, never shown.
    [[nodiscard]] QString toString() const;
    [[nodiscard]] std::size_t hash() const;

    /// The key and the skill overrides take no part.
    bool operator==(const LocalAgentSettings &other) const;
};

/// The provider is a server the user set up (OpenAI-compatible or Anthropic, with an address),
/// so the assistant needs no account of the maker's.
[[nodiscard]] bool usesOwnModelServer(const LocalAgentSettings &settings);

} // namespace tavrolo::settings
