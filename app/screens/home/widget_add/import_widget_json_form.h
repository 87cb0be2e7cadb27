#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace tavrolo::home_widget_add {

/// What the widget JSON import shows: the field's text and the error under it.
class ImportWidgetJsonForm
{
public:
    [[nodiscard]] const QString &text() const { return m_text; }

    [[nodiscard]] const std::optional<QString> &error() const { return m_error; }

    /// Each edit clears a shown error.
    void editText(const QString &text);

    /// The clipboard's text, trimmed, replaces the field's; none or blank: "Clipboard is empty".
    void paste(const QString &clipboardText);

    /// The widget map to close with, or none with the error shown.
    [[nodiscard]] std::optional<nlohmann::ordered_json> apply();

private:
    QString m_text;
    std::optional<QString> m_error;
};

} // namespace tavrolo::home_widget_add
