#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace tavrolo::feedback {

struct FeedbackType
{
    const char *value;
    const char16_t *english;
    const char16_t *finnish;
};

/// The types in the order of the selector.
[[nodiscard]] const std::vector<FeedbackType> &feedbackTypes();

/// The localized label of a type value; values that are none of the named types read "Other".
[[nodiscard]] QString feedbackTypeLabel(const QString &value);

/// Where the feedback was written: always sent.
struct FeedbackContext
{
    /// The name of the route that shows the form; none when it has no name.
    std::optional<QString> route;
    QString locale;
    bool dark = false;
};

/// The display facts sent only when the user ticks "Include diagnostics".
struct FeedbackDiagnostics
{
    double width = 0;
    double height = 0;
    double textScale = 1;
};

struct FeedbackSubmission
{
    QString type = QStringLiteral("bug");
    /// Trimmed by the caller.
    QString message;
    QString contactEmail;
    bool includeDiagnostics = false;
    FeedbackContext context;
    FeedbackDiagnostics diagnostics;
};

/// The body of a feedback post, keys in the backend's order.
[[nodiscard]] nlohmann::ordered_json buildFeedbackBody(const FeedbackSubmission &submission,
                                                       const QString &appVersion);

} // namespace tavrolo::feedback
