/*
 * Makes typed codec errors and turns them into readable text. Each factory fixes the kind and
 * moves its strings in, leaving empty what that kind does not take; toString then picks the prefix
 * from the kind.
 */
#include "fit/fit_error.h"

namespace tavrolo::fit {

std::string FitError::toString() const
{
    std::string text;
    switch (kind) {
    case FitErrorKind::InvalidArgument:
        // Empty parts drop out with their separators. With all three present, a crc of 70000 reads
        // "Invalid argument (crc): not in range [0,65535]: 70000".
        text =
            argumentName.empty() ? "Invalid argument" : "Invalid argument (" + argumentName + ")";
        if (!message.empty()) {
            text += ": " + message;
        }
        // Tests presence, not content: an empty string as value still adds the colon.
        if (value) {
            text += ": " + *value;
        }
        return text;
    case FitErrorKind::Range:
        // The argument name a range error may carry is not printed.
        return "RangeError: " + message;
    case FitErrorKind::Format:
        return "FormatException: " + message;
    case FitErrorKind::Type:
        return "TypeError: " + message;
    case FitErrorKind::Plain:
        // Leaves the switch for the bare message.
        break;
    }
    return message;
}

FitError invalidArgumentError(std::string argumentName,
                              std::string message,
                              std::optional<std::string> value)
{
    return {FitErrorKind::InvalidArgument,
            std::move(message),
            std::move(argumentName),
            std::move(value)};
}

FitError rangeError(std::string message, std::string argumentName)
{
    return {FitErrorKind::Range, std::move(message), std::move(argumentName), std::nullopt};
}

FitError formatError(std::string message)
{
    return {FitErrorKind::Format, std::move(message), {}, std::nullopt};
}

FitError typeError(std::string message)
{
    return {FitErrorKind::Type, std::move(message), {}, std::nullopt};
}

FitError plainError(std::string message)
{
    return {FitErrorKind::Plain, std::move(message), {}, std::nullopt};
}

} // namespace tavrolo::fit
