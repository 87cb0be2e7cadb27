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
    /// The server's TLS certificate was refused (or the handshake failed).
    BadCertificate,
    /// Decoding the response body took longer than the client allows.
    DecodeTimeout,
    Other,
};

[[nodiscard]] QString toString(HttpErrorKind kind);

} // namespace tavrolo::http
