#pragma once

#include "common/result.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace tavrolo::common {

/// The check of names that become part of URLs and file names (custom metrics, scripts).
/// Callers label the name "Metric name" or "Script name".
class NameValidation final
{
public:
    NameValidation() = delete;

    /// One or more ASCII letters, digits, underscores or hyphens.
    [[nodiscard]] static bool isUrlSafeName(QStringView name);
    /// None for a URL-safe name; else label + " must contain only alphanumeric characters,
    /// hyphens, and underscores".
    [[nodiscard]] static std::optional<QString> getUrlSafeNameValidationError(QStringView name,
                                                                              QStringView label);
    /// The same check as a result: the message of getUrlSafeNameValidationError on failure.
    [[nodiscard]] static common::Result<void, QString> validateUrlSafeName(QStringView name,
                                                                           QStringView label);
};

} // namespace tavrolo::common
