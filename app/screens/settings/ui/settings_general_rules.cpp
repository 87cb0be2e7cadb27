/*
 * Maps stored settings to the values and labels that the date format and language pickers show.
 * Date lookups search one shared table; a format missing from it is shown as it stands or replaced
 * by the fallback, depending on the function. A language goes from locale code to choice, and from
 * a choice back to a code or on to its label. Nothing here stores a setting.
 */
#include "screens/settings/ui/settings_general_rules.h"

#include "l10n/l10n.h"

#include <algorithm>

namespace tavrolo::settings_ui {

namespace {
constexpr auto fallbackFormat = "yyyy-MM-dd HH:mm";
}

const std::vector<DateFormatChoice> &dateFormatChoices()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers.
    static const std::vector<DateFormatChoice> choices{
        {QStringLiteral("yyyy-MM-dd HH:mm"), QStringLiteral("2024-03-21 14:30")},
        {QStringLiteral("dd/MM/yyyy HH:mm"), QStringLiteral("21/03/2024 14:30")},
        {QStringLiteral("MM/dd/yyyy HH:mm"), QStringLiteral("03/21/2024 14:30")},
        {QStringLiteral("dd.MM.yyyy HH:mm"), QStringLiteral("21.03.2024 14:30")},
        {QStringLiteral("yyyy.MM.dd HH:mm"), QStringLiteral("2024.03.21 14:30")},
        {QStringLiteral("dd MMM yyyy HH:mm"), QStringLiteral("21 Mar 2024 14:30")},
        {QStringLiteral("MMM dd, yyyy HH:mm"), QStringLiteral("Mar 21, 2024 14:30")},
        {QStringLiteral("dd.MM.yyyy"), QStringLiteral("21.03.2024")},
    };
    return choices;
}

QString currentDateFormat(const std::optional<QString> &activeThemeFormat)
{
    return activeThemeFormat ? *activeThemeFormat : QString::fromLatin1(fallbackFormat);
}

QString dateFormatLabel(const QString &format)
{
    const auto &choices = dateFormatChoices();
    const auto found = std::ranges::find(choices, format, &DateFormatChoice::format);
    return found == choices.end() ? format : found->label;
}

QString selectedDateFormat(const QString &format)
{
    const auto &choices = dateFormatChoices();
    // The result is always a format from the table: "yyyy" gives "yyyy-MM-dd HH:mm" here, while
    // dateFormatLabel would give back "yyyy".
    return std::ranges::find(choices, format, &DateFormatChoice::format) == choices.end()
               ? QString::fromLatin1(fallbackFormat)
               : format;
}

QString languageChoice(const std::optional<QString> &localeCode)
{
    if (!localeCode || localeCode->isEmpty())
        return QStringLiteral("system");
    // The match is exact, and a code without a choice of its own, such as "sv", becomes "en".
    return *localeCode == QLatin1String("fi") ? QStringLiteral("fi") : QStringLiteral("en");
}

std::optional<QString> localeCodeOfChoice(const QString &choice)
{
    if (choice == QLatin1String("system"))
        return std::nullopt;
    return choice;
}

QString languageChoiceLabel(const QString &choice)
{
    if (choice == QLatin1String("fi"))
        return QStringLiteral("Suomi");
    if (choice == QLatin1String("en"))
        return QStringLiteral("English");
    return l10n::L10n::pick(u"System default", u"Järjestelmän oletus");
}

} // namespace tavrolo::settings_ui
