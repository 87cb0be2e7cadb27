#pragma once

#include <QString>

namespace tavrolo::http {

/// Why a call of the client failed.
enum class HttpErrorKind {
    ConnectionTimeout,
    SendTimeout,
    ReceiveTimeout,
    /// An answer whose status the client does not accept.
    BadResponse,
    Cancelled,
    ConnectionError,
    Other,
};

[[nodiscard]] QString toString(HttpErrorKind kind);

} // namespace tavrolo::http
