// The real sandbox program behind the worker: the corpus's model-written programs, and what an
// endless loop, a crash, an early exit, an allocation past the caps or a file open does there.
#include "core/scripting/sandbox_worker.h"
#include "runtime/process_runner.h"
#include "support/build_paths.h"
#include "support/wait_for.h"
#include "tavrolo_interpreter/interpreter/corpus_cases.h"
#include "tavrolo_interpreter/interpreter/script_programs.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

namespace tavrolo::scripting {
namespace {

using interpreter::testing::linesOf;
using nlohmann::ordered_json;
using testing::waitFor;

QString probeProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/sandbox_probe");
}

// Everything one run of a worker signalled.
struct RunRecord
{
    QStringList logs;
    ordered_json visualizations = ordered_json::array();
    QStringList toolCalls;
    std::optional<ordered_json> returnValue;
    QString failureKind;
    QString failure;
    QString stackTrace;
    std::optional<QString> lost;

    [[nodiscard]] bool ended() const { return returnValue || !failureKind.isEmpty() || lost; }

    [[nodiscard]] std::string summary() const
    {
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
        QObject::connect(&m_worker, &SandboxWorker::logged, [this](const QString &text) {
            record.logs << text;
        });
        QObject::connect(&m_worker, &SandboxWorker::visualized, [this](const ordered_json &chart) {
            record.visualizations.push_back(chart);
        });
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
    qsizetype answerUntilLogs = -1;

private:
    SandboxWorker m_worker;
};

// Gone from the process table too, not only killed: the worker's process object reaps it.
bool processGone(qint64 pid)
{
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

void expectCase(const ordered_json &expected, const RunRecord &record, qsizetype lineOffset)
{
    EXPECT_EQ(linesOf(record.logs), linesOf(expected["logs"]));
    EXPECT_EQ(record.visualizations.dump(),
              expected.value("visualizations", ordered_json::array()).dump());
    if (expected.contains("toolCalls")) {
        EXPECT_EQ(linesOf(record.toolCalls), linesOf(expected["toolCalls"]));
    }
    EXPECT_FALSE(record.lost) << record.summary();
    if (expected.contains("result")) {
        ASSERT_TRUE(record.returnValue) << record.summary();
        EXPECT_EQ(record.returnValue->dump(), expected["result"].dump());
        return;
    }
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
        run.answerUntilLogs = stopAfterLogs;
        run.worker().start(placed.source);
        ASSERT_TRUE(waitFor(
            [&] {
                return run.record.ended()
                       || (stopAfterLogs > 0 && run.record.logs.size() >= stopAfterLogs);
            },
            std::chrono::seconds(30)))
            << run.record.summary();
        if (stopAfterLogs > 0) {
            run.worker().kill();
            EXPECT_EQ(linesOf(run.record.logs), linesOf(expected["logs"]));
            EXPECT_FALSE(run.record.ended()) << run.record.summary();
            continue;
        }
        expectCase(expected, run.record, placed.lineOffset);
    }
    EXPECT_GE(ran, 9);
}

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
        pid = run.worker().processId();
        timedOut = true;
        run.worker().kill();
    });
    QElapsedTimer sinceTick;
    sinceTick.start();
    qint64 longestGap = 0;
    QTimer ticker;
    QObject::connect(
        &ticker, &QTimer::timeout, [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
    ticker.start(10);
    ASSERT_TRUE(waitFor([&] { return timedOut; }));
    EXPECT_GT(pid, 0);
    EXPECT_TRUE(waitFor([&] { return processGone(pid); })) << pid;
    EXPECT_LT(longestGap, 250);
    EXPECT_FALSE(run.record.ended()) << run.record.summary();
}

TEST(SandboxProcessTest, AProcessThatCrashesOrExitsMidRunIsLostWithADetail)
{
    struct Case
    {
        const char *hook;
        QStringList detailParts;
    };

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
        EXPECT_EQ(run.record.failureKind, QStringLiteral("runtime_error")) << run.record.summary();
        EXPECT_TRUE(run.record.failure.contains(QString::fromLatin1(test.message)))
            << run.record.summary();
    }
}

TEST(SandboxProcessTest, OnceContainedFilesSocketsAndProcessesAreRefusedAndLocalTimeStillWorks)
{
    SandboxRun run(ordered_json::object(), probeProgram());
    run.worker().start(interpreter::testing::sandboxSource(
                           QStringLiteral("Future<dynamic> main() async {\n"
                                          "  logger.log('probe:open');\n"
                                          "  logger.log('probe:socket');\n"
                                          "  logger.log('probe:fork');\n"
                                          "  return DateTime.now().toString();\n}\n"))
                           .source);
    ASSERT_TRUE(waitFor([&] { return run.record.ended(); }, std::chrono::seconds(20)));
    EXPECT_EQ(linesOf(run.record.logs), "open: EPERM\nsocket: EPERM\nfork: EPERM\n");
    ASSERT_TRUE(run.record.returnValue) << run.record.summary();
    const QDateTime programNow = QDateTime::fromString(
        QString::fromStdString(run.record.returnValue->get<std::string>()).left(19),
        QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    ASSERT_TRUE(programNow.isValid());
    EXPECT_LT(std::abs(programNow.secsTo(QDateTime::currentDateTime())), 60)
        << programNow.toString(Qt::ISODate).toStdString();
}

} // namespace
} // namespace tavrolo::scripting
