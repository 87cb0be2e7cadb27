#pragma once

namespace tavrolo::runtime {

/// How much lower a background thread's scheduling priority is than the main (window's)
/// thread's: a nice value 5 above it gives it about a third of the window's thread's weight,
/// so when both wait for a processor the window's thread gets it first, while a background
/// thread on an otherwise idle machine runs as fast as before.
inline constexpr int backgroundNiceStep = 5;

/// Gives the calling thread (only it) a scheduling priority backgroundNiceStep below the main
/// thread's, unless it is that low already; checked once a thread, later calls cost nothing.
/// Threads it starts afterwards inherit the lower priority (and are not lowered further). An
/// unprivileged process cannot raise it again, so this is for threads that do background work
/// for the window's thread for the rest of their life (the local API's sockets, the worker
/// pool); on the main thread it changes nothing. Failing to lower it changes nothing else.
void runAsBackgroundThread();

/// The calling thread's nice value (higher is a lower priority).
[[nodiscard]] int currentThreadNice();

} // namespace tavrolo::runtime
