#pragma once

#include <QString>

namespace tavrolo::fit_parser {

enum class FitParseErrorKind {
    /// The bytes are not a FIT file the codec can decode.
    Decode,
    /// A session or lap message lacks a value every lap and sub-session needs.
    MissingValue,
    /// An activity or workout file without any session message.
    NoSession,
    /// Laps stacked so that the records or laps would be copied far more often than a
    /// recording needs (a hostile or broken file).
    TooManyOverlappingLaps,
};

/// Why a FIT activity file could not become a training session.
struct FitParseError
{
    FitParseErrorKind kind = FitParseErrorKind::Decode;
    QString message;

    bool operator==(const FitParseError &) const = default;
};

} // namespace tavrolo::fit_parser
