#pragma once

#include <QString>

namespace tavrolo::agent {

/// A file's SHA-256, or why its content could not be read.
struct FileDigest
{
    /// Lower-case hexadecimal; empty when the file could not be read.
    QString hex;
    /// The system refused to open the file.
    bool accessRefused = false;
    QString errorText;
};

/// Streams the file through the digest in fixed-size reads, so a file of several gigabytes never
/// sits in memory. Blocking: callers run it on the worker pool.
[[nodiscard]] FileDigest sha256OfFile(const QString &path);

} // namespace tavrolo::agent
