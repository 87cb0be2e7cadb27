#pragma once

#include <QUrl>

namespace tavrolo::http {

/// What a request that would carry a key over plain http to another machine fails with.
inline constexpr char secretNeedsHttpsMessage[] =
    "API keys are only sent over https or to this computer";

/// Whether a key or token may travel to the URL: only encrypted (https), or over plain http to
/// this computer ("localhost" or a loopback address), where nothing crosses a network.
[[nodiscard]] bool maySendSecretTo(const QUrl &url);

} // namespace tavrolo::http
