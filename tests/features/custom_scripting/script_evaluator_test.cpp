/*
 * Runs small Dart scripts through the evaluator and checks value, output, logs, errors and error
 * position of the result. Parameters are completed with the used metrics, the script is compiled
 * and run, and what it returns is laid over the parameters. Tools that a script calls go through
 * the registry to handlers that record name and arguments. Time limits run on a manual clock, so
 * most tests simply await the result, while the timeout tests turn the event loop themselves and
 * move the clock in between.
 */
#include "features/custom_scripting/script_evaluator.h"

#include "features/agent/mcp.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"

#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

namespace tavrolo::custom_scripting {
namespace {

using Json = nlohmann::ordered_json;
using training::CustomTavroloScript;
using training::ScriptRunResult;
using training::ScriptType;

// Compared in full by the timeout tests, so a change of wording in the evaluator has to be made
// here too.
const QString timeLimitMessage = QStringLiteral(
    "Your script took too long to run and was stopped.\n\nTo fix this:\n"
    "  - Simplify your calculations\n  - Avoid loops that process large amounts of data\n"
    "  - Make sure there are no infinite loops");

// The name doubles as the function that a run calls, so the source normally declares one of that
// name. The id differs from it on purpose of form only: "id-" stands in front. Tests that need a
// time limit set it on the returned script.
CustomTavroloScript scriptOf(const char *name,
                             const char *source,
                             ScriptType type = ScriptType::Session,
                             QStringList usedMetrics = {})
{
    return CustomTavroloScript{.id = QStringLiteral("id-") + QString::fromUtf8(name),
                               .name = QString::fromUtf8(name),
                               .type = type,
                               .source = QString::fromUtf8(source),
                               .usedMetrics = std::move(usedMetrics)};
}

QCoro::Task<agent_chat::ToolMap> answer(agent_chat::ToolMap value)
{
    co_return value;
}

// Plays a tool whose failure arrives through its task.
QCoro::Task<agent_chat::ToolMap> failWith(std::string what)
{
    throw std::runtime_error(what);
    // Never reached, but it makes this function a coroutine. Without it the exception would leave
    // the call itself instead of being stored in the task.
    co_return agent_chat::ToolMap{};
}

// Waits on a real timer, not the manual clock, so it finishes only while the event loop turns. The
// flag is set just before the answer is handed over and must outlive the task.
QCoro::Task<agent_chat::ToolMap> answerAfter(std::chrono::milliseconds delay, bool *finished)
{
    co_await QCoro::sleepFor(delay);
    *finished = true;
    co_return agent_chat::ToolMap{{"data", "late"}};
}

// The two lists run in parallel: names[i] and arguments[i] belong to the same call.
struct Recorded
{
    QStringList names;
    std::vector<Json> arguments;
};

/// An evaluator over a tool registry of recording tools, on a clock the test moves.
class ScriptEvaluatorTest : public ::testing::Test
{
protected:
    void SetUp() override { registry.put<agent::AgentToolExecutor>(mcp); }

    // The call is noted before the answer is made, so its place in the record is the order of
    // calling. The handler holds the fixture's address and may be called only while the fixture
    // lives.
    agent::ToolHandler recording(const QString &name, Json value)
    {
        return [this, name, value](agent_chat::ToolMap arguments) {
            recorded.names.append(name);
            recorded.arguments.push_back(std::move(arguments));
            return answer(value);
        };
    }

    void addTool(const char *name, Json value = Json::object())
    {
        mcp->registerTool(QString::fromUtf8(name), recording(QString::fromUtf8(name), value));
    }

    ScriptRunResult single(const CustomTavroloScript &script, Json map = Json::object())
    {
        return tavrolo::testing::awaitTask(evaluator.evaluateSingle(script, std::move(map)));
    }

    runtime::ServiceRegistry registry;
    std::shared_ptr<runtime::ManualClock> clock = std::make_shared<runtime::ManualClock>();
    std::shared_ptr<agent::MCP> mcp = std::make_shared<agent::MCP>();
    // Built from the registry and clock above, which must therefore be declared first. The clock
    // is shared, so a test that advances it moves the evaluator's time as well.
    ScriptEvaluator evaluator{registry, clock};
    Recorded recorded;
};

TEST_F(ScriptEvaluatorTest, ASessionScriptsValueComesOverTheCompletedParametersAsResultWhenNoMap)
{
    const QStringList used{QStringLiteral("training.distance"), QStringLiteral("sleep.score")};
    // The script returns 42 only if it sees sleep.score as 0.0, so the result also proves that the
    // parameters were completed before the run. Key order counts in the comparison: given keys
    // first, then the completed metric, then "result".
    const ScriptRunResult number =
        single(scriptOf("answer",
                        "int answer(Map<String, dynamic> p) => p['sleep.score'] == 0.0 ? 42 : -1;",
                        ScriptType::Session,
                        used),
               Json{{"training.distance", nullptr}, {"kept", "yes"}});
    EXPECT_TRUE(number.errors.isEmpty()) << number.errors.join(u'\n').toStdString();
    // A missing used metric arrives as 0.0 and stays; a present empty value stays empty.
    EXPECT_EQ(number.value, Json::parse(R"({"training.distance":null,"kept":"yes","sleep.score":0.0,
                              "result":42})"));

    // A function that returns nothing still yields a "result" key, holding null.
    const ScriptRunResult nothing = single(scriptOf("nothing", "void nothing(p) {}"));
    EXPECT_EQ(nothing.value, Json::parse(R"({"result":null})"));

    // The function is async, so its map has to be awaited before it is merged. "kept" is
    // overwritten but stays in its place, and 10 / 2 gives 5.0 because Dart's / always yields a
    // double.
    const ScriptRunResult map =
        single(scriptOf("pace",
                        "Map<String, dynamic> pace(Map<String, dynamic> p) async =>\n"
                        "    {'kept': 'replaced', 'pace': (p['d'] as num) / 2};"),
               Json{{"d", 10}, {"kept", "yes"}});
    EXPECT_EQ(map.value, Json::parse(R"({"d":10,"kept":"replaced","pace":5.0})"));
}

TEST_F(ScriptEvaluatorTest, TheLoggerWritesEveryLineOfTheRunInOrder)
{
    const ScriptRunResult result =
        single(scriptOf("logs",
                        "logs(p) {\n  logger.log(null);\n  logger.logWithLabel('hr', 150);\n"
                        "  logger.logAll([1, 'two', null]);\n  logger.log({'a': 1.5});\n}"));
    EXPECT_TRUE(result.errors.isEmpty()) << result.errors.join(u'\n').toStdString();
    // Four calls give six lines, as logAll writes one line for each of its three items. Null
    // becomes the text "null", and the map appears in Dart's notation, not as JSON.
    EXPECT_EQ(result.logs, (QStringList{"null", "hr: 150", "1", "two", "null", "{a: 1.5}"}));
}

TEST_F(ScriptEvaluatorTest, AFailedRunGivesTheCompletedParametersOneFormattedErrorAndItsEarlierLogs)
{
    struct Case
    {
        const char *name;
        const char *source;
        const char *errorStart;
    };

    // The first two scripts compile and fail while running, the last two never start. The divider
    // needs ~/, since 1 / 0 is Infinity in Dart and throws nothing.
    const Case cases[] = {
        {"thrower",
         "thrower(p) {\n  logger.log('before');\n  throw 'broken';\n}",
         "Script error: broken"},
        {"divider",
         "divider(p) {\n  logger.log('before');\n  return 1 ~/ 0;\n}",
         "Your script tried to divide by zero."},
        // No function of the script's name: the program does not compile.
        {"missing", "other(p) => 1;", "Your script has a syntax error"},
        {"broken_syntax", "broken_syntax(p) { return 1 }", "Your script has a syntax error"},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const ScriptRunResult result =
            single(scriptOf(testCase.name, testCase.source, ScriptType::Session, {"m"}));
        ASSERT_EQ(result.errors.size(), 1);
        EXPECT_TRUE(result.errors.front().startsWith(QString::fromUtf8(testCase.errorStart)))
            << result.errors.front().toStdString();
        // The metric "m" is filled in even where the script does not compile, so completion does
        // not depend on a successful run.
        EXPECT_EQ(result.value, Json::parse(R"({"m":0.0})"));
        // Only the sources that log "before" get as far as running, so only they can have a log to
        // keep.
        if (QString::fromUtf8(testCase.source).contains(u"before")) {
            EXPECT_EQ(result.logs, QStringList{"before"});
        }
    }
}

TEST_F(ScriptEvaluatorTest, ACompileErrorNamesThePlaceInTheScriptsOwnLinesAndTheParsersReason)
{
    struct Case
    {
        const char *name;
        const char *source;
        std::optional<training::ScriptSourcePosition> at;
        const char *text; ///< after the first line and the blank one
    };

    const Case cases[] = {
        {"two",
         "two(p) {\n  final x = ;\n  return {'x': x};\n}",
         training::ScriptSourcePosition{2, 13},
         "Line 2, column 13: Unexpected token ';', expected an expression"},
        // What the script lacks at its end is told there, without the program after it.
        {"first",
         "first(p) => {'a': 1}",
         training::ScriptSourcePosition{1, 1},
         "Line 1 (the end of the script): expected ';'"},
        {"open",
         "open(p) {\n  return {'a': 1};\n",
         training::ScriptSourcePosition{3, 1},
         "Line 3 (the end of the script): expected '}'"},
        // No function of the script's name: nothing of the script is wrong, no place.
        {"missing",
         "other(p) => 1;",
         std::nullopt,
         "The script has no function named \"missing\", which a run calls"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ScriptRunResult result = single(scriptOf(c.name, c.source));
        ASSERT_EQ(result.errors.size(), 1);
        const QString &error = result.errors.front();
        // The general sentence comes first, then a blank line, then the specific reason that
        // differs between the cases.
        EXPECT_TRUE(error.startsWith(u"Your script has a syntax error that prevented it from "
                                     u"running.\n\n"
                                     + QString::fromUtf8(c.text)))
            << error.toStdString();
        // Never a line of the program the script is wrapped in.
        EXPECT_FALSE(error.contains(u"main.dart")) << error.toStdString();
        EXPECT_EQ(result.errorAt, c.at);
        // Nothing ran, so the script has no output of its own.
        EXPECT_TRUE(result.output.is_null());
    }

    // A batch and a date run carry the place as well.
    const ScriptRunResult batch = tavrolo::testing::awaitTask(evaluator.evaluateSessionScript(
        scriptOf("two", "two(p) {\n  final x = ;\n}"), Json::array({Json::object()}), {}));
    EXPECT_EQ(batch.errorAt, (training::ScriptSourcePosition{2, 13}));
    // A batch keeps one output slot for each map, and a map whose run failed holds null there.
    EXPECT_EQ(batch.output, Json::array({nullptr}));
    const ScriptRunResult date = tavrolo::testing::awaitTask(evaluator.evaluateDateScript(
        scriptOf("days", "days(d) {\n\n  return [;\n}", ScriptType::Date), Json::array()));
    // The blank second line is counted, and in "  return [;" the semicolon is the 11th character.
    // The history is empty, so the error is found without any day to work on.
    EXPECT_EQ(date.errorAt, (training::ScriptSourcePosition{3, 11}));
}

TEST_F(ScriptEvaluatorTest, TheScriptsOwnOutputComesBesideTheMapsItWasPutOver)
{
    const ScriptRunResult batch = tavrolo::testing::awaitTask(evaluator.evaluateSessionScript(
        scriptOf("own", "own(Map<String, dynamic> p) => {'twice': p['i'] * 2};"),
        Json::parse(R"([{"i":1,"big":"input"},{"i":2}])"),
        Json::array()));
    // value holds each input map with the script's keys added, while output holds the added keys
    // alone. The large input "big" thus appears only in the first.
    EXPECT_EQ(batch.value, Json::parse(R"([{"i":1,"big":"input","twice":2},{"i":2,"twice":4}])"));
    EXPECT_EQ(batch.output, Json::parse(R"([{"twice":2},{"twice":4}])"));

    const ScriptRunResult number = single(scriptOf("answer", "answer(p) => 42;"), {{"i", 1}});
    // A plain value is wrapped under "result" in the output too, not just in the merged value.
    EXPECT_EQ(number.output, Json::parse(R"({"result":42})"));
    const ScriptRunResult date = tavrolo::testing::awaitTask(evaluator.evaluateDateScript(
        scriptOf("days", "days(d) => {'n': d.length};", ScriptType::Date),
        Json::array({Json::object()})));
    EXPECT_EQ(date.output, Json::parse(R"({"n":1})"));
}

TEST_F(ScriptEvaluatorTest, ADomainKeyOfASessionMapReadsTheSessionsOwnValue)
{
    // The map carries the session's values under its integration; the script reads the key
    // every integration's session answers.
    const ScriptRunResult result =
        single(scriptOf("climb",
                        "climb(Map<String, dynamic> s) => {'up': s['training.ascent_total'], "
                        "'name': s['training.device_name'], 'none': s['training.nothing']};",
                        ScriptType::Session,
                        {"training.ascent_total", "training.device_name", "training.nothing"}),
               Json{{"training.integration", "garmin"},
                    {"garmin.training.ascent_total", 514.0},
                    {"training.device_name", "Edge 810"}});
    EXPECT_TRUE(result.errors.isEmpty()) << result.errors.join(u'\n').toStdString();
    // ascent_total is a used metric without a plain key in the map, yet it reads as 514.0 from the
    // prefixed key and not as the 0.0 of a missing one. Only "training.nothing", found under
    // neither form, gets the default.
    EXPECT_EQ(result.output, Json::parse(R"({"up":514.0,"name":"Edge 810","none":0.0})"));
}

TEST_F(ScriptEvaluatorTest, ANameThatIsNoFunctionNameIsRefusedBeforeItReachesAProgram)
{
    // Pasted into the program, this name would declare a function of its own.
    const ScriptRunResult result =
        single(scriptOf("x(p) => {'injected': true};\ndynamic y", "y(p) => 1;"));
    // The source alone would give a valid function y, so the refusal comes from the name.
    ASSERT_EQ(result.errors.size(), 1);
    EXPECT_TRUE(result.errors.front().startsWith(u"Script error: Script name"))
        << result.errors.front().toStdString();
    EXPECT_FALSE(result.value.contains("injected"));
    // The evaluator checks the name itself and does not count on a store having refused it
    // earlier.
    const ScriptRunResult hyphen = single(scriptOf("my-script", "int x = 1;"));
    ASSERT_EQ(hyphen.errors.size(), 1);
    EXPECT_TRUE(hyphen.errors.front().contains(u"Script name \"my-script\" cannot be run"));
}

TEST_F(ScriptEvaluatorTest, ADateScriptGetsItsDaysSortedAndCompletedAndReturnsMapsOnly)
{
    // The days are given as 3, 1, 2, and only the first of March carries a mood, so sorting and
    // completion can both be seen in the output.
    const Json history = Json::parse(R"([
        {"date": "2025-03-03T00:00:00.000", "load": 3},
        {"date": "2025-03-01T00:00:00.000", "load": 1, "custom.mood": 4},
        {"date": "2025-03-02T00:00:00.000", "load": 2}])");
    // Each run gets its own copy of the history, so sorting in one run does not prepare the days
    // for the next.
    const auto run = [&](const char *source) {
        return tavrolo::testing::awaitTask(evaluator.evaluateDateScript(
            scriptOf("trend", source, ScriptType::Date, {"custom.mood"}), history));
    };
    const ScriptRunResult map = run("trend(List<Map<String, dynamic>> days) => {\n"
                                    "  'order': [for (final d in days) d['load']],\n"
                                    "  'moods': [for (final d in days) d['custom.mood']],\n};");
    EXPECT_TRUE(map.errors.isEmpty()) << map.errors.join(u'\n').toStdString();
    // The mood 4 moves to the front together with its day, and the other two days get 0.0.
    EXPECT_EQ(map.value, Json::parse(R"({"order":[1,2,3],"moods":[4,0.0,0.0]})"));

    const ScriptRunResult list = run("trend(days) => [{'a': 1}, 1, {'b': 2}];");
    // A list is filtered, not rejected: both maps are kept, the 1 between them is dropped and
    // named in an error. Value and error can therefore occur together.
    EXPECT_EQ(list.value, Json::parse(R"([{"a":1},{"b":2}])"));
    ASSERT_EQ(list.errors.size(), 1);
    EXPECT_TRUE(list.errors.front().startsWith(
        u"Script error: Date script returned a list with an item of type int"));

    // A session script's plain value would go under "result", but a date script's is refused and
    // the value stays an empty object.
    const ScriptRunResult number = run("trend(days) => days.length;");
    EXPECT_EQ(number.value, Json::object());
    ASSERT_EQ(number.errors.size(), 1);
    EXPECT_TRUE(number.errors.front().startsWith(
        u"Date scripts must return a Map<String, dynamic> or a List<Map<String, dynamic>>."));
    // The message shows a signature to copy, made out with the script's own name.
    EXPECT_TRUE(
        number.errors.front().contains(u"  dynamic trend(List<Map<String, dynamic>> data)"));

    const ScriptRunResult failed = run("trend(days) {\n  logger.log('x');\n  throw 'no';\n}");
    // A date script that throws leaves an empty object and not the history, though its earlier
    // logs are kept.
    EXPECT_EQ(failed.value, Json::object());
    EXPECT_EQ(failed.logs, QStringList{"x"});
    ASSERT_EQ(failed.errors.size(), 1);
}

TEST_F(ScriptEvaluatorTest, ASessionScriptIsNoDateScriptAndRunsNot)
{
    // Registered so that a run would leave a trace in the record; together with the log line this
    // shows that the body did not start.
    addTool("list_tags");
    const ScriptRunResult result = tavrolo::testing::awaitTask(evaluator.evaluateDateScript(
        scriptOf("s", "s(p) async {\n  logger.log('ran');\n  await list_tags();\n}"),
        Json::array({Json::object()})));
    // The type is checked ahead of the run, so this is the only error.
    EXPECT_EQ(result.errors,
              QStringList{"Script type must be date for historical data evaluation"});
    EXPECT_TRUE(result.logs.isEmpty());
    EXPECT_EQ(result.value, Json::object());
    EXPECT_TRUE(recorded.names.isEmpty());
}

TEST_F(ScriptEvaluatorTest, ABatchRunsEachMapAndKeepsTheFailedOneWithoutResults)
{
    const ScriptRunResult result = tavrolo::testing::awaitTask(evaluator.evaluateSessionScript(
        scriptOf("batch",
                 "batch(Map<String, dynamic> p) {\n  logger.log('run ${p['i']}');\n"
                 "  if (p['i'] == 1) throw 'second';\n  return {'twice': p['i'] * 2};\n}"),
        Json::parse(R"([{"i":0},{"i":1},{"i":2}])"),
        Json::array()));
    // The script throws for i = 1, and that map comes back as it went in, without "twice". The
    // runs after it go on: 2 gives 4.
    EXPECT_EQ(result.value, Json::parse(R"([{"i":0,"twice":0},{"i":1},{"i":2,"twice":4}])"));
    ASSERT_EQ(result.errors.size(), 1);
    EXPECT_TRUE(result.errors.front().startsWith(u"Script error: second"));
    // The logs of the batch form one list in the order of the maps, including the line written
    // before the throw.
    EXPECT_EQ(result.logs, (QStringList{"run 0", "run 1", "run 2"}));
}

TEST_F(ScriptEvaluatorTest, AnEndlessLoopStopsAtTheLimitWhileTheEventLoopKeepsTurning)
{
    CustomTavroloScript endless = scriptOf("endless", "endless(p) {\n  while (true) {}\n}");
    endless.executionTimeout = std::chrono::seconds(1);
    std::optional<ScriptRunResult> result;
    std::exception_ptr error;
    bool done = false;
    // Started without awaiting, because the test has to move the clock while the script runs. The
    // outcome lands in result or error, and done ends the loop below.
    auto running = tavrolo::testing::detail::capture(
        evaluator.evaluateSingle(endless, Json::object()), result, error, done);
    int turns = 0;
    tavrolo::testing::spinUntilCalling(done, [&] {
        // The loop turns while the script runs; the limit is passed only after many turns.
        if (++turns == 20)
            clock->advance(std::chrono::seconds(1));
    });
    // Running out of time is reported as an ordinary result and not thrown.
    ASSERT_FALSE(error);
    ASSERT_TRUE(result);
    EXPECT_GE(turns, 20);
    EXPECT_EQ(result->errors, QStringList{timeLimitMessage});
    EXPECT_EQ(result->value, Json::object());
}

TEST_F(ScriptEvaluatorTest, AScriptWaitingOnASlowToolTimesOutAndItsLaterCallsNeverReachTheTools)
{
    bool slowFinished = false;
    int slowCalls = 0;
    // Has its own handler and does not write to the record, so an entry there can only come from
    // create_tag.
    mcp->registerTool(QStringLiteral("list_tags"), [&](agent_chat::ToolMap) {
        ++slowCalls;
        return answerAfter(std::chrono::milliseconds(50), &slowFinished);
    });
    addTool("create_tag");
    CustomTavroloScript waiting = scriptOf(
        "waiting",
        "waiting(p) async {\n  logger.log('before');\n  final tags = await list_tags();\n"
        "  logger.log('after');\n  await create_tag(name: 'late');\n  return {'tags': tags};\n}");
    waiting.executionTimeout = std::chrono::seconds(1);
    std::optional<ScriptRunResult> result;
    std::exception_ptr error;
    bool done = false;
    auto running = tavrolo::testing::detail::capture(
        evaluator.evaluateSingle(waiting, Json::object()), result, error, done);
    // Time stands still until the tool has been called and moves only while its answer is
    // outstanding. The limit is thus sure to strike during the await, after "before" was logged.
    tavrolo::testing::spinUntilCalling(done, [&] {
        if (slowCalls == 1 && !slowFinished)
            clock->advance(std::chrono::seconds(1));
    });
    ASSERT_TRUE(result);
    EXPECT_EQ(result->value, Json::object());
    EXPECT_EQ(result->logs, QStringList{"before"});
    EXPECT_EQ(result->errors, QStringList{timeLimitMessage});
    // The slow answer comes after the limit and is dropped; the script goes no further.
    tavrolo::testing::spinUntilCalling(slowFinished, [] {});
    // The flag is set before the tool's answer is delivered, so some further turns are needed.
    // They give a script that had wrongly survived the limit time to reach create_tag.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(recorded.names.isEmpty());
}

TEST_F(ScriptEvaluatorTest, ToolsAreCalledByTheNameTheScriptUsesWithTheArgumentsItSet)
{
    // The answers are wrapped in "data", but the script reads "removed" and "at" directly, so it
    // is given the content without the wrapper.
    addTool("untag", Json{{"data", {{"removed", 1}}}});
    addTool("create_tag", Json{{"data", {{"tagId", "t1"}, {"at", "2025-01-02T03:04:05.000Z"}}}});
    const ScriptRunResult result = single(
        scriptOf("tools",
                 "tools(p) async {\n"
                 "  final removed = await untag(tagId: 't1', dates: null, sessionIds: ['s']);\n"
                 "  final tag = await create_tag(name: '', color: null);\n"
                 "  return {'removed': removed['removed'], 'atIsText': tag['at'] is String};\n}"));
    EXPECT_TRUE(result.errors.isEmpty()) << result.errors.join(u'\n').toStdString();
    // A value that looks like a timestamp reaches the script as a String and is not turned into a
    // date.
    EXPECT_EQ(result.value, Json::parse(R"({"removed":1,"atIsText":true})"));
    EXPECT_EQ(recorded.names, (QStringList{"untag", "create_tag"}));
    ASSERT_EQ(recorded.arguments.size(), 2U);
    // Optional arguments left empty are not sent; a required one always is.
    EXPECT_EQ(recorded.arguments[0], Json::parse(R"({"tagId":"t1","sessionIds":["s"]})"));
    EXPECT_EQ(recorded.arguments[1], Json::parse(R"({"name":""})"));
}

TEST_F(ScriptEvaluatorTest, AToolOffTheListOrWithoutExecutorAnswersWithATextTheScriptGoesOnWith)
{
    // Being registered as a tool is not enough, since scripts have a list of their own. The call
    // through _toolExecutor goes past the named tool functions and is still checked against it.
    addTool("sqlite_query");
    const CustomTavroloScript direct =
        scriptOf("direct", "direct(p) async => await _toolExecutor('sqlite_query', {});");
    // The refusal is the return value of the call and not an exception, so the script ends
    // normally and its text goes under "result".
    EXPECT_EQ(
        single(direct).value,
        (Json{{"result", "Error: Tool \"sqlite_query\" is not available in custom scripts."}}));
    EXPECT_TRUE(recorded.names.isEmpty());

    // Removed after the evaluator was built, and the change takes effect, so the executor is
    // looked up when a script needs it.
    registry.remove<agent::AgentToolExecutor>();
    EXPECT_EQ(single(scriptOf("listing", "listing(p) async => await list_tags();")).value,
              (Json{{"result", "Error: Data tools not available in this context."}}));
}

TEST_F(ScriptEvaluatorTest, AFailedToolFailsTheCallWhichTheScriptMayCatch)
{
    mcp->registerTool(QStringLiteral("metric_query"),
                      [](agent_chat::ToolMap) { return failWith("no such metric"); });
    const ScriptRunResult caught =
        single(scriptOf("caught",
                        "caught(p) async {\n  try {\n    await metric_query(metrics: ['x']);\n"
                        "  } catch (e) {\n    return {'caught': e.toString()};\n  }\n}"));
    // The text grows on its way out: the handler's "no such metric" gets the tool's name put
    // before it twice, and Dart's Exception adds its own prefix in toString().
    EXPECT_EQ(caught.value,
              (Json{{"caught",
                     "Exception: Tool metric_query failed: Error executing tool metric_query: no "
                     "such metric"}}));

    // Left uncaught, the failure ends the run, and the user gets a general message with the tool's
    // name in place of the nested text above.
    const ScriptRunResult uncaught =
        single(scriptOf("uncaught", "uncaught(p) async => await tavrolo_query(metrics: ['x']);"));
    ASSERT_EQ(uncaught.errors.size(), 1);
    // Under its alias the tool is not registered at all.
    EXPECT_EQ(uncaught.errors.front(),
              QStringLiteral("A data tool (\"tavrolo_query\") failed while your script was "
                             "running. Try simplifying the tool call or check that the "
                             "requested data exists."));
}

} // namespace
} // namespace tavrolo::custom_scripting
