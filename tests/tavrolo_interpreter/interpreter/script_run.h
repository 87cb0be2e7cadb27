#pragma once

#include "tavrolo_interpreter/interpreter/runtime.h"

#include <gtest/gtest.h>

#include <string>

namespace tavrolo::interpreter::testing {

/// Runs `main` of one file "package:sandbox/main.dart" in a fresh runtime.
inline common::Result<Value, RuntimeError> runScript(const QString &source, RunLimits limits = {})
{
    auto program = compileProgram({{"sandbox", {{"main.dart", source}}}});
    EXPECT_TRUE(program) << (program ? QString() : program.error().text()).toStdString();
    if (!program)
        return common::Failure{RuntimeError{program.error().text(), {}, false}};
    Runtime runtime(*program, std::move(limits));
    return runtime.call(QStringLiteral("package:sandbox/main.dart"), QStringLiteral("main"), {});
}

/// What `main` returned as "<type> <text>", or "error: <message>".
inline std::string outcomeOf(const QString &source)
{
    const auto result = runScript(source);
    if (!result)
        return "error: " + result.error().message.toStdString();
    return QString(result->typeName() + u' ' + result->text()).toStdString();
}

} // namespace tavrolo::interpreter::testing
