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

    /// An ASCII letter, digit, underscore or hyphen.
    [[nodiscard]] static bool isUrlSafeCharacter(QChar c);
    /// One or more URL-safe characters.
    [[nodiscard]] static bool isUrlSafeName(QStringView name);
    /// The longest id that may become a file name.
    static constexpr qsizetype maxFileIdLength = 128;
    /// An id that may become a file name of its own: a URL-safe name of at most 128 characters,
    /// so it can neither leave its folder nor exceed a file system's name length.
    [[nodiscard]] static bool isFileId(QStringView id);
    /// None for a URL-safe name; else label + " must contain only alphanumeric characters,
    /// hyphens, and underscores".
    [[nodiscard]] static std::optional<QString> getUrlSafeNameValidationError(QStringView name,
                                                                              QStringView label);
    /// The same check as a result: the message of getUrlSafeNameValidationError on failure.
    [[nodiscard]] static common::Result<void, QString> validateUrlSafeName(QStringView name,
                                                                           QStringView label);
};

} // namespace tavrolo::common
