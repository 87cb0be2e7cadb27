// Runs every case of the conformance corpus: a user script inside the program the script
// evaluator builds around it, called with its parameters and fake tool answers.

#include "script_programs.h"
#include "support/build_paths.h"
#include "tavrolo_interpreter/interpreter/json_values.h"
#include "tavrolo_interpreter/interpreter/runtime.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace tavrolo::interpreter {
namespace {

using nlohmann::ordered_json;

// A file that does not open records a failure without ending the test, and the caller goes on with
// empty text.
QString fileText(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

// The entry the evaluator writes: session scripts give a map, anything else under "result".
QString entryFunction(const QString &name, bool sessionMode)
{
    // For a script named total this writes total_with_logs, which sets logger and _toolExecutor
    // before it calls total(params). Both are assigned here, not declared, so the source in front
    // has to declare them. Awaiting only a Future lets a script be synchronous or async.
    QString text = QStringLiteral("Future<dynamic> ") + name
                   + QStringLiteral("_with_logs(\n    dynamic logCallback, dynamic toolCallback, "
                                    "dynamic params) async {\n  logger = Logger(logCallback);\n"
                                    "  _toolExecutor = toolCallback;\n  var result = ")
                   + name
                   + QStringLiteral("(params);\n  if (result is Future) {\n    result = await "
                                    "result;\n  }\n");
    // A script that returns 5 gives {'result': 5} in session mode and plain 5 otherwise.
    if (sessionMode)
        text += QStringLiteral("  if (result is Map<String, dynamic>) {\n    return result;\n  }\n"
                               "  return {'result': result};\n");
    else
        text += QStringLiteral("  return result;\n");
    return text + QStringLiteral("}\n");
}

// Answers each tool from the case's table, as a future the host has completed.
Value fakeTools(const ordered_json &answers)
{
    // The answers are captured by copy because the test passes a temporary table. A call without
    // arguments looks up the empty name, and a name the table lacks fails the future, so the
    // script sees an exception it can catch.
    return Value::ofHostFunction(QStringLiteral("tool"), [answers](const std::vector<Value> &args) {
        auto future = std::make_shared<FutureValue>();
        const std::string name = args.empty() ? std::string() : args[0].text().toStdString();
        if (answers.contains(name))
            future->complete(valueFromJson(answers[name], ConversionMode::Tool));
        else
            future->fail(
                Value::ofObject(QStringLiteral("Exception"),
                                QStringLiteral("Unknown tool: ") + QString::fromStdString(name)),
                {});
        return Value::ofFuture(future);
    });
}

// A failed ASSERT ends the whole test and leaves the later cases unrun, while a failed EXPECT lets
// the loop go on.
TEST(CorpusTest, EveryCaseGivesItsResultAndLogs)
{
    const QDir corpus(QString::fromUtf8(tavrolo::testing::build_paths::interpreterCorpus));
    const QStringList cases = corpus.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // Without this an empty or misplaced corpus folder would pass with nothing run.
    ASSERT_FALSE(cases.isEmpty());
    for (const QString &folder : cases) {
        SCOPED_TRACE(folder.toStdString());
        // Each case needs name and mode; params, result and logs are read only once the script has
        // compiled. Just compileError and tools have defaults and may be left out.
        const ordered_json expected = ordered_json::parse(
            fileText(corpus.filePath(folder + QStringLiteral("/case.json"))).toStdString());
        const QString name = QString::fromStdString(expected["name"].get<std::string>());
        const bool sessionMode = expected["mode"] == "session";
        // The three parts are joined into one file, so the entry can reach _toolExecutor, which
        // Dart keeps private to its library.
        const QString source = testing::userScriptPrelude() + u'\n'
                               + fileText(corpus.filePath(folder + QStringLiteral("/script.dart")))
                               + u'\n' + entryFunction(name, sessionMode);
        auto program = compileProgram({{"custom_script", {{"main.dart", source}}}});
        if (expected.value("compileError", false)) {
            EXPECT_FALSE(program);
            continue;
        }
        ASSERT_TRUE(program) << program.error().text().toStdString();

        // The log function holds this list by reference, so it is declared ahead of the runtime
        // and outlives it.
        QStringList logs;
        const Value log =
            Value::ofHostFunction(QStringLiteral("log"), [&](const std::vector<Value> &args) {
                logs << args.at(0).stringValue;
                return Value::null();
            });
        const ConversionMode mode = ConversionMode::Script;
        Runtime runtime(*program, {});
        const auto result =
            runtime.call(QStringLiteral("package:custom_script/main.dart"),
                         name + QStringLiteral("_with_logs"),
                         {log,
                          fakeTools(expected.value("tools", ordered_json::object())),
                          valueFromJson(expected["params"], mode)});
        ASSERT_TRUE(result) << result.error().message.toStdString();
        ASSERT_NE(result->future(), nullptr);
        // No event loop is run here: the fake tools settle their futures before handing them over,
        // so the script has to be finished when the call returns.
        ASSERT_TRUE(result->future()->done);
        // Comparing the dumped text is stricter than comparing values: 1 differs from 1.0, and the
        // order of keys in a map counts too.
        EXPECT_EQ(jsonFromValue(result->future()->result).dump(), expected["result"].dump());
        QStringList expectedLogs;
        for (const auto &line : expected["logs"])
            expectedLogs << QString::fromStdString(line.get<std::string>());
        EXPECT_EQ(logs, expectedLogs);
    }
}

} // namespace
} // namespace tavrolo::interpreter
