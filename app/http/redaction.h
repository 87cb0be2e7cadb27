#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace tavrolo::http {

/// What stands in a log in place of a secret.
inline constexpr char secretMask[] = "***";

/// Authorization, cookies, API keys and other token-carrying headers.
[[nodiscard]] bool isSecretHeader(const QByteArray &name);

/// The header's value for a log: a secret keeps only its scheme ("Bearer ***").
[[nodiscard]] QString loggableHeaderValue(const QByteArray &name, const QByteArray &value);

/// Whether a query key names a secret whose value a log masks ("code", "state", tokens,
/// keys, signatures...), ignoring case.
[[nodiscard]] bool isSecretQueryKey(const QString &key);

/// The URL for a log: user info dropped, values of secret-looking query keys masked.
[[nodiscard]] QString loggableUrl(const QUrl &url);

/// A link given as text for a log, whether or not it parses: user info dropped, and the
/// values of secret-looking keys in its query and fragment masked, read from the text itself.
[[nodiscard]] QString loggableUrlText(const QString &text);

/// Why the URL did not parse, for a log: Qt's own message quotes the whole text (and its
/// query) after the reason, so only the reason is kept.
[[nodiscard]] QString loggableUrlError(const QUrl &url);

} // namespace tavrolo::http
