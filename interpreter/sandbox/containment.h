#pragma once

#include <QString>

namespace tavrolo::sandbox {

/// The operating system's limits on a sandbox process.
struct ContainmentLimits
{
    /// Address space; 0 leaves it unlimited (the sanitizers' shadow memory needs far more).
    unsigned long long addressSpaceBytes = 0;
    unsigned long long cpuSeconds = 35;
    unsigned long long openFiles = 16;
};

/// The limits of this build: 1 GiB of address space unless a sanitizer runs.
[[nodiscard]] ContainmentLimits defaultContainmentLimits();

/// Has the kernel kill this process when the thread that started it ends. Call first thing: a
/// parent that ended before this ran is seen only by comparing `getppid` with the parent expected.
void endWithParent();

/// Closes every inherited descriptor but the three standard ones. Call before any thread starts.
void closeInheritedDescriptors();

/// Reads the local time zone once, so that local date-times still work once files cannot be
/// opened.
void loadLocalTimeZone();

/// Limits this process for good: resource limits (no file may grow, no core file), no new
/// privileges, no debugger or core dump (not dumpable), and on every thread a system-call filter
/// that allows only what the interpreter needs once running (reading its input, writing its
/// output, memory, threads of this process, locks, clocks, sleeping, ending) and kills the whole
/// process at any other call, also at one made through the 32-bit or x32 entry points. An empty
/// text when all of it holds, else why not; the caller must then not run any code.
[[nodiscard]] QString applyContainment(const ContainmentLimits &limits);

} // namespace tavrolo::sandbox
