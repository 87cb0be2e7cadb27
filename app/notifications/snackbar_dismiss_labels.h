#pragma once

#include "ui_kit/kit/notice/snackbar_rules.h"

#include <QString>

namespace tavrolo::notifications {

/// The dismiss label of a snackbar of the type in the active language: "Close" ("Sulje") for
/// errors, "OK" otherwise; the English ones while no texts are installed.
[[nodiscard]] QString snackbarDismissLabel(kit::SnackbarType type);

/// Installs snackbarDismissLabel as the kit's process-wide dismiss-label resolver.
void configureTavroloSnackbarLocalization();

} // namespace tavrolo::notifications
