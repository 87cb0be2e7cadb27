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

} // namespace tavrolo::http
