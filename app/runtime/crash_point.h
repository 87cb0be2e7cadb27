#pragma once

namespace tavrolo::runtime {

/// A place where the kill tests stop the process as a power cut or `kill -9` would. The
/// environment variable TAVROLO_CRASH_POINT names one point, optionally followed by ":N" to
/// stop at its N-th passage (the first by default); the process then raises SIGKILL there.
/// Without the variable a passage costs one load.
void crashPoint(const char *name);

} // namespace tavrolo::runtime
