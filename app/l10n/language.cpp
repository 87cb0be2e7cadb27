#include "l10n/language.h"

#include <array>
#include <utility>

namespace tavrolo::l10n {

namespace {
// Language subtags that were retired in favour of newer ones; a system that still reports
// the old code must find the same texts as one with the new code.
constexpr std::array<std::pair<char16_t const *, char16_t const *>, 5> deprecatedLanguageCodes{{
    {u"in", u"id"},
    {u"iw", u"he"},
    {u"ji", u"yi"},
    {u"jw", u"jv"},
    {u"mo", u"ro"},
}};

constexpr std::array<std::pair<char16_t const *, Language>, 2> supportedLanguages{{
    {u"en", Language::English},
    {u"fi", Language::Finnish},
}};
} // namespace

QString localeNameOf(Language language)
{
    return language == Language::Finnish ? QStringLiteral("fi") : QStringLiteral("en");
}

QString languageCodeOf(QStringView localeTag)
{
    qsizetype end = 0;
    while (end < localeTag.size() && localeTag[end] != u'-' && localeTag[end] != u'_') {
        ++end;
    }
    QString code = localeTag.left(end).trimmed().toString().toLower();
    for (const auto &[deprecated, current] : deprecatedLanguageCodes) {
        if (code == QStringView(deprecated)) {
            return QString::fromUtf16(current);
        }
    }
    return code;
}

std::optional<Language> supportedLanguageOf(QStringView localeTag)
{
    const QString code = languageCodeOf(localeTag);
    for (const auto &[name, language] : supportedLanguages) {
        if (code == QStringView(name)) {
            return language;
        }
    }
    return std::nullopt;
}

QString resolveAppLocale(const std::optional<QString> &chosenLocale, QStringView systemLocale)
{
    if (chosenLocale) {
        return *chosenLocale;
    }
    return localeNameOf(supportedLanguageOf(systemLocale).value_or(Language::English));
}

} // namespace tavrolo::l10n
