#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace tavrolo::l10n {

/// The languages the user interface speaks.
enum class Language { English, Finnish };

/// The canonical locale name of a language: "en" or "fi".
[[nodiscard]] QString localeNameOf(Language language);

/// The language code of a locale tag ("fi-FI", "fi_SE", "EN" …), lower-cased, with deprecated
/// codes mapped to their current ones ("iw" → "he").
[[nodiscard]] QString languageCodeOf(QStringView localeTag);

/// The supported language of a locale tag, whatever its region; none for other languages.
[[nodiscard]] std::optional<Language> supportedLanguageOf(QStringView localeTag);

[[nodiscard]] inline bool isSupportedLocale(QStringView localeTag)
{
    return supportedLanguageOf(localeTag).has_value();
}

/// The locale the interface uses: the chosen one when the user set one; otherwise the
/// supported locale with the system locale's language; otherwise "en".
[[nodiscard]] QString resolveAppLocale(const std::optional<QString> &chosenLocale,
                                       QStringView systemLocale);

} // namespace tavrolo::l10n
