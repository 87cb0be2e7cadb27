#pragma once

#include "common/result.h"

#include <QString>

namespace tavrolo::storage {

/// A failed file-system call: the path, the operating system's error code (0 when the call
/// gave none) and a readable message.
struct FileSystemError
{
    QString path;
    int osErrorCode = 0;
    QString message;

    /// The error of a failed call whose errno was code.
    [[nodiscard]] static FileSystemError
    fromErrno(const QString &path, const QString &operation, int code);
    /// An attempt that ran past its time limit.
    [[nodiscard]] static FileSystemError timedOut(const QString &path, int limitMs);

    /// "message (path, OS error code)"
    [[nodiscard]] QString toString() const;

    bool operator==(const FileSystemError &) const = default;
};

template<typename T>
using FileResult = common::Result<T, FileSystemError>;

/// Whether a failure may pass when tried again: the platform's time-out (slow network or
/// synchronised folders), recognised by its code or by "timed out" in the message.
[[nodiscard]] bool isRetryableFileSystemError(const FileSystemError &error);

} // namespace tavrolo::storage
