#pragma once

#include <QString>

#include <exception>

namespace tavrolo::common {

/// What a notice says of a part of the application that is not there (a service nobody has
/// registered): a short sentence in the user's language.
[[nodiscard]] QString unavailableFeatureText();

/// The text of an error for a snackbar or a label: an absent service reads as
/// unavailableFeatureText(), never as the registry's own text; any other error gives its
/// message ("unknown error" without one). Without an argument, the error being handled.
[[nodiscard]] QString noticeErrorText(const std::exception_ptr &error = std::current_exception());

} // namespace tavrolo::common
