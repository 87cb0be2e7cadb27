#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace tavrolo::settings_ui {

/// A date and time format the settings offer, with the fixed example shown for it.
struct DateFormatChoice
{
    QString format;
    QString label;
};

/// The eight formats in their order.
[[nodiscard]] const std::vector<DateFormatChoice> &dateFormatChoices();

/// The active theme's date format; "yyyy-MM-dd HH:mm" without an active theme.
[[nodiscard]] QString currentDateFormat(const std::optional<QString> &activeThemeFormat);

/// The example of an offered format; the format itself for any other.
[[nodiscard]] QString dateFormatLabel(const QString &format);

/// The desktop dropdown's value: the format when it is offered, else "yyyy-MM-dd HH:mm".
[[nodiscard]] QString selectedDateFormat(const QString &format);

/// "system" without a chosen language (or an empty one), "fi" for Finnish, else "en".
[[nodiscard]] QString languageChoice(const std::optional<QString> &localeCode);

/// The code a language choice stores: none for "system".
[[nodiscard]] std::optional<QString> localeCodeOfChoice(const QString &choice);

/// "System default" (Finnish "Järjestelmän oletus"), "English" or "Suomi".
[[nodiscard]] QString languageChoiceLabel(const QString &choice);

} // namespace tavrolo::settings_ui
