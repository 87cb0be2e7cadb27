// The real sandbox program behind the worker: the corpus's model-written programs, and what an
// endless loop, a crash, an early exit, an allocation past the caps or a file open does there.
#include "core/scripting/sandbox_worker.h"
#include "interpreter/corpus_cases.h"
#include "interpreter/json_values.h"
#include "interpreter/program.h"
#include "interpreter/runtime.h"
#include "interpreter/script_programs.h"
#include "runtime/process_runner.h"
#include "support/build_paths.h"
#include "support/process_gone.h"
#include "support/wait_for.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

namespace tavrolo::scripting {
namespace {

using interpreter::testing::linesOf;
using nlohmann::ordered_json;
using testing::processGone;
using testing::waitFor;

// The probe program must lie in the same folder as the running test program.
QString probeProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/sandbox_probe");
}

// Everything one run of a worker signalled.
struct RunRecord
{
    QStringList logs;
    // Starts as an empty array and not as null, so that a run without charts dumps as "[]", the
    // default expectCase compares with.
    ordered_json visualizations = ordered_json::array();
    QStringList toolCalls;
    // The optional tells a program that returned null, which holds a JSON null, from one that has
    // returned nothing yet.
    std::optional<ordered_json> returnValue;
    // Empty as long as nothing failed; otherwise "compile_error" or "runtime_error".
    QString failureKind;
    QString failure;
    QString stackTrace;
    std::optional<QString> lost;

    // True after any of the three ends: a result, a failure or the loss of the process. Tests wait
    // on this and then check which one it was, so that a wrong end fails at once and not by
    // timeout.
    [[nodiscard]] bool ended() const { return returnValue || !failureKind.isEmpty() || lost; }

    [[nodiscard]] std::string summary() const
    {
        // All four texts go in by one call, so a "%1" inside a logged line is not taken for a
        // place to fill.
        return QStringLiteral("logs [%1] failure %2 %3 lost %4")
            .arg(logs.join(u'|'), failureKind, failure, lost.value_or(QString()))
            .toStdString();
    }
};

// A worker over the real program; tools answer from `tools` by name, any other name fails as
// the registry's unknown tool does. With a line limit, a call made once the program has written
// that many lines gets no answer: the program waits there, however busy the machine is.
class SandboxRun
{
public:
    explicit SandboxRun(
        ordered_json tools = ordered_json::object(),
        QString program = QString::fromUtf8(tavrolo::testing::build_paths::sandboxProgram))
        : m_worker(std::make_shared<runtime::SystemProcessRunner>(), std::move(program))
    {
        // The handlers hold a pointer to this object, so it must stay at one address while the
        // worker lives.
        QObject::connect(&m_worker, &SandboxWorker::logged, [this](const QString &text) {
            record.logs << text;
        });
        QObject::connect(&m_worker, &SandboxWorker::visualized, [this](const ordered_json &chart) {
            record.visualizations.push_back(chart);
        });
        // Every request is recorded, also one that gets no answer. With a limit of 3, a call made
        // after two lines is answered and one made after the third is left open. The arguments
        // play no part: a tool gives the same answer each time.
        QObject::connect(&m_worker,
                         &SandboxWorker::toolRequested,
                         [this, tools](std::int64_t id, const QString &name, const ordered_json &) {
                             record.toolCalls << name;
                             if (answerUntilLogs > 0 && record.logs.size() >= answerUntilLogs)
                                 return;
                             const std::string key = name.toStdString();
                             if (tools.contains(key))
                                 m_worker.sendToolResult(id, tools[key]);
                             else
                                 m_worker.sendToolFailure(id,
                                                          QStringLiteral("Unknown tool: ") + name);
                         });
        // Both failure signals carry a message and a stack, so one maker serves them and only the
        // kind differs. The kind is kept as a pointer, which is fine for the string literals
        // passed below.
        const auto failed = [this](const char *kind) {
            return [this, kind](const QString &message, const QString &stack) {
                record.failureKind = QString::fromLatin1(kind);
                record.failure = message;
                record.stackTrace = stack;
            };
        };
        QObject::connect(&m_worker, &SandboxWorker::compileFailed, failed("compile_error"));
        QObject::connect(&m_worker, &SandboxWorker::runtimeFailed, failed("runtime_error"));
        QObject::connect(&m_worker, &SandboxWorker::finished, [this](const ordered_json &value) {
            record.returnValue = value;
        });
        QObject::connect(&m_worker, &SandboxWorker::lost, [this](const QString &detail) {
            record.lost = detail;
        });
    }

    SandboxWorker &worker() { return m_worker; }

    RunRecord record;
    // Zero or less means every call is answered. Set it before the start, so that it holds from
    // the first tool call.
    qsizetype answerUntilLogs = -1;

private:
    // Declared last and so destroyed first: a signal sent while the worker goes down still finds
    // the record alive.
    SandboxWorker m_worker;
};

// Compares an ended run with its corpus case. Logs and charts are always checked, tool calls only
// where the case lists them, then either the result or the error. The offset turns a line of the
// script as written into its line in the placed source.
void expectCase(const ordered_json &expected, const RunRecord &record, qsizetype lineOffset)
{
    EXPECT_EQ(linesOf(record.logs), linesOf(expected["logs"]));
    // Comparing the dumped texts keeps 1 and 1.0 apart, which the library's equality takes as the
    // same.
    EXPECT_EQ(record.visualizations.dump(),
              expected.value("visualizations", ordered_json::array()).dump());
    if (expected.contains("toolCalls")) {
        EXPECT_EQ(linesOf(record.toolCalls), linesOf(expected["toolCalls"]));
    }
    EXPECT_FALSE(record.lost) << record.summary();
    if (expected.contains("result")) {
        // A failed ASSERT leaves only this helper, not the test, so the caller goes on with its
        // next case.
        ASSERT_TRUE(record.returnValue) << record.summary();
        EXPECT_EQ(record.returnValue->dump(), expected["result"].dump());
        return;
    }
    // A case that names neither a result nor an error fails here instead of passing unchecked.
    ASSERT_TRUE(expected.contains("error"));
    const ordered_json &error = expected["error"];
    EXPECT_EQ(record.failureKind, QStringLiteral("runtime_error"));
    EXPECT_TRUE(
        record.failure.contains(QString::fromStdString(error["message"].get<std::string>())))
        << record.summary();
    // The frame names the line past the moved directives, as in-process.
    const QString frame = QString::fromStdString(error["function"].get<std::string>())
                          + QStringLiteral(" (package:sandbox/main.dart:")
                          + QString::number(lineOffset + error["line"].get<int>()) + u':';
    EXPECT_TRUE(record.stackTrace.split(u'\n').value(0).contains(frame))
        << record.stackTrace.toStdString() << "\nexpected " << frame.toStdString();
}

// Each case gets a worker and a process of its own, so no case sees what an earlier one left
// behind.
TEST(SandboxProcessTest, TheCorpusProgramsGiveTheirInProcessResults)
{
    int ran = 0;
    for (const auto &[folder, expected, script] : interpreter::testing::corpusCases()) {
        if (expected["mode"] != "sandbox")
            continue;
        SCOPED_TRACE(folder.toStdString());
        ++ran;
        const interpreter::testing::SandboxSource placed =
            interpreter::testing::sandboxSource(script);
        SandboxRun run(expected.value("tools", ordered_json::object()));
        // An endless program is stopped once it has written this many lines; it waits for its
        // next tool answer from then on, so it writes no line past them before the stop.
        const int stopAfterLogs = expected.value("abortAfterLogs", -1);
        // Must come before the start: a call answered past the limit would let the program write
        // more lines than the case expects.
        run.answerUntilLogs = stopAfterLogs;
        run.worker().start(placed.source);
        ASSERT_TRUE(waitFor(
            [&] {
                // A case with a line limit never returns by itself, so reaching the limit also
                // ends the wait. An early end is caught by the check after the kill.
                return run.record.ended()
                       || (stopAfterLogs > 0 && run.record.logs.size() >= stopAfterLogs);
            },
            std::chrono::seconds(30)))
            << run.record.summary();
        if (stopAfterLogs > 0) {
            run.worker().kill();
            EXPECT_EQ(linesOf(run.record.logs), linesOf(expected["logs"]));
            // A stop asked for by the caller must not show up as a result, a failure or a loss.
            EXPECT_FALSE(run.record.ended()) << run.record.summary();
            continue;
        }
        expectCase(expected, run.record, placed.lineOffset);
    }
    // Without this the test would pass even if no case were found or all were skipped.
    EXPECT_GE(ran, 9);
}

// Kills a program that never yields, and measures meanwhile whether this thread's event loop kept
// turning.
TEST(SandboxProcessTest, AnEndlessLoopIsKilledAtTheCallersLimitWhileTheGuiThreadTurns)
{
    SandboxRun run;
    run.worker().start(interpreter::testing::sandboxSource(
                           QStringLiteral("Future<Map<String, dynamic>> main() async { while "
                                          "(true) {} }"))
                           .source);
    bool timedOut = false;
    qint64 pid = 0;
    // The caller's limit, as the executor keeps it.
    QTimer::singleShot(300, [&] {
        // The id is taken before the kill, because the check that the process is gone needs it
        // afterwards.
        pid = run.worker().processId();
        timedOut = true;
        run.worker().kill();
    });
    QElapsedTimer sinceTick;
    sinceTick.start();
    qint64 longestGap = 0;
    QTimer ticker;
    // restart() gives the time since the last tick and begins anew, so the maximum is the longest
    // stretch in which the event loop did not turn.
    QObject::connect(
        &ticker, &QTimer::timeout, [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
    ticker.start(10);
    ASSERT_TRUE(waitFor([&] { return timedOut; }));
    EXPECT_GT(pid, 0);
    EXPECT_TRUE(waitFor([&] { return processGone(pid); })) << pid;
    // Ticks are due every 10 ms. A start or kill that held this thread for 400 ms between two
    // ticks would show as a gap of about 400 and fail.
    EXPECT_LT(longestGap, 250);
    EXPECT_FALSE(run.record.ended()) << run.record.summary();
}

// Runs the probe program, whose log hook ends the process in the middle of the script, and checks
// what the loss reports.
TEST(SandboxProcessTest, AProcessThatCrashesOrExitsMidRunIsLostWithADetail)
{
    struct Case
    {
        const char *hook;
        QStringList detailParts;
    };

    // An abort must be told by its signal number, and a plain exit by its code together with what
    // the process wrote to its error output.
    const std::vector<Case> cases{
        {"probe:crash", {QStringLiteral("ended by signal %1").arg(SIGABRT)}},
        {"probe:exit", {QStringLiteral("exit code 7"), QStringLiteral("probe: leaving mid-run")}},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.hook);
        SandboxRun run(ordered_json::object(), probeProgram());
        run.worker().start(
            interpreter::testing::sandboxSource(
                QStringLiteral("Future<Map<String, dynamic>> main() async {\n"
                               "  logger.log('before');\n  logger.log('%1');\n  return {};\n}\n")
                    .arg(QString::fromLatin1(test.hook)))
                .source);
        ASSERT_TRUE(waitFor([&] { return run.record.ended(); }, std::chrono::seconds(20)));
        // The line logged before the end must still arrive. The hook's own line never does, since
        // the process ends inside the hook.
        EXPECT_EQ(linesOf(run.record.logs), "before\n");
        ASSERT_TRUE(run.record.lost) << run.record.summary();
        for (const QString &part : test.detailParts)
            EXPECT_TRUE(run.record.lost->contains(part)) << run.record.lost->toStdString();
    }
}

TEST(SandboxProcessTest, AProgramAllocatingPastTheCapsEndsWithARuntimeError)
{
    struct Case
    {
        const char *name;
        const char *body;
        const char *message;
    };

    // The first program doubles one string, so it meets the cap for a single string after a few
    // dozen steps at most. The second keeps each string at about four million characters, below
    // that cap, and holds on to all of them, so only the total can stop it. The appended count
    // makes each text different.
    const std::vector<Case> cases{
        {"one string",
         "var s = 'x';\n  while (true) {\n    s = s + s;\n  }",
         "a string is capped at 16 MiB"},
        {"many strings",
         "final parts = <String>[];\n  while (true) {\n"
         "    parts.add('x' * 4000000 + parts.length.toString());\n  }",
         "Out of memory"},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        SandboxRun run;
        run.worker().start(interpreter::testing::sandboxSource(
                               QStringLiteral("Future<Map<String, dynamic>> main() async {\n  ")
                               + QString::fromLatin1(test.body) + QStringLiteral("\n}\n"))
                               .source);
        ASSERT_TRUE(waitFor([&] { return run.record.ended(); }, std::chrono::seconds(60)));
        // The wait also ends when the process is lost, so this check is what shows that the
        // program got an error and the process lived to report it.
        EXPECT_EQ(run.record.failureKind, QStringLiteral("runtime_error")) << run.record.summary();
        EXPECT_TRUE(run.record.failure.contains(QString::fromLatin1(test.message)))
            << run.record.summary();
    }
}

// A probe program that logs "before", asks the probe for `hook` and logs "after".
QString probeSource(const QString &hook)
{
    // The three lines tell the outcomes apart: a process killed in the call leaves only "before",
    // while a call that returns, with or without an error, is followed by its outcome and "after".
    return interpreter::testing::sandboxSource(
               QStringLiteral("Future<dynamic> main() async {\n  logger.log('before');\n"
                              "  logger.log('%1');\n  logger.log('after');\n  return 1;\n}\n")
                   .arg(hook))
        .source;
}

TEST(SandboxProcessTest, EveryCallOffTheAllowListKillsTheProcessAndOnlyIt)
{
    // These names must match the keys of the probe's table. An unknown one would be logged as "no
    // such probe" and break the check for "before" alone.
    const QStringList refused{
        QStringLiteral("open"),
        QStringLiteral("openat"),
        QStringLiteral("socket"),
        QStringLiteral("execve"),
        QStringLiteral("fork"),
        QStringLiteral("clone"),
        QStringLiteral("kill"),
        QStringLiteral("tgkill"),
        QStringLiteral("pidfd_open"),
        QStringLiteral("pidfd_getfd"),
        QStringLiteral("ptrace"),
        QStringLiteral("process_vm_readv"),
        QStringLiteral("utimensat"),
        QStringLiteral("setxattr"),
        QStringLiteral("process_madvise"),
        QStringLiteral("memfd_create"),
        QStringLiteral("keyctl"),
        QStringLiteral("bpf"),
        QStringLiteral("io_uring_setup"),
        // The other entry points, with a call the native one allows.
        QStringLiteral("i386 getpid"),
        QStringLiteral("x32 getpid"),
    };
    // All at once: each is a process of its own.
    std::vector<std::unique_ptr<SandboxRun>> runs;
    for (const QString &call : refused) {
        // Held by pointer, because the vector moves its elements as it grows and a run's handlers
        // point back to the run.
        runs.push_back(std::make_unique<SandboxRun>(ordered_json::object(), probeProgram()));
        runs.back()->worker().start(probeSource(QStringLiteral("probe:call:") + call));
    }
    // One time limit covers all runs, as they go on side by side. Any end will do here; the loop
    // below asks for the right one.
    ASSERT_TRUE(waitFor(
        [&] {
            return std::all_of(
                runs.begin(), runs.end(), [](const auto &run) { return run->record.ended(); });
        },
        std::chrono::seconds(60)));
    // The filter's kill reads as the signal of a refused system call.
    const QString killed = QStringLiteral("ended by signal %1").arg(SIGSYS);
    // The runs were added in the order of the names, so one index serves both lists.
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(refused[qsizetype(i)].toStdString());
        const RunRecord &record = runs[i]->record;
        // No outcome after "before" means that the call never returned to the probe, not even with
        // an error.
        EXPECT_EQ(linesOf(record.logs), "before\n");
        ASSERT_TRUE(record.lost) << record.summary();
        EXPECT_TRUE(record.lost->startsWith(killed)) << record.lost->toStdString();
    }

    // The same call through the native entry point goes on.
    SandboxRun allowed(ordered_json::object(), probeProgram());
    // This control shows that the i386 and x32 runs died of their entry point and not of getpid,
    // and that the hook does report a call that returns.
    allowed.worker().start(probeSource(QStringLiteral("probe:call:getpid")));
    ASSERT_TRUE(waitFor([&] { return allowed.record.ended(); }, std::chrono::seconds(20)));
    EXPECT_EQ(linesOf(allowed.record.logs), "before\ngetpid: allowed\nafter\n");
    ASSERT_TRUE(allowed.record.returnValue) << allowed.record.summary();
}

// What the interpreter does once contained: dates in local time, sleeps, timers, large and
// many allocations given back, text, patterns, JSON, numbers, errors thrown and caught. It
// answers in the sandbox exactly as in this process.
TEST(SandboxProcessTest, AProgramUsingTheWholeLibraryAnswersAsInProcess)
{
    // Whatever may differ between two runs, such as the clock, the time taken and the random
    // numbers, is returned only as a yes or no. The rest is fixed: the UTC date plus 36 hours is
    // noon on January 2, the sum is 14999850000, past 32 bits, and the text has 10890 characters.
    // The local time of 2:30 on March 31, 2024 does not exist in zones that put their clocks
    // forward at two that night, so both sides must resolve it alike.
    const QString script = QStringLiteral(R"(import 'dart:convert';
import 'dart:math';

Future<Map<String, dynamic>> main() async {
  final started = DateTime.now();
  final local = DateTime(2024, 3, 31, 2, 30);
  final utc = DateTime.utc(2024, 1, 1).add(const Duration(hours: 36));
  await Future.delayed(const Duration(milliseconds: 20));
  final waited = await Future.wait([
    Future.delayed(const Duration(milliseconds: 5), () => 'a'),
    Future.value('b'),
  ]);
  final big = List.generate(100000, (i) => i * 3);
  final sum = big.fold(0, (a, b) => a + b);
  big.clear();
  var text = '';
  for (var i = 0; i < 2000; i++) {
    text += 'x$i,';
  }
  final words = <String, int>{};
  for (var i = 0; i < 20000; i++) {
    words['k${i % 997}'] = (words['k${i % 997}'] ?? 0) + i;
  }
  final pattern = RegExp(r'(\d+)-(\d+)');
  final match = pattern.firstMatch('laps 12-34 done');
  final decoded = jsonDecode(jsonEncode({'a': [1, 2.5, null, true], 'b': 'ä'})) as Map;
  String caught;
  try {
    throw StateError('inner');
  } catch (e) {
    caught = '$e';
  }
  final random = Random(7).nextInt(1000);
  final unseeded = Random().nextInt(1000);
  final elapsed = DateTime.now().difference(started).inMilliseconds;
  return {
    'local': local.toIso8601String(),
    'weekday': local.weekday,
    'utc': utc.toIso8601String(),
    'waited': waited,
    'sum': sum,
    'textLength': text.length,
    'words': words.length,
    'wordK5': words['k5'],
    'match': '${match!.group(1)}+${match.group(2)}',
    'decoded': decoded,
    'caught': caught,
    'sqrt': sqrt(2).toStringAsFixed(6),
    'parsed': int.parse('ff', radix: 16),
    'randomInRange': random >= 0 && random < 1000,
    'unseededInRange': unseeded >= 0 && unseeded < 1000,
    'tookTheSleep': elapsed >= 20,
    'nowIsLocal': started.isUtc == false,
  };
}
)");
    const interpreter::testing::SandboxSource placed = interpreter::testing::sandboxSource(script);
    // Package and file name together form the "package:sandbox/main.dart" that the call below asks
    // for.
    auto program = interpreter::compileProgram(
        {{QStringLiteral("sandbox"), {{QStringLiteral("main.dart"), placed.source}}}});
    ASSERT_TRUE(program) << program.error().text().toStdString();
    interpreter::RunLimits limits;
    // Nothing sets this flag here, so the run in this process goes to its own end.
    limits.abort = std::make_shared<std::atomic<bool>>(false);
    interpreter::Runtime runtime(std::move(*program), limits);
    // Fills all three host function arguments of runMain. The script calls none of them, so a
    // function that does nothing is enough.
    const interpreter::Value ignore = interpreter::Value::ofHostFunction(
        QStringLiteral("ignore"), [](const auto &) { return interpreter::Value::null(); });
    const auto answer = runtime.call(QStringLiteral("package:sandbox/main.dart"),
                                     QStringLiteral("runMain"),
                                     {ignore, ignore, ignore});
    ASSERT_TRUE(answer) << answer.error().message.toStdString();
    const interpreter::FutureValue *future = answer->future();
    ASSERT_NE(future, nullptr);
    // The result of a failed future is its error, so this is checked before the result is read as
    // the answer.
    ASSERT_FALSE(future->failed) << future->result.text().toStdString();
    const ordered_json inProcess = interpreter::jsonFromValue(future->result);

    SandboxRun run;
    run.worker().start(placed.source);
    ASSERT_TRUE(waitFor([&] { return run.record.ended(); }, std::chrono::seconds(30)));
    ASSERT_TRUE(run.record.returnValue) << run.record.summary();
    // The indented dump puts each entry on its own line, so a mismatch shows which entry differs.
    EXPECT_EQ(run.record.returnValue->dump(2), inProcess.dump(2));
    // Two equal answers could both say false. As they are equal, checking one shows that the 20 ms
    // sleep really passed on both sides.
    EXPECT_EQ(inProcess["tookTheSleep"], true);
}

// Local time still works once the zone's file cannot be opened: the zone was read before.
TEST(SandboxProcessTest, ContainedLocalTimeIsTheSystemsLocalTime)
{
    SandboxRun run;
    run.worker().start(
        interpreter::testing::sandboxSource(
            QStringLiteral("Future<dynamic> main() async => DateTime.now().toString();\n"))
            .source);
    ASSERT_TRUE(waitFor([&] { return run.record.ended(); }, std::chrono::seconds(20)));
    ASSERT_TRUE(run.record.returnValue) << run.record.summary();
    // The first 19 characters reach to the seconds, as in "2024-03-31 14:05:09", and drop the
    // fraction that the format has no place for. A text without a zone is read as local time.
    const QDateTime programNow = QDateTime::fromString(
        QString::fromStdString(run.record.returnValue->get<std::string>()).left(19),
        QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    ASSERT_TRUE(programNow.isValid());
    // The minute allows for a slow start and end of the process. A program that had fallen back to
    // UTC would be off by the whole zone offset, 3600 seconds in a zone one hour ahead.
    EXPECT_LT(std::abs(programNow.secsTo(QDateTime::currentDateTime())), 60)
        << programNow.toString(Qt::ISODate).toStdString();
}

} // namespace
} // namespace tavrolo::scripting
