/*
 * Keeps the import's text and error apart from any widget, so that the dialog only has to display
 * them.
 */
#include "screens/home/widget_add/import_widget_json_form.h"

#include "l10n/l10n.h"
#include "screens/home/widget_add/widget_json_parser.h"

namespace tavrolo::home_widget_add {

using l10n::L10n;

void ImportWidgetJsonForm::editText(const QString &text)
{
    m_text = text;
    m_error.reset();
}

void ImportWidgetJsonForm::paste(const QString &clipboardText)
{
    const QString trimmed = clipboardText.trimmed();
    // The text already in the field survives a blank clipboard.
    if (trimmed.isEmpty()) {
        m_error = L10n::pick(u"Clipboard is empty", u"Leikepöytä on tyhjä");
        return;
    }
    m_text = trimmed;
    m_error.reset();
}

std::optional<nlohmann::ordered_json> ImportWidgetJsonForm::apply()
{
    auto parsed = parseWidgetJsonMap(m_text);
    if (parsed)
        return std::move(parsed).value();
    // The text is kept as it was, so the user can correct it and apply again.
    m_error =
        L10n::pick(u"Invalid widget JSON: ", u"Virheellinen widgetin JSON: ") + parsed.error();
    return std::nullopt;
}

} // namespace tavrolo::home_widget_add
