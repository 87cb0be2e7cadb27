#pragma once

// The runtime types declared for headers that only point at them.
namespace tavrolo::runtime {
class Clock;
class ProcessRunner;
class QueuedCall;
class ServiceRegistry;
class TurnQueue;
class WorkerPool;
template<typename T>
class OneShot;
} // namespace tavrolo::runtime
