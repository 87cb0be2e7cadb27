// Processes that save sessions are killed (SIGKILL) inside the save and inside the merge of
// staged sample rows, at named points and at moments along the way; the stores are then opened
// as the next start opens them. Every session must hold all the samples it was saved with or be
// marked as missing them, never more, and the next import of the same sessions completes them.
#include "save_kill_sessions.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <span>

namespace tavrolo::savekill {
namespace {

constexpr int singleSessions = 8;
constexpr int allSessions = singleSessions + importSize;
/// Enough one-hour sessions for a whole turn of the merge while they are saved.
constexpr int historySessions = 600;
constexpr int patienceMs = 180'000;

QStringList saveArguments(const QString &folder)
{
    return {folder, QStringLiteral("save"), QStringLiteral("0"), QString::number(singleSessions)};
}

struct ChildRun
{
    bool killed = false;
    int exitCode = 0;
    QByteArray out;
    QByteArray err;
};

ChildRun finish(QProcess &child)
{
    EXPECT_TRUE(child.waitForFinished(patienceMs)) << "the child did not end";
    ChildRun run;
    run.killed = child.exitStatus() == QProcess::CrashExit;
    run.exitCode = child.exitCode();
    run.out = child.readAllStandardOutput();
    run.err = child.readAllStandardError();
    return run;
}

QProcess *start(QProcess &child, const QStringList &arguments, const QString &crashPoint = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("TAVROLO_CRASH_POINT"));
    if (!crashPoint.isEmpty()) {
        environment.insert(QStringLiteral("TAVROLO_CRASH_POINT"), crashPoint);
    }
    child.setProcessEnvironment(environment);
    child.start(QString::fromUtf8(SAVE_KILL_CHILD_PROGRAM), arguments);
    EXPECT_TRUE(child.waitForStarted(patienceMs));
    return &child;
}

ChildRun runChild(const QStringList &arguments, const QString &crashPoint = {})
{
    QProcess child;
    start(child, arguments, crashPoint);
    return finish(child);
}

/// The stores as the next start finds them.
struct Found
{
    QString integrity;
    QString stagedIntegrity;
    QHash<QString, std::pair<qint64, bool>> sessions;
};

Found verify(const QString &folder)
{
    const ChildRun run = runChild({folder, QStringLiteral("verify")});
    EXPECT_FALSE(run.killed) << run.err.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    Found found;
    for (const QByteArray &line : run.out.split('\n')) {
        if (!line.startsWith('{')) {
            continue;
        }
        const QJsonObject report = QJsonDocument::fromJson(line).object();
        found.integrity = report.value(QStringLiteral("integrity")).toString();
        found.stagedIntegrity = report.value(QStringLiteral("stagedIntegrity")).toString();
        for (const QJsonValue value : report.value(QStringLiteral("sessions")).toArray()) {
            const QJsonObject session = value.toObject();
            found.sessions.insert(session.value(QStringLiteral("id")).toString(),
                                  {session.value(QStringLiteral("samples")).toInteger(),
                                   session.value(QStringLiteral("missing")).toBool()});
        }
    }
    EXPECT_EQ(found.integrity, QStringLiteral("ok")) << run.out.toStdString();
    return found;
}

/// What one kind of run saves: its arguments, its sessions and their samples.
struct Saving
{
    QStringList (*arguments)(const QString &folder);
    int sessions = 0;
    int (*samples)(int index);
};

QStringList historyArguments(const QString &folder)
{
    return {folder, QStringLiteral("history"), QString::number(historySessions)};
}

int historySamplesOf(int)
{
    return historySamples;
}

const Saving singlesAndImport{&saveArguments, allSessions, &samplesOf};
const Saving longHistory{&historyArguments, historySessions, &historySamplesOf};

/// Every stored session whole or marked as missing its samples, none with more.
void expectWholeOrMarked(const Found &found, const Saving &saving, const std::string &when)
{
    EXPECT_EQ(found.integrity, QStringLiteral("ok")) << when;
    EXPECT_EQ(found.stagedIntegrity, QStringLiteral("ok")) << when;
    for (int index = 0; index < saving.sessions; ++index) {
        const auto stored = found.sessions.constFind(sessionId(index));
        if (stored == found.sessions.cend()) {
            continue;
        }
        const auto [samples, missing] = *stored;
        const int saved = saving.samples(index);
        const std::string what = when + ", " + sessionId(index).toStdString();
        EXPECT_LE(samples, saved) << what << ": more samples than it was saved with";
        EXPECT_TRUE(samples == saved || (missing && samples == 0))
            << what << ": " << samples << " of " << saved
            << " samples, marked missing: " << missing;
        EXPECT_FALSE(missing && samples > 0) << what << ": marked missing while it has samples";
    }
}

/// Imported again, every session is whole and none is marked.
void expectCompletedByTheNextImport(const QString &folder,
                                    const Saving &saving,
                                    const std::string &when)
{
    const ChildRun again = runChild(saving.arguments(folder));
    ASSERT_EQ(again.exitCode, 0) << when << ": " << again.err.toStdString();
    const Found found = verify(folder);
    ASSERT_EQ(found.sessions.size(), saving.sessions) << when;
    for (int index = 0; index < saving.sessions; ++index) {
        const auto [samples, missing] = found.sessions.value(sessionId(index));
        EXPECT_EQ(samples, saving.samples(index)) << when << " then imported again, " << index;
        EXPECT_FALSE(missing) << when << " then imported again, " << index;
    }
}

/// Kills a run at each named point, then at moments spread over an uninterrupted run of it.
void killAtPointsAndMoments(const Saving &saving,
                            std::span<const char *const> points,
                            std::span<const int> percents)
{
    for (const char *point : points) {
        SCOPED_TRACE(point);
        QTemporaryDir folder;
        const ChildRun killed =
            runChild(saving.arguments(folder.path()), QString::fromLatin1(point));
        ASSERT_TRUE(killed.killed) << point << " was never reached: " << killed.out.toStdString()
                                   << killed.err.toStdString();
        expectWholeOrMarked(verify(folder.path()), saving, point);
        expectCompletedByTheNextImport(folder.path(), saving, point);
    }
    if (percents.empty()) {
        return;
    }
    QTemporaryDir probe;
    QElapsedTimer timer;
    QProcess timed;
    start(timed, saving.arguments(probe.path()));
    ASSERT_TRUE(timed.waitForReadyRead(patienceMs));
    timer.start();
    ASSERT_EQ(finish(timed).exitCode, 0);
    const qint64 runMs = std::max<qint64>(timer.elapsed(), 20);
    for (const int percent : percents) {
        const qint64 delay = runMs * percent / 100;
        SCOPED_TRACE(delay);
        QTemporaryDir folder;
        QProcess child;
        start(child, saving.arguments(folder.path()));
        ASSERT_TRUE(child.waitForReadyRead(patienceMs));
        QThread::msleep(static_cast<unsigned long>(delay));
        child.kill();
        finish(child);
        const std::string when = "killed after " + std::to_string(delay) + " ms";
        expectWholeOrMarked(verify(folder.path()), saving, when);
        expectCompletedByTheNextImport(folder.path(), saving, when);
    }
}

TEST(SaveKillTest, AnUninterruptedRunStoresEverySessionWhole)
{
    QTemporaryDir folder;
    const ChildRun run = runChild(saveArguments(folder.path()));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_TRUE(run.out.contains("done"));
    const Found found = verify(folder.path());
    ASSERT_EQ(found.sessions.size(), allSessions);
    for (int index = 0; index < allSessions; ++index) {
        EXPECT_EQ(found.sessions.value(sessionId(index)),
                  (std::pair<qint64, bool>{samplesOf(index), false}));
    }
}

TEST(SaveKillTest, AKillAtAnyPointOfTheSaveOrTheMergeNeitherDoublesNorStrandsSamples)
{
    // Passages counted from the start of the run: eight single saves, four saved again, one
    // import of four; the staged rows are merged after the single saves and at closing.
    const char *const points[] = {
        "save.rows-committed:1",    // the first save's rows, before its samples
        "save.rows-committed:6",    // the same for a later one
        "save.rows-committed:11",   // a session saved again
        "save.rows-committed:13",   // an import's rows, before its samples
        "stage.before-commit:2",    // staging the samples
        "stage.committed:2",        // staged
        "merge.before-commit:1",    // merging new sessions' rows
        "merge.committed:1",        // merged, before the side file forgets them
        "merge.forgotten:1",        // forgotten, before the checkpoint
        "merge.turn-done:1",        // between turns
        "merge.replaced-deleted:1", // the rows sessions saved again replace, deleted
        "merge.replaced-checkpointed:1",
        "merge.before-commit:2", // merging the sessions saved again and the import
        "merge.committed:2",
        "merge.forgotten:2",
    };
    killAtPointsAndMoments(singlesAndImport, points, {});
}

TEST(SaveKillTest, AKillAtAMomentAlongTheRunNeitherDoublesNorStrandsSamples)
{
    // Moments spread over the run from its opening on, the last near its closing merge.
    const int percents[] = {3, 11, 23, 37, 52, 68, 81, 90, 95, 98};
    killAtPointsAndMoments(singlesAndImport, {}, percents);
}

TEST(SaveKillTest, AKillInTheTurnsOfALongHistorysMergeNeitherDoublesNorStrandsSamples)
{
    // Imports of one-hour sessions: a turn of sixteen row groups is merged once enough are
    // staged, with the statement that writes on every thread, and the rest at closing.
    const char *const points[] = {
        "save.rows-committed:7",
        "merge.before-commit:1",
        "merge.committed:1",
        "merge.forgotten:1",
        "merge.turn-done:1",
        "merge.committed:2",
    };
    const int percents[] = {40, 75, 92};
    killAtPointsAndMoments(longHistory, points, percents);
}

} // namespace
} // namespace tavrolo::savekill
