#pragma once

#include "http/http_types.h"

#include <QString>

#include <exception>
#include <stdexcept>

namespace tavrolo::polar_integration {

/// A backend request that failed before an answer the client accepts: no answer, a time-out,
/// a cancel, or a status the client refused. Carries the client's error.
class PolarRequestError final : public std::runtime_error
{
public:
    explicit PolarRequestError(http::HttpError failure);

    http::HttpError error;
};

/// An answer whose body has not the shape the step reads (a list where an object was
/// expected, say).
class PolarFormatError final : public std::runtime_error
{
public:
    explicit PolarFormatError(const QString &message);
};

/// A fetch that answered with a failure; its text is what the step was told.
class PolarFetchFailure final : public std::runtime_error
{
public:
    explicit PolarFetchFailure(const QString &text);
};

/// A run stopped by its cancel token.
class PolarSyncCancelled final : public std::runtime_error
{
public:
    PolarSyncCancelled();
};

/// The text the user reads for an error that ended a Polar run, told by the error's type: a
/// backend ApiError by its code, a body of the wrong shape, a connection failure and a
/// time-out by their fixed texts, a request refused with 404, 401 or 429 by the framework's
/// text of that status, anything else "Failed to sync Polar data. Please try again later.".
[[nodiscard]] QString polarUserFriendlyErrorMessage(const std::exception_ptr &error);

} // namespace tavrolo::polar_integration
