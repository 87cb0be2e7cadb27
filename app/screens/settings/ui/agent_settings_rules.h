#pragma once

#include "features/settings/local_agent_settings.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace tavrolo::settings_ui {

/// The context size the main Save writes when the field holds no whole number.
inline constexpr std::int64_t contextSizeWhenSaving = 8192;

/// The field's text read as a whole number (surrounding blanks allowed), else `fallback`.
[[nodiscard]] std::int64_t wholeNumberOr(const QString &text, std::int64_t fallback);

/// The first saved configuration whose base URL, model, wire format and context size equal the
/// given ones exactly.
[[nodiscard]] std::optional<settings::SavedApiProviderConfig>
findSavedApiProvider(const std::vector<settings::SavedApiProviderConfig> &saved,
                     const settings::ApiProviderConfig &connection);

/// The list after saving `connection` under `name`: an entry whose trimmed name equals it
/// ignoring case is replaced in place and keeps its id; otherwise the entry is appended with
/// `newId`. `name` is already trimmed and not empty.
struct SavedListAfterSave
{
    std::vector<settings::SavedApiProviderConfig> list;
    settings::SavedApiProviderConfig saved;
};

[[nodiscard]] SavedListAfterSave
saveApiProviderByName(const std::vector<settings::SavedApiProviderConfig> &saved,
                      const QString &name,
                      const settings::ApiProviderConfig &connection,
                      const QString &newId);

/// What the key for the fields' endpoint is when nothing new is typed.
struct ApiKeySources
{
    QString typedKey;
    QString storedKey;
    std::optional<QString> storedKeyConfigId;
    std::optional<QString> selectedConfigId;
    QString baseUrl;
    QString persistedBaseUrl;
    settings::LocalAgentProviderType wireFormat =
        settings::LocalAgentProviderType::openAICompatible;
    settings::LocalAgentProviderType persistedProvider =
        settings::LocalAgentProviderType::tavroloBackend;
};

/// The typed key; else the stored key when it belongs to the selected configuration or the
/// endpoint is the stored one; else "".
[[nodiscard]] QString effectiveApiKey(const ApiKeySources &sources);

/// Why a request carrying `apiKey` must not go to `baseUrl` (plain http to another machine),
/// or none. Without a key any address may be asked.
[[nodiscard]] std::optional<QString> apiKeyTransportError(const QString &baseUrl,
                                                          const QString &apiKey);

} // namespace tavrolo::settings_ui
