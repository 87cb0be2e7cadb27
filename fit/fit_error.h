#pragma once

#include "common/result.h"

#include <optional>
#include <string>

namespace tavrolo::fit {

/// The five kinds of failure of the codec.
enum class FitErrorKind {
    /// An argument out of its allowed set, with an optional argument name and value.
    InvalidArgument,
    /// A read past the end of the bytes or a number out of its range.
    Range,
    /// Text bytes that are not valid UTF-8.
    Format,
    /// An encoded value of the wrong kind for its base type when it is written.
    Type,
    /// A failure that carries only its message.
    Plain,
};

/// A typed codec failure. `message` holds the fixed text that callers and tests compare.
struct FitError
{
    FitErrorKind kind = FitErrorKind::Plain;
    std::string message;
    std::string argumentName;
    std::optional<std::string> value;

    /// A readable form, e.g. "Invalid argument (value): Not a valid base type: 3".
    [[nodiscard]] std::string toString() const;

    bool operator==(const FitError &) const = default;
};

template<typename T>
using FitResult = common::Result<T, FitError>;

using FitStatus = common::Result<void, FitError>;

[[nodiscard]] FitError invalidArgumentError(std::string argumentName,
                                            std::string message,
                                            std::optional<std::string> value = std::nullopt);
[[nodiscard]] FitError rangeError(std::string message, std::string argumentName = {});
[[nodiscard]] FitError formatError(std::string message);
[[nodiscard]] FitError typeError(std::string message);
[[nodiscard]] FitError plainError(std::string message);

} // namespace tavrolo::fit
