/*
 * Picks a snackbar's dismiss label at the moment it is asked for, so a change of language reaches
 * the labels resolved after it.
 */
#include "notifications/snackbar_dismiss_labels.h"

#include "l10n/app_localizations.h"
#include "l10n/l10n.h"

namespace tavrolo::notifications {

QString snackbarDismissLabel(kit::SnackbarType type)
{
    if (type != kit::SnackbarType::Error)
        return QStringLiteral("OK");
    if (const auto texts = l10n::L10n::active())
        return texts->close();
    return QStringLiteral("Close");
}

void configureTavroloSnackbarLocalization()
{
    kit::setTavroloSnackbarDismissLabelResolver(
        [](const QWidget *, kit::SnackbarType type) -> std::optional<QString> {
            // The widget plays no part, and the optional is always filled.
            return snackbarDismissLabel(type);
        });
}

} // namespace tavrolo::notifications
