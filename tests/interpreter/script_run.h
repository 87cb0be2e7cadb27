#pragma once

#include "interpreter/runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavrolo::interpreter::testing {

/// Calls `main` of one file "package:sandbox/main.dart" with `arguments` in a fresh runtime.
inline common::Result<Value, RuntimeError>
callMain(const QString &source, const std::vector<Value> &arguments, RunLimits limits = {})
{
    auto program = compileProgram({{"sandbox", {{"main.dart", source}}}});
    EXPECT_TRUE(program) << (program ? QString() : program.error().text()).toStdString();
    if (!program)
        return common::Failure{RuntimeError{program.error().text(), {}, false}};
    Runtime runtime(*program, std::move(limits));
    return runtime.call(
        QStringLiteral("package:sandbox/main.dart"), QStringLiteral("main"), arguments);
}

/// Runs `main` of one file "package:sandbox/main.dart" in a fresh runtime.
inline common::Result<Value, RuntimeError> runScript(const QString &source, RunLimits limits = {})
{
    return callMain(source, {}, std::move(limits));
}

/// A run's value as "<type> <text>", or "error: <message>".
inline std::string outcomeText(const common::Result<Value, RuntimeError> &result)
{
    if (!result)
        return "error: " + result.error().message.toStdString();
    return QString(result->typeName() + u' ' + result->text()).toStdString();
}

/// What `main` returned as "<type> <text>", or "error: <message>".
inline std::string outcomeOf(const QString &source)
{
    return outcomeText(runScript(source));
}

/// A program, named for the failure message, and the outcome its `main` gives.
struct ProgramCase
{
    const char *name;
    const char *source;
    /// As outcomeOf gives it.
    const char *result;
};

inline void expectOutcomes(const std::vector<ProgramCase> &cases)
{
    for (const ProgramCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(outcomeOf(QString::fromUtf8(c.source)), std::string(c.result));
    }
}

} // namespace tavrolo::interpreter::testing
