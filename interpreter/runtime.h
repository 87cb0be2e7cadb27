#pragma once

#include "interpreter/program.h"
#include "interpreter/value.h"

#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace tavrolo::interpreter {

/// The caps of one run.
struct RunLimits
{
    /// Set from any thread to stop the run: no statement runs and nothing is called after it.
    std::shared_ptr<std::atomic<bool>> abort;
    int maxCallDepth = 512;
    /// One string's cap, in bytes of its UTF-16 text.
    qsizetype maxStringBytes = qsizetype(16) * 1024 * 1024;
    /// One list's or map's cap, in elements.
    std::size_t maxCollectionElements = 1000000;
    /// Where `print` writes its lines (the run's log); none drops them.
    std::function<void(const QString &)> printLine;
    /// The cap of the live bytes of the program's values, all together.
    std::int64_t maxMemoryBytes = std::int64_t(512) * 1024 * 1024;
};

/// How a run ended when it did not return a value.
struct RuntimeError
{
    /// The uncaught value's text, "Stack Overflow", or "aborted" when the abort flag stopped it.
    QString message;
    /// Innermost frame first: `#0      <function> (<uri>:<line>:<column>)`.
    QStringList stackTrace;
    bool aborted = false;
};

/// The error that ends a run whose string would outgrow `limits.maxStringBytes`.
[[nodiscard]] QString stringCapMessage(const RunLimits &limits);

/// For a process that mostly runs programs (the sandbox, the benchmarks), called once at its
/// start: the allocator keeps up to 64 MiB of freed memory for reuse and serves blocks up to
/// 32 MiB from its heaps, so a run does not fault its memory in again page by page. The policy is
/// the whole process's, so the application, which runs scripts beside everything else, keeps
/// glibc's own.
void keepFreedMemoryForReuse();

/// One run of a compiled program with its own globals: the first read of a top-level variable
/// initialises it for this run only.
class Runtime final
{
public:
    Runtime(Program program, RunLimits limits);
    ~Runtime();
    Runtime(const Runtime &) = delete;
    Runtime &operator=(const Runtime &) = delete;

    /// Calls the top-level function `name` of the library `uri` with positional arguments, on a
    /// thread of its own whose stack fits the call depth; blocks until it ends. Host functions
    /// (`Value::ofHostFunction`) among the arguments are called on that thread, never once the
    /// abort flag is set; a host future that another thread completes wakes an `await` on it.
    [[nodiscard]] common::Result<Value, RuntimeError>
    call(const QString &uri, const QString &name, const std::vector<Value> &arguments);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace tavrolo::interpreter
