/*
 * Resolves the texts of the connection section at the time they are asked for. Each text has an
 * optional builder and an optional plain value, and the four resolved methods pass their pair to
 * one helper. browserConnectionInfo fills only builders, so its texts follow the current language.
 */
#include "screens/integrations/ui/integration_info_config.h"

#include "l10n/app_localizations.h"
#include "l10n/l10n.h"

namespace tavrolo::integrations {

namespace {
// Only nullopt from the builder falls back to the plain text; an empty string counts as a result
// and is returned. With neither source the result is nullopt.
std::optional<QString> resolved(const ConnectionInfo::TextBuilder &builder,
                                const std::optional<QString> &plain,
                                const std::optional<l10n::AppLocalizations> &localizations)
{
    if (builder) {
        if (std::optional<QString> built = builder(localizations))
            return built;
    }
    return plain;
}

// The lambda keeps the bare pointers, not copies, so the strings must outlive the builder, as
// literals do. The localizations argument is ignored, since L10n::pick chooses at each call.
ConnectionInfo::TextBuilder picked(const char16_t *english, const char16_t *finnish)
{
    return [english, finnish](const std::optional<l10n::AppLocalizations> &) {
        return std::optional<QString>(l10n::L10n::pick(english, finnish));
    };
}
} // namespace

ConnectionInfo browserConnectionInfo(const char16_t *helpEnglish,
                                     const char16_t *helpFinnish,
                                     const char16_t *connectEnglish,
                                     const char16_t *connectFinnish)
{
    ConnectionInfo connection;
    connection.helpTextBuilder = picked(helpEnglish, helpFinnish);
    connection.webHelpTextBuilder = picked(
        u"If Tavrolo cannot return automatically, continue in the browser to finish connecting.",
        u"Jos Tavrolo ei palaa automaattisesti, viimeistele yhdistäminen jatkamalla selaimessa.");
    connection.connectButtonLabelBuilder = picked(connectEnglish, connectFinnish);
    connection.webFallbackButtonLabelBuilder = picked(u"Continue in browser", u"Jatka selaimessa");
    // Matches the struct's default, but is set here so that this flow does not depend on it.
    connection.webFallbackVisibility = FallbackButtonVisibility::afterTrouble;
    return connection;
}

std::optional<QString>
ConnectionInfo::resolvedHelpText(const std::optional<l10n::AppLocalizations> &localizations) const
{
    return resolved(helpTextBuilder, helpText, localizations);
}

std::optional<QString> ConnectionInfo::resolvedWebHelpText(
    const std::optional<l10n::AppLocalizations> &localizations) const
{
    return resolved(webHelpTextBuilder, webHelpText, localizations);
}

std::optional<QString> ConnectionInfo::resolvedConnectButtonLabel(
    const std::optional<l10n::AppLocalizations> &localizations) const
{
    return resolved(connectButtonLabelBuilder, connectButtonLabel, localizations);
}

std::optional<QString> ConnectionInfo::resolvedWebFallbackButtonLabel(
    const std::optional<l10n::AppLocalizations> &localizations) const
{
    return resolved(webFallbackButtonLabelBuilder, webFallbackButtonLabel, localizations);
}

} // namespace tavrolo::integrations
