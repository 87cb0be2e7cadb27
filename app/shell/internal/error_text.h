#pragma once

#include "runtime/tasks.h"

#include <QString>

#include <exception>

namespace tavrolo::shell::internal {

/// The text of the exception being handled, for the log.
[[nodiscard]] inline QString currentErrorText()
{
    const runtime::ErrorDescription error = runtime::describeError(std::current_exception());
    return error.type + QStringLiteral(": ") + error.message;
}

} // namespace tavrolo::shell::internal
