#include "interpreter/runtime.h"

#include "interpreter/internal/evaluator.h"

#include <QThread>

#include <new>
#include <optional>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace tavrolo::interpreter {
namespace {

// A tree-walking call costs a few kilobytes of stack, several times that under the sanitizers;
// the program thread reserves room for the whole call depth (address space, not memory).
constexpr uint programStackBytes = 256u * 1024u * 1024u;

// The text of an uncaught value; its class's own `toString` may fail in turn.
QString uncaughtText(const Value &value)
{
    try {
        return value.text();
    } catch (...) {
        return QStringLiteral("Instance of '") + value.typeName() + u'\'';
    }
}

} // namespace

// A run makes and drops values by the million. The allocator's default policy gives freed memory
// at the top of a heap back to the system and serves every block over 128 KiB (a big list's
// storage) from pages of its own; `malloc_trim` still gives the kept memory back.
void keepFreedMemoryForReuse()
{
#ifdef __GLIBC__
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
#endif
}

QString stringCapMessage(const RunLimits &limits)
{
    return QStringLiteral("Out of memory: a string is capped at ")
           + QString::number(limits.maxStringBytes / (1024 * 1024)) + QStringLiteral(" MiB");
}

struct Runtime::Private
{
    Program program;
    RunLimits limits;
    std::unique_ptr<internal::Evaluator> evaluator;
};

Runtime::Runtime(Program program, RunLimits limits)
    : d(std::make_unique<Private>(Private{std::move(program), std::move(limits), nullptr}))
{
    d->evaluator = std::make_unique<internal::Evaluator>(d->program, d->limits);
}

Runtime::~Runtime() = default;

common::Result<Value, RuntimeError>
Runtime::call(const QString &uri, const QString &name, const std::vector<Value> &arguments)
{
    std::optional<common::Result<Value, RuntimeError>> result;
    internal::Evaluator &evaluator = *d->evaluator;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        // Maps, sets and texts made by the run use its classes' `==` and `toString`.
        const InstanceBehaviourScope behaviour(&evaluator);
        const TextLengthScope textLength(d->limits.maxStringBytes / qsizetype(sizeof(char16_t)));
        try {
            result = evaluator.callTopLevel(uri, name, arguments);
        } catch (const internal::ThrownValue &thrown) {
            result =
                common::Failure{RuntimeError{uncaughtText(thrown.value), thrown.stackTrace, false}};
        } catch (const internal::RunEnded &ended) {
            result = common::Failure{ended.error};
        } catch (const TextTooLong &) {
            result = common::Failure{RuntimeError{stringCapMessage(d->limits), {}, false}};
        } catch (const std::bad_alloc &) {
            // A run that outgrows the process's memory ends; the process goes on.
            result = common::Failure{RuntimeError{QStringLiteral("Out of memory"), {}, false}};
        } catch (const std::exception &error) {
            result = common::Failure{RuntimeError{QString::fromLocal8Bit(error.what()), {}, false}};
        }
    }));
    thread->setStackSize(programStackBytes);
    thread->start();
    thread->wait();
    return std::move(*result);
}

} // namespace tavrolo::interpreter
