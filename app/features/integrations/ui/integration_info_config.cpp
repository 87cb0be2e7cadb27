#include "features/integrations/ui/integration_info_config.h"

#include "l10n/app_localizations.h"

namespace tavrolo::integrations {

namespace {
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
} // namespace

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
