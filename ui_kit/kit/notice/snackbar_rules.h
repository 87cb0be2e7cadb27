#pragma once

#include "ui_kit/kit/theme_tokens.h"

#include <QString>

#include <chrono>
#include <functional>
#include <optional>

class QWidget;

namespace tavrolo::kit {

enum class SnackbarType { Error, Success, Info };

/// How long a toast stays on screen.
inline constexpr std::chrono::milliseconds kToastDuration{5000};

/// The text of a notice from a title and a message: both trimmed; a generic title ("Error",
/// "Copied", ...) or one the message already starts with is dropped.
[[nodiscard]] QString formatTavroloSnackbarMessage(const QString &title, const QString &message);

/// The border colour of a toast of the type.
[[nodiscard]] QColor snackbarAccent(SnackbarType type, const ThemeTokens &tokens);

/// Answers the dismiss label of a notice shown from `context`, or none to keep the default.
using SnackbarDismissLabelResolver =
    std::function<std::optional<QString>(const QWidget *context, SnackbarType type)>;

/// Installs the process-wide resolver (empty: none).
void setTavroloSnackbarDismissLabelResolver(SnackbarDismissLabelResolver resolver);

/// The installed resolver's answer, else "Close" for errors and "OK" otherwise.
[[nodiscard]] QString resolveTavroloSnackbarDismissLabel(const QWidget *context, SnackbarType type);

} // namespace tavrolo::kit
