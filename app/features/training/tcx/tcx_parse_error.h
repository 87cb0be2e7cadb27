#pragma once

#include <QString>

namespace tavrolo::tcx {

enum class TcxParseErrorKind {
    /// Not well-formed XML, or a document with a DTD.
    InvalidXml,
    /// An element or attribute the file must have is missing.
    MissingElement,
    /// A time or number that is present but does not parse.
    InvalidValue,
};

/// Why a TCX file could not become a training session.
struct TcxParseError
{
    TcxParseErrorKind kind = TcxParseErrorKind::InvalidXml;
    QString message;

    bool operator==(const TcxParseError &) const = default;
};

} // namespace tavrolo::tcx
