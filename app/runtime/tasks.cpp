/*
 * Turns an exception_ptr into a type name and text, and gives errors that nothing else caught a
 * last stop. runDetached catches what a detached task throws and passes it to reportUncaughtError,
 * which describes it and calls the installed handler, or writes to qWarning when there is none or
 * it throws.
 */
#include "runtime/tasks.h"

#include <QDebug>
#include <QUnhandledException>

#include <cxxabi.h>

#include <memory>
#include <typeinfo>

namespace tavrolo::runtime {

namespace {
UncaughtErrorHandler &handlerSlot()
{
    static UncaughtErrorHandler handler;
    return handler;
}

QString demangle(const char *name)
{
    int status = 0;
    // __cxa_demangle returns memory from malloc, hence std::free; when it fails, the raw name is
    // used.
    std::unique_ptr<char, void (*)(void *)> readable(
        abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return QString::fromUtf8(status == 0 && readable ? readable.get() : name);
}
} // namespace

ErrorDescription describeError(const std::exception_ptr &error)
{
    if (!error)
        return {QStringLiteral("null"), {}};
    // An exception_ptr cannot be inspected directly, so it is thrown again and sorted by the catch
    // clauses; QUnhandledException comes first because it is itself a std::exception.
    try {
        std::rethrow_exception(error);
    } catch (const QUnhandledException &wrapped) {
        // QtConcurrent's wrapping of what a worker threw: the original says what went wrong.
        if (wrapped.exception())
            return describeError(wrapped.exception());
        return {QStringLiteral("QUnhandledException"), {}};
    } catch (const std::exception &e) {
        return {demangle(typeid(e).name()), QString::fromUtf8(e.what())};
    } catch (const QString &text) {
        return {QStringLiteral("QString"), text};
    } catch (...) {
        // Names the type even of a thrown int; the message stays empty, so errorMessage answers
        // "unknown error".
        const std::type_info *type = abi::__cxa_current_exception_type();
        return {type ? demangle(type->name()) : QStringLiteral("unknown"), {}};
    }
}

QString errorMessage(const std::exception_ptr &error)
{
    const ErrorDescription description = describeError(error);
    return description.message.isEmpty() ? QStringLiteral("unknown error") : description.message;
}

void setUncaughtErrorHandler(UncaughtErrorHandler handler)
{
    handlerSlot() = std::move(handler);
}

void reportUncaughtError(const std::exception_ptr &error, const QString &context)
{
    const ErrorDescription description = describeError(error);
    try {
        if (handlerSlot()) {
            handlerSlot()(description, context);
            return;
        }
    } catch (...) {
        // The handler itself failed; fall through to the console.
    }
    qWarning().noquote() << "Uncaught error:" << description.type << description.message << context;
}

namespace detail {
QCoro::Task<void> runDetached(QCoro::Task<void> task, QString label)
{
    // The task and label are by-value parameters, so they live in the coroutine frame while it is
    // suspended.
    try {
        co_await std::move(task);
    } catch (...) {
        reportUncaughtError(std::current_exception(), label);
    }
}
} // namespace detail

} // namespace tavrolo::runtime
