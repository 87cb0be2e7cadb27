/*
 * Drives a SandboxWorker against a fake process and compares the signals it emits as text. A
 * Fixture starts the worker on a fake runner and keeps the process that start produced; the tests
 * then play the sandbox's side through output lines, error output and an exit, while a Recorder
 * gathers the signals into one ordered list. Comparing that whole list also shows that nothing
 * extra was emitted. The rule behind many of the cases is that the first final event (done, an
 * error or lost) closes the run, and whatever arrives later leaves no trace.
 */
#include "core/scripting/sandbox_worker.h"

#include "interpreter/sandbox/sandbox_messages.h"
#include "support/fake_process_runner.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace tavrolo::scripting {
namespace {

using nlohmann::ordered_json;
using testing::FakeInteractiveProcess;

// Every signal of a worker, one text per signal in arrival order.
struct Recorder
{
    // The connected lambdas hold this, so a Recorder must stay at its address for as long as the
    // worker can emit.
    explicit Recorder(SandboxWorker &worker)
    {
        QObject::connect(&worker, &SandboxWorker::logged, [this](const QString &text) {
            events << QStringLiteral("log ") + text;
        });
        QObject::connect(&worker, &SandboxWorker::visualized, [this](const ordered_json &chart) {
            // ordered_json keeps keys in insertion order, so the dumped text can be compared
            // exactly.
            events << QStringLiteral("chart ") + QString::fromStdString(chart.dump());
        });
        QObject::connect(
            &worker,
            &SandboxWorker::toolRequested,
            [this](std::int64_t id, const QString &name, const ordered_json &args) {
                // The three-argument arg() fills its places in one pass, so a percent sign inside
                // a tool name or its arguments is not taken for a place marker.
                events << QStringLiteral("tool %1 %2 %3")
                              .arg(QString::number(id), name, QString::fromStdString(args.dump()));
            });
        QObject::connect(&worker,
                         &SandboxWorker::compileFailed,
                         [this](const QString &message, const QString &stack) {
                             // The bar separates message from stack; an error with an empty stack
                             // therefore ends in a bare bar.
                             events << QStringLiteral("compile_error ") + message + u'|' + stack;
                         });
        QObject::connect(&worker,
                         &SandboxWorker::runtimeFailed,
                         [this](const QString &message, const QString &stack) {
                             events << QStringLiteral("runtime_error ") + message + u'|' + stack;
                         });
        QObject::connect(&worker, &SandboxWorker::finished, [this](const ordered_json &value) {
            events << QStringLiteral("done ") + QString::fromStdString(value.dump());
        });
        QObject::connect(&worker, &SandboxWorker::lost, [this](const QString &detail) {
            events << QStringLiteral("lost ") + detail;
        });
    }

    QStringList events;
};

// Wires runner, worker and recorder together and starts a one-line script. The members are
// initialized in declaration order, so the runner has to stay above the worker that receives it,
// and the worker above the recorder that connects to it.
struct Fixture
{
    explicit Fixture(SandboxIntakeCaps caps = {})
        : worker(runner, QStringLiteral("/opt/tavrolo/tavrolo-sandbox"), caps)
        , recorder(worker)
    {
        // The recorder is already connected here, so a signal emitted during the start would be
        // recorded too.
        worker.start(QStringLiteral("dynamic runMain(a, b, c) async => 1;"));
        // Read only after start(), since it is the start that makes the runner create the process.
        process = runner->lastInteractive;
    }

    // Plays one message of the sandbox: the JSON is dumped to a single line and handed over as if
    // the process had printed it.
    void say(const ordered_json &message) const
    {
        emit process->outputLine(QByteArray::fromStdString(message.dump()));
    }

    std::shared_ptr<testing::FakeProcessRunner> runner =
        std::make_shared<testing::FakeProcessRunner>();
    SandboxWorker worker;
    Recorder recorder;
    // A QPointer turns null when the process object is deleted, instead of dangling.
    QPointer<FakeInteractiveProcess> process;
};

TEST(SandboxWorkerTest, StartsTheGivenProgramWithoutArgumentsAndWritesTheSourceFirst)
{
    Fixture fixture;
    ASSERT_EQ(fixture.runner->interactive.size(), 1u);
    EXPECT_EQ(fixture.runner->interactive[0].first, QStringLiteral("/opt/tavrolo/tavrolo-sandbox"));
    EXPECT_TRUE(fixture.runner->interactive[0].second.isEmpty());
    EXPECT_EQ(fixture.runner->lastMaxLineBytes, sandbox::maxMessageLineBytes);
    // Stops the test here on a missing process, because the next check dereferences it.
    ASSERT_NE(fixture.process, nullptr);
    // The sandbox checks its parent against this process and ends itself at its own limit.
    EXPECT_EQ(fixture.process->writtenLines(),
              QList<QByteArray>{
                  QByteArray(R"({"source":"dynamic runMain(a, b, c) async => 1;","parentPid":)")
                  + QByteArray::number(QCoreApplication::applicationPid())
                  + R"(,"wallClockLimitMs":35000})"});
}

TEST(SandboxWorkerTest, MessagesBecomeSignalsUntilTheFirstFinalOne)
{
    Fixture fixture;
    fixture.say({{"type", "log"}, {"message", "one"}});
    fixture.say({{"type", "visualization"}, {"artifact", {{"kind", "chart"}}}});
    fixture.say({{"type", "tool"}, {"id", 1}, {"toolName", "list_tags"}, {"args", {{"a", 1}}}});
    // Arguments that are not an object reach the signal as an empty one, so the request still goes
    // out as "tool 2 x {}".
    fixture.say({{"type", "tool"}, {"id", 2}, {"toolName", "x"}, {"args", "not a map"}});
    // A message of unknown type is skipped: it emits nothing and does not end the run.
    fixture.say({{"type", "something new"}});
    fixture.say({{"type", "done"}, {"returnValue", {{"answer", 42}}}});
    // The run is over with the done above, so this log, the late error and the process exit add no
    // event; in particular the exit is not reported as lost.
    fixture.say({{"type", "log"}, {"message", "after the end"}});
    fixture.say({{"type", "runtime_error"}, {"message", "late"}});
    fixture.process->end(runtime::ProcessExit{{}, 0, 0});

    EXPECT_EQ(fixture.recorder.events,
              (QStringList{QStringLiteral("log one"),
                           QStringLiteral(R"(chart {"kind":"chart"})"),
                           QStringLiteral(R"(tool 1 list_tags {"a":1})"),
                           QStringLiteral("tool 2 x {}"),
                           QStringLiteral(R"(done {"answer":42})")}));
}

TEST(SandboxWorkerTest, EachErrorKindEndsTheRunWithItsMessageAndStack)
{
    for (const char *type : {"compile_error", "runtime_error"}) {
        SCOPED_TRACE(type);
        Fixture fixture;
        fixture.say({{"type", type}, {"message", "bad"}, {"stackTrace", "#0 main"}});
        // The error was already final, so this done must not show up as a second ending.
        fixture.say({{"type", "done"}, {"returnValue", 1}});
        EXPECT_EQ(fixture.recorder.events,
                  QStringList{QString::fromLatin1(type) + QStringLiteral(" bad|#0 main")});
    }
}

TEST(SandboxWorkerTest, ToolRepliesCarryTheResultOrTheErrorUnderTheirId)
{
    Fixture fixture;
    fixture.worker.sendToolResult(3, ordered_json{{"rows", ordered_json::array({1, 2})}});
    fixture.worker.sendToolFailure(4, QStringLiteral("Unknown tool: x"));
    const QList<QByteArray> lines = fixture.process->writtenLines();
    // The first line written is the source from the start, so the replies sit at index 1 and 2.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1], R"({"type":"tool_reply","id":3,"success":true,"result":{"rows":[1,2]}})");
    EXPECT_EQ(lines[2],
              R"({"type":"tool_reply","id":4,"success":false,"error":"Unknown tool: x"})");
}

// Runs each way a run can be lost through its own fresh Fixture, since one loss ends a worker. A
// process that ended by itself needs no kill, whereas after a malformed or overlong line it is
// still running and the worker has to kill it.
TEST(SandboxWorkerTest, AnEndWithoutAFinalMessageOrABadLineLosesTheRun)
{
    struct Case
    {
        const char *name;
        std::function<void(FakeInteractiveProcess &)> act;
        // The text expected after "lost ".
        QString detail;
        bool killed;
    };

    const std::vector<Case> cases{
        {"exit code and last error line",
         [](FakeInteractiveProcess &process) {
             // The error output comes in two pieces that split a line: joined, they read "first
             // line", "last words" and an empty line. The detail takes the last line that is not
             // empty, so it must be "last words" and neither "words" nor blank.
             emit process.errorOutput("first line\nlast ");
             emit process.errorOutput("words\n\n");
             process.end(runtime::ProcessExit{{}, 3, 0});
         },
         QStringLiteral("exit code 3; last words"),
         false},
        {"signal",
         [](FakeInteractiveProcess &process) {
             // The exit holds a start error, an exit code and a signal number; with a signal set,
             // the detail names the signal and not the code of -1.
             process.end(runtime::ProcessExit{{}, -1, 11});
         },
         QStringLiteral("ended by signal 11"),
         false},
        {"error line without a line break",
         [](FakeInteractiveProcess &process) {
             emit process.errorOutput("terminate called");
             process.end(runtime::ProcessExit{{}, -1, 6});
         },
         QStringLiteral("ended by signal 6; terminate called"),
         false},
        {"could not start",
         [](FakeInteractiveProcess &process) {
             // A start error is passed on as the whole detail, without the exit code.
             process.end(runtime::ProcessExit{QStringLiteral("Could not start x"), -1, 0});
         },
         QStringLiteral("Could not start x"),
         false},
        {"text that is not JSON",
         [](FakeInteractiveProcess &process) { emit process.outputLine("Segmentation fault"); },
         QStringLiteral("an output line was not a JSON object"),
         true},
        {"JSON that is not an object",
         [](FakeInteractiveProcess &process) { emit process.outputLine("[1, 2]"); },
         QStringLiteral("an output line was not a JSON object"),
         true},
        {"a line too long",
         [](FakeInteractiveProcess &process) { emit process.outputOverflow(); },
         QStringLiteral("an output line was longer than 32 MiB"),
         true},
        {"a tool request without an id",
         [](FakeInteractiveProcess &process) {
             emit process.outputLine(R"({"type":"tool","toolName":"list_tags"})");
         },
         QStringLiteral("a tool request had no id"),
         true},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        Fixture fixture;
        // An event delivered before the loss has to stay in the list, ahead of the lost one.
        fixture.say({{"type", "log"}, {"message", "before"}});
        test.act(*fixture.process);
        EXPECT_EQ(
            fixture.recorder.events,
            (QStringList{QStringLiteral("log before"), QStringLiteral("lost ") + test.detail}));
        EXPECT_EQ(fixture.process->killed, test.killed);
    }
}

TEST(SandboxWorkerTest, AKilledRunSignalsNothingMore)
{
    Fixture fixture;
    fixture.worker.kill();
    EXPECT_TRUE(fixture.process->killed);
    // Neither a final message nor the exit by signal 9 may be reported once kill() was called, so
    // the caller gets no lost signal for an ending it asked for.
    fixture.say({{"type", "done"}, {"returnValue", 1}});
    fixture.process->end(runtime::ProcessExit{{}, -1, 9});
    EXPECT_TRUE(fixture.recorder.events.isEmpty())
        << fixture.recorder.events.join(u'\n').toStdString();
}

TEST(SandboxWorkerTest, IntakePastItsCapsIsDroppedWithOneLineEach)
{
    const ordered_json chart = {{"rows", std::string(40, 'x')}};
    // Room for two charts' lines.
    const std::size_t chartLine =
        ordered_json{{"type", "visualization"}, {"artifact", chart}}.dump().size();
    // The chart cap is one byte above two chart lines, so the second chart still fits and the
    // third does not.
    Fixture fixture(SandboxIntakeCaps{.maxLogLines = 2,
                                      .maxLogBytes = 1000,
                                      .maxReturnValueBytes = 60,
                                      .maxVisualizationBytes = 2 * chartLine + 1});
    for (int i = 0; i < 4; ++i)
        fixture.say({{"type", "log"}, {"message", "line " + std::to_string(i)}});
    for (int i = 0; i < 3; ++i)
        fixture.say({{"type", "visualization"}, {"artifact", chart}});
    // Sixty characters become 62 bytes of JSON with their quotes, which is above the cap of 60.
    // The run then ends as a runtime error with an empty stack instead of done.
    fixture.say({{"type", "done"}, {"returnValue", std::string(60, 'y')}});

    const QString chartText = QString::fromStdString("chart " + chart.dump());
    EXPECT_EQ(
        fixture.recorder.events,
        (QStringList{
            QStringLiteral("log line 0"),
            QStringLiteral("log line 1"),
            QStringLiteral("log Log lines past 2 lines or 1000 bytes were dropped."),
            chartText,
            chartText,
            QStringLiteral("log Charts past %1 bytes of data were dropped.").arg(2 * chartLine + 1),
            QStringLiteral("runtime_error The return value is larger than 60 "
                           "bytes; return a smaller summary.|")}));
}

TEST(SandboxWorkerTest, LogTextPastItsByteCapIsDroppedToo)
{
    Fixture fixture(SandboxIntakeCaps{.maxLogLines = 100, .maxLogBytes = 10});
    fixture.say({{"type", "log"}, {"message", "12345"}});
    // Five bytes are taken and these six would make 11, past the cap of 10, so the notice replaces
    // them.
    fixture.say({{"type", "log"}, {"message", "678901"}});
    // One byte would still fit beside the first five, yet it is dropped: once the cap was passed,
    // later lines stay out, which keeps the log free of gaps.
    fixture.say({{"type", "log"}, {"message", "2"}});
    EXPECT_EQ(
        fixture.recorder.events,
        (QStringList{QStringLiteral("log 12345"),
                     QStringLiteral("log Log lines past 100 lines or 10 bytes were dropped.")}));
}

} // namespace
} // namespace tavrolo::scripting
