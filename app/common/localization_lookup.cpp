/*
 * Turns a locale tag into its texts through l10n::supportedLanguageOf; a tag without a supported
 * language becomes a failure that quotes the tag as given.
 */
#include "common/localization_lookup.h"

#include "l10n/language.h"

namespace tavrolo::common {

Result<l10n::AppLocalizations, QString> lookupAppLocalizations(QStringView localeTag)
{
    if (const auto language = l10n::supportedLanguageOf(localeTag)) {
        return l10n::AppLocalizations(*language);
    }
    return Failure{QStringLiteral("AppLocalizations: unsupported locale \"") + localeTag.toString()
                   + QStringLiteral("\"; the supported locales are \"en\" and \"fi\".")};
}

} // namespace tavrolo::common
