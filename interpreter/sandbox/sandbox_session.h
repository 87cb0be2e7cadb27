#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace tavrolo::sandbox {

/// Seams for the test program built over the same run: a log line may be taken over before it
/// is sent (to crash, exit or try a file once contained) and answered with a line of its own.
struct SandboxHooks
{
    std::function<std::optional<QString>(const QString &logLine)> onLog;
};

/// The whole life of a sandbox process: reads the start message from its input, contains
/// itself, compiles the source as the package "sandbox" (file "main.dart"), calls "runMain" of
/// "package:sandbox/main.dart" with the log, tool and visualisation callbacks, writes its
/// messages to its output and ends the process. Never returns.
[[noreturn]] void runSandboxProcess(const SandboxHooks &hooks = {});

} // namespace tavrolo::sandbox
