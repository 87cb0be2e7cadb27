#pragma once

#include <QtGlobal>

#include <signal.h>

#include <cerrno>

namespace tavrolo::testing {

/// Gone from the process table, not only killed: nothing is left for anyone to reap.
inline bool processGone(qint64 pid)
{
    return pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

} // namespace tavrolo::testing
