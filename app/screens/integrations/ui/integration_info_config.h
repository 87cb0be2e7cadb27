#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace tavrolo::l10n {
class AppLocalizations;
}

namespace tavrolo::integrations {

/// When the web fallback button of the connection section shows.
enum class FallbackButtonVisibility {
    /// Whenever the integration is not connected.
    always,
    /// Only while the native flow is not available, has failed or waits for the browser.
    afterTrouble,
};

/// The texts and rules of the connection section; every text may be absent.
struct ConnectionInfo
{
    using TextBuilder =
        std::function<std::optional<QString>(const std::optional<l10n::AppLocalizations> &)>;

    std::optional<QString> helpText{};
    std::optional<QString> webHelpText{};
    std::optional<QString> connectButtonLabel{};
    std::optional<QString> webFallbackButtonLabel{};
    TextBuilder helpTextBuilder{};
    TextBuilder webHelpTextBuilder{};
    TextBuilder connectButtonLabelBuilder{};
    TextBuilder webFallbackButtonLabelBuilder{};
    FallbackButtonVisibility webFallbackVisibility = FallbackButtonVisibility::afterTrouble;

    /// The builder's text when it gives one, else the plain field.
    [[nodiscard]] std::optional<QString>
    resolvedHelpText(const std::optional<l10n::AppLocalizations> &localizations) const;
    [[nodiscard]] std::optional<QString>
    resolvedWebHelpText(const std::optional<l10n::AppLocalizations> &localizations) const;
    [[nodiscard]] std::optional<QString>
    resolvedConnectButtonLabel(const std::optional<l10n::AppLocalizations> &localizations) const;
    [[nodiscard]] std::optional<QString> resolvedWebFallbackButtonLabel(
        const std::optional<l10n::AppLocalizations> &localizations) const;
};

/// The connection section of a provider connected in the browser: its help text and Connect
/// label, each in English and Finnish picked by the language when shown, with the browser
/// fallback's shared texts, the fallback offered after trouble.
[[nodiscard]] ConnectionInfo browserConnectionInfo(const char16_t *helpEnglish,
                                                   const char16_t *helpFinnish,
                                                   const char16_t *connectEnglish,
                                                   const char16_t *connectFinnish);

/// The history-import section of a page whose provider offers an export.
struct HistoricalImportConfig
{
    QString title;
    QString description;
    QString instructionsUrl;
    QString instructionsLinkText;
    QString importButtonLabel;
    QStringList importNotes{};
};

/// The settings of one integration page, given whole when the page is made.
struct IntegrationInfoConfig
{
    /// "Garmin Connect", "Polar", ...: the page's title and the name its messages use.
    QString title;
    /// The integration's key: the service of the connect flow and the metric list's key.
    QString integrationKey;
    /// Blocks shown under the status card; each call makes a new one.
    std::vector<std::function<QWidget *()>> overviewSections{};
    ConnectionInfo connectionInfo{};
    std::optional<HistoricalImportConfig> historicalImport{};
};

} // namespace tavrolo::integrations
