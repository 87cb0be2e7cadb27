/*
 * Holds the text, colour and dismiss-label rules of notices, apart from any widget. The only state
 * is one process-wide resolver, which the setter replaces and each label lookup asks first.
 */
#include "ui_kit/kit/notice/snackbar_rules.h"

#include "ui_kit/kit/theme_accessors.h"

#include <algorithm>
#include <array>

namespace tavrolo::kit {

namespace {
// A local static is built on first use, so the resolver can be installed even during static
// initialisation.
SnackbarDismissLabelResolver &installedResolver()
{
    static SnackbarDismissLabelResolver resolver;
    return resolver;
}
} // namespace

QString formatTavroloSnackbarMessage(const QString &title, const QString &message)
{
    static const std::array<QString, 7> genericTitles{
        QStringLiteral("success"),
        QStringLiteral("error"),
        QStringLiteral("info"),
        QStringLiteral("done"),
        QStringLiteral("copied"),
        QStringLiteral("imported"),
        QStringLiteral("warning"),
    };
    const QString cleanTitle = title.trimmed();
    const QString cleanMessage = message.trimmed();
    if (cleanTitle.isEmpty())
        return cleanMessage;
    if (cleanMessage.isEmpty())
        return cleanTitle;
    const QString lowerTitle = cleanTitle.toLower();
    // Only a whole title matches: "Error" with "Disk full" gives "Disk full", while "Disk error"
    // is kept as a prefix.
    if (std::find(genericTitles.begin(), genericTitles.end(), lowerTitle) != genericTitles.end())
        return cleanMessage;
    // Avoids a doubled start: "Export" with "Export failed" stays "Export failed", but with "Disk
    // full" becomes "Export: Disk full".
    if (cleanMessage.toLower().startsWith(lowerTitle))
        return cleanMessage;
    return cleanTitle + QStringLiteral(": ") + cleanMessage;
}

QColor snackbarAccent(SnackbarType type, const ThemeTokens &tokens)
{
    switch (type) {
    case SnackbarType::Error:
        return tokens.app.scheme.error;
    case SnackbarType::Success:
        return getGreen(tokens.brightness());
    case SnackbarType::Info:
        break;
    }
    return tokens.app.scheme.primary;
}

void setTavroloSnackbarDismissLabelResolver(SnackbarDismissLabelResolver resolver)
{
    installedResolver() = std::move(resolver);
}

QString resolveTavroloSnackbarDismissLabel(const QWidget *context, SnackbarType type)
{
    if (const auto &resolver = installedResolver()) {
        // Only a missing answer falls through to the default; an empty string counts as an answer.
        if (auto label = resolver(context, type))
            return *label;
    }
    return type == SnackbarType::Error ? QStringLiteral("Close") : QStringLiteral("OK");
}

} // namespace tavrolo::kit
