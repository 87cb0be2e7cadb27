#pragma once

#include "features/feedback/feedback_request.h"

#include <qcoro/qcorotask.h>

#include <stdexcept>

namespace tavrolo::feedback {

/// A feedback post the backend did not take.
class FeedbackFailure final : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Posts feedback to the backend through the registered backend client.
class FeedbackApiService final
{
public:
    /// Completes when the backend took the feedback (a 2xx answer); throws FeedbackFailure
    /// otherwise.
    static QCoro::Task<void> submitFeedback(FeedbackSubmission submission);
};

} // namespace tavrolo::feedback
