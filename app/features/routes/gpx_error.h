#pragma once

#include <QString>

namespace tavrolo::routes {

enum class GpxErrorKind {
    /// The text is XML but holds no usable route, or the file is empty or too large.
    Format,
    /// Not well-formed XML, or a document with a DTD.
    InvalidXml,
    /// The bytes are not UTF-8.
    Decoding,
    /// The file could not be read or written.
    File,
};

/// Why a GPX file could not be read or written.
struct GpxError
{
    GpxErrorKind kind = GpxErrorKind::Format;
    QString message;

    /// The text shown after "Import failed: " or "Export failed: ".
    [[nodiscard]] QString displayText() const
    {
        return kind == GpxErrorKind::Format ? QStringLiteral("FormatException: ") + message
                                            : message;
    }

    bool operator==(const GpxError &) const = default;
};

} // namespace tavrolo::routes
