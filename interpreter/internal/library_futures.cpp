// dart:async's Future: value, error, wait, delayed (abortable), then, catchError and
// whenComplete. A run has one thread, so each step runs when it is called and its future is
// complete when the call returns; only a host's future may still be pending, and is waited for.

#include "interpreter/internal/evaluator.h"
#include "interpreter/internal/library.h"

#include <chrono>
#include <thread>

namespace tavrolo::interpreter::internal {
namespace futures {
namespace {

using Kind = Value::Kind;

Value completed(Value value, RuntimeType type = {})
{
    auto future = std::make_shared<FutureValue>();
    future->type = std::move(type);
    future->complete(std::move(value));
    return Value::ofFuture(std::move(future));
}

Value failed(Value error, QStringList stackTrace)
{
    auto future = std::make_shared<FutureValue>();
    future->fail(std::move(error), std::move(stackTrace));
    return Value::ofFuture(std::move(future));
}

// The outcome of a step: its value as a completed future, or what it threw as a failed one.
template<typename Step>
Value settle(Step step)
{
    try {
        return completed(step());
    } catch (const ThrownValue &thrown) {
        return failed(thrown.value, thrown.stackTrace);
    }
}

int positionalParameters(const Value &function)
{
    int count = 0;
    if (const FunctionValue *value = function.function(); value && value->function) {
        for (const Node *parameter : value->function->children) {
            if (parameter->kind == NodeKind::Parameter && !parameter->has(NamedParameter))
                ++count;
        }
    }
    return count;
}

// Calls an error handler with the error, and the stack trace when it takes two parameters.
Value callErrorHandler(LibraryContext &context,
                       const Value &handler,
                       const Value &error,
                       const QStringList &stackTrace)
{
    if (positionalParameters(handler) >= 2)
        return context.call(handler, {error, Value::ofString(stackTrace.join(u'\n'))});
    return context.call(handler, {error});
}

FutureValue &futureOf(const Value &self)
{
    return *self.future();
}

// Waits for a pending host future (checking the abort flag); a complete one returns at once.
void waitFor(LibraryContext &context, const Value &future)
{
    try {
        context.await(future);
    } catch (const ThrownValue &) {
        // Its failure stays in the future for the caller to read.
    }
}

Value futureValue(LibraryContext &context, const Arguments &arguments)
{
    Value value = arguments[0];
    if (value.future())
        value = context.await(value);
    RuntimeType type = value.runtimeType();
    return completed(std::move(value), std::move(type));
}

Value futureError(LibraryContext &, const Arguments &arguments)
{
    return failed(arguments[0], {});
}

Value futureWait(LibraryContext &context, const Arguments &arguments)
{
    return settle([&] {
        std::vector<Value> results;
        for (const Value &item : elementsOf(context, arguments[0]))
            results.push_back(context.await(item));
        return makeList(std::move(results));
    });
}

Value futureComputation(LibraryContext &context, const Arguments &arguments)
{
    const Value &computation = functionArgument(context, arguments[0], "computation");
    return settle([&] { return context.await(context.call(computation, {})); });
}

Value futureDelayed(LibraryContext &context, const Arguments &arguments)
{
    const std::optional<std::int64_t> micros = durationMicroseconds(arguments[0]);
    if (!micros)
        failType(context, arguments[0], QStringLiteral("Duration"));
    // The delay sleeps in short slices, so that the abort flag ends it promptly.
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(*micros);
    while (std::chrono::steady_clock::now() < until) {
        context.checkAbort();
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
            std::chrono::milliseconds(5), until - std::chrono::steady_clock::now()));
    }
    context.checkAbort();
    if (arguments[1].isNull())
        return completed(Value::null());
    const Value &computation = functionArgument(context, arguments[1], "computation");
    return settle([&] { return context.await(context.call(computation, {})); });
}

Value then(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    const Value &onValue = functionArgument(context, arguments[0], "onValue");
    waitFor(context, self);
    FutureValue &future = futureOf(self);
    if (future.failed) {
        const Value *onError = arguments.namedArgument(u"onError");
        if (!onError || onError->isNull())
            return self;
        return settle([&] {
            return context.await(
                callErrorHandler(context, *onError, future.result, future.stackTrace));
        });
    }
    return settle([&] { return context.await(context.call(onValue, {future.result})); });
}

Value catchError(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    const Value &onError = functionArgument(context, arguments[0], "onError");
    waitFor(context, self);
    FutureValue &future = futureOf(self);
    if (!future.failed)
        return self;
    if (const Value *test = arguments.namedArgument(u"test"); test && !test->isNull()) {
        const Value answer = context.call(*test, {future.result});
        if (answer.kind != Kind::Bool || !answer.boolValue)
            return self;
    }
    return settle([&] {
        return context.await(callErrorHandler(context, onError, future.result, future.stackTrace));
    });
}

Value whenComplete(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    const Value &action = functionArgument(context, arguments[0], "action");
    waitFor(context, self);
    // The action's own failure replaces the future's outcome; otherwise the outcome stays.
    Value ran = settle([&] { return context.await(context.call(action, {})); });
    return ran.future()->failed ? ran : self;
}

} // namespace
} // namespace futures

LibraryRows futureRows()
{
    using namespace futures;
    return {
        .methods = {{u"Future", u"then", then},
                    {u"Future", u"catchError", catchError},
                    {u"Future", u"whenComplete", whenComplete}},
        .getters = {},
        .functions = {{u"Future.value", futureValue},
                      {u"Future.error", futureError},
                      {u"Future.wait", futureWait},
                      {u"Future.delayed", futureDelayed},
                      {u"Future", futureComputation},
                      {u"Future.sync", futureComputation},
                      {u"Future.microtask", futureComputation}},
        .constants = {},
    };
}

} // namespace tavrolo::interpreter::internal
