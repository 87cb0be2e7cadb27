// Runs every case of the conformance corpus: a user script inside the program the script
// evaluator builds around it, called with its parameters and fake tool answers.

#include "corpus_cases.h"
#include "interpreter/json_values.h"
#include "interpreter/runtime.h"
#include "script_programs.h"

#include <gtest/gtest.h>

namespace tavrolo::interpreter {
namespace {

using nlohmann::ordered_json;
using testing::linesOf;

// The entry the evaluator writes: session scripts give a map, anything else under "result".
QString entryFunction(const QString &name, bool sessionMode)
{
    QString text = QStringLiteral("Future<dynamic> ") + name
                   + QStringLiteral("_with_logs(\n    dynamic logCallback, dynamic toolCallback, "
                                    "dynamic params) async {\n  logger = Logger(logCallback);\n"
                                    "  _toolExecutor = toolCallback;\n  var result = ")
                   + name
                   + QStringLiteral("(params);\n  if (result is Future) {\n    result = await "
                                    "result;\n  }\n");
    if (sessionMode)
        text += QStringLiteral("  if (result is Map<String, dynamic>) {\n    return result;\n  }\n"
                               "  return {'result': result};\n");
    else
        text += QStringLiteral("  return result;\n");
    return text + QStringLiteral("}\n");
}

// Answers each tool from the case's table, as a future the host has completed; names every
// tool asked for in `calls`.
Value fakeTools(const ordered_json &answers, const std::shared_ptr<QStringList> &calls)
{
    return Value::ofHostFunction(
        QStringLiteral("tool"), [answers, calls](const std::vector<Value> &args) {
            auto future = std::make_shared<FutureValue>();
            const QString name = args.empty() ? QString() : args[0].text();
            *calls << name;
            const std::string key = name.toStdString();
            if (answers.contains(key))
                future->complete(valueFromJson(answers[key], ConversionMode::Tool));
            else
                future->fail(Value::ofObject(QStringLiteral("Exception"),
                                             QStringLiteral("Unknown tool: ") + name),
                             {});
            return Value::ofFuture(future);
        });
}

// The whole program of a case and where its script begins in it.
struct CaseProgram
{
    QString package;
    QString source;
    QString entry;
    // Line breaks before the script's first line that stays in place.
    qsizetype lineOffset = 0;
};

// A model-written program: its leading directives first, then the prelude, the rest of the
// code and `runMain`, as the sandbox writes it.
CaseProgram sandboxCase(const QString &script)
{
    const testing::SandboxSource placed = testing::sandboxSource(script);
    return {QStringLiteral("sandbox"), placed.source, QStringLiteral("runMain"), placed.lineOffset};
}

CaseProgram userScriptCase(const QString &script, const QString &name, bool sessionMode)
{
    return {QStringLiteral("custom_script"),
            testing::userScriptPrelude() + u'\n' + script + u'\n'
                + entryFunction(name, sessionMode),
            name + QStringLiteral("_with_logs"),
            0};
}

// How a case's run ended when it did not return: its message, frames and whether it was stopped.
struct RunEnd
{
    QString message;
    QStringList stackTrace;
    bool aborted = false;
};

void expectEnd(const ordered_json &expected, const RunEnd &end, const CaseProgram &program)
{
    EXPECT_EQ(end.aborted, expected.value("aborted", false));
    if (!expected.contains("error"))
        return;
    const ordered_json &error = expected["error"];
    EXPECT_TRUE(end.message.contains(QString::fromStdString(error["message"].get<std::string>())))
        << end.message.toStdString();
    // The frame names the line of the script as the model wrote it, past the moved directives.
    const QString frame = QString::fromStdString(error["function"].get<std::string>())
                          + QStringLiteral(" (package:") + program.package
                          + QStringLiteral("/main.dart:")
                          + QString::number(program.lineOffset + error["line"].get<int>()) + u':';
    ASSERT_FALSE(end.stackTrace.isEmpty());
    EXPECT_TRUE(end.stackTrace.first().contains(frame))
        << end.stackTrace.join(u'\n').toStdString() << "\nexpected " << frame.toStdString();
}

TEST(CorpusTest, EveryCaseGivesItsResultAndLogs)
{
    const std::vector<testing::CorpusCase> cases = testing::corpusCases();
    ASSERT_FALSE(cases.empty());
    for (const auto &[folder, expected, script] : cases) {
        SCOPED_TRACE(folder.toStdString());
        const bool sandbox = expected["mode"] == "sandbox";
        const CaseProgram source =
            sandbox ? sandboxCase(script)
                    : userScriptCase(script,
                                     QString::fromStdString(expected["name"].get<std::string>()),
                                     expected["mode"] == "session");
        auto program = compileProgram({{source.package, {{"main.dart", source.source}}}});
        if (expected.value("compileError", false)) {
            EXPECT_FALSE(program);
            continue;
        }
        ASSERT_TRUE(program) << program.error().text().toStdString();

        RunLimits limits;
        limits.abort = std::make_shared<std::atomic<bool>>(false);
        // An endless program is stopped by the flag once it has written this many lines.
        const int abortAfterLogs = expected.value("abortAfterLogs", -1);
        QStringList logs;
        const Value log =
            Value::ofHostFunction(QStringLiteral("log"), [&](const std::vector<Value> &args) {
                logs << args.at(0).string();
                if (logs.size() == abortAfterLogs)
                    limits.abort->store(true);
                return Value::null();
            });
        ordered_json visualizations = ordered_json::array();
        const Value visualize =
            Value::ofHostFunction(QStringLiteral("chart"), [&](const std::vector<Value> &args) {
                visualizations.push_back(jsonFromValue(args.at(0)));
                return Value::null();
            });
        const auto toolCalls = std::make_shared<QStringList>();
        const Value tools = fakeTools(expected.value("tools", ordered_json::object()), toolCalls);
        std::vector<Value> arguments{log, tools};
        if (sandbox)
            arguments.push_back(visualize);
        else
            arguments.push_back(valueFromJson(expected["params"], ConversionMode::Script));

        Runtime runtime(*program, limits);
        const auto result =
            runtime.call(QStringLiteral("package:") + source.package + QStringLiteral("/main.dart"),
                         source.entry,
                         arguments);
        EXPECT_EQ(linesOf(logs), linesOf(expected["logs"]));
        EXPECT_EQ(visualizations.dump(),
                  expected.value("visualizations", ordered_json::array()).dump());
        if (expected.contains("toolCalls")) {
            EXPECT_EQ(linesOf(*toolCalls), linesOf(expected["toolCalls"]));
        }
        if (!result) {
            expectEnd(expected,
                      {result.error().message, result.error().stackTrace, result.error().aborted},
                      source);
            EXPECT_FALSE(expected.contains("result")) << result.error().message.toStdString();
            continue;
        }
        ASSERT_NE(result->future(), nullptr);
        ASSERT_TRUE(result->future()->done);
        if (result->future()->failed) {
            expectEnd(expected,
                      {result->future()->result.text(), result->future()->stackTrace, false},
                      source);
            EXPECT_FALSE(expected.contains("result"))
                << result->future()->result.text().toStdString();
            continue;
        }
        EXPECT_FALSE(expected.contains("error") || expected.value("aborted", false));
        EXPECT_EQ(jsonFromValue(result->future()->result).dump(), expected["result"].dump());
    }
}

} // namespace
} // namespace tavrolo::interpreter
