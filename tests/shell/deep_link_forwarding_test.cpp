// A second process started with a link against a first instance that listens in this process.
#include "config/tavrolo_config.h"
#include "platform/deep_link_channel.h"
#include "platform/instance_link.h"
#include "platform/instance_lock.h"
#include "shell/app_entry.h"
#include "support/build_paths.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <vector>

namespace tavrolo::shell {
namespace {

/// An instance link that answers as its script says and records what it was sent.
class ScriptedInstanceLink final : public platform::InstanceLink
{
public:
    // With no script, each forward() is refused and no other instance is reported, which is the
    // picture a lone start sees.
    explicit ScriptedInstanceLink(std::vector<bool> answers = {}, bool anotherListens = false)
        : m_answers(std::move(answers))
        , m_anotherListens(anotherListens)
    {}

    bool forward(const QByteArray &link) override
    {
        // The link is recorded before the answer is looked up, so refused links are in the list
        // too and its size is the number of this call, counted from one.
        sent << QString::fromUtf8(link);
        // Call n gets answer n, and a call past the end of the script is refused. With answers
        // {false, true} the second call finds size 2 and returns m_answers[1], true; a third call
        // returns false.
        return sent.size() <= qsizetype(m_answers.size()) && m_answers[sent.size() - 1];
    }

    bool listen(Receiver) override { return false; }

    [[nodiscard]] bool isListening() const override { return false; }

    // Fixed for the whole case and independent of the scripted answers, so a case can have an
    // instance that listens yet refuses, or one that takes a message without being reported as
    // listening.
    [[nodiscard]] bool anotherInstanceListens() const override { return m_anotherListens; }

    QStringList sent;

private:
    std::vector<bool> m_answers;
    bool m_anotherListens = false;
};

TEST(EntryArgumentsTest, TheProgramPathIsLeftOutAndBrokenTextBecomesEmpty)
{
    char program[] = "/usr/bin/tavrolo";
    char multi[] = "multi_window";
    char one[] = "1";
    char args[] = R"({"id":"w7"})";
    // The bytes 0xFF and 0xFE can't occur in UTF-8, so the whole argument counts as broken
    // although "oops" is readable.
    char broken[] = "\xff\xfeoops";
    char finnish[] = "p\xc3\xa4iv\xc3\xa4";
    char *argv[] = {program, multi, one, args, broken, finnish, nullptr};
    // The count of 6 leaves out the closing null pointer. Five strings come back: the broken one
    // keeps its place as an empty string, so the arguments after it don't move up.
    EXPECT_EQ(entryArguments(6, argv),
              (QStringList{QStringLiteral("multi_window"),
                           QStringLiteral("1"),
                           QStringLiteral(R"({"id":"w7"})"),
                           QString(),
                           QStringLiteral("päivä")}));
    EXPECT_TRUE(entryArguments(1, argv).isEmpty());
}

TEST(EntryArgumentsTest, OnlyArgumentsBeginningExactlyWithTheSchemeAreForwarded)
{
    using enum EntryLinkOutcome;
    // The text before the padding is 37 bytes, so the link has 4133 and exceeds the limit of 4095
    // bytes that the refusal message names.
    const QByteArray longLink = "tavrolo://oauth/callback/garmin?code=" + QByteArray(4096, 'c');

    struct Case
    {
        const char *name;
        QList<QByteArray> arguments;
        std::vector<bool> answers;
        bool anotherListens;
        QStringList sent;
        EntryLinkOutcome outcome;
    };

    const Case cases[] = {
        {"a link",
         {"tavrolo://oauth/callback/garmin?code=c&state=s"},
         {true},
         true,
         {"tavrolo://oauth/callback/garmin?code=c&state=s"},
         forwarded},
        {"the scheme alone", {"tavrolo://"}, {true}, true, {"tavrolo://"}, forwarded},
        {"capitals and nobody running", {"TAVROLO://x", "Tavrolo://x"}, {}, false, {}, start},
        {"capitals beside a running instance", {"TAVROLO://x"}, {}, true, {}, refused},
        {"not UTF-8 beside a running instance", {"tavrolo://\xff\xfe"}, {}, true, {}, refused},
        {"over the message size beside a running instance", {longLink}, {}, true, {}, refused},
        {"refused by the running instance",
         {"tavrolo://a"},
         {false},
         true,
         {"tavrolo://a"},
         refused},
        {"a refused one, then one taken",
         {"TAVROLO://a", "tavrolo://b"},
         {true},
         true,
         {"tavrolo://b"},
         forwarded},
        {"nine bytes", {"tavrolo:/"}, {}, true, {}, start},
        {"not at the start", {" tavrolo://x"}, {}, true, {}, start},
        {"no link beside a running instance", {"multi_window", "1"}, {}, true, {}, start},
        {"a later argument", {"--x", "tavrolo://a"}, {true}, true, {"tavrolo://a"}, forwarded},
        {"the first accepted ends it",
         {"tavrolo://a", "tavrolo://b", "tavrolo://c"},
         {false, true, true},
         true,
         {"tavrolo://a", "tavrolo://b"},
         forwarded},
        {"nobody running", {"tavrolo://a"}, {false}, false, {"tavrolo://a"}, start},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new link for each case, because the script is read by the number of links sent so far.
        ScriptedInstanceLink link(c.answers, c.anotherListens);
        EXPECT_EQ(forwardDeepLinkToRunningInstance(c.arguments, link), c.outcome);
        EXPECT_EQ(link.sent, c.sent);
    }
}

// What a start does with its arguments, the running instance's answers and the lock of its home.
TEST(ClaimInstanceTest, AStartRunsOnlyWithItsHomesLockAndHandsOverOtherwise)
{
    using enum EntryLinkOutcome;
    // The request to show the window travels through the same forward() as a link, so it turns up
    // in sent and uses up a scripted answer.
    const QString show = QString::fromLatin1(platform::InstanceLink::showRequest);

    struct Case
    {
        const char *name;
        QList<QByteArray> arguments;
        std::vector<bool> answers;
        bool anotherListens;
        // Separate from anotherListens, since an instance that is still starting holds its lock
        // before it listens. A second start has to ask again during that gap.
        bool lockHeldElsewhere;
        QStringList sent;
        EntryLinkOutcome outcome;
    };

    // With answers {false, false, true} the show request is sent three times and the third gives
    // shown. The last case starts although the lock is taken: a secondary window belongs to the
    // instance that holds it.
    const Case cases[] = {
        {"the first start", {}, {}, false, false, {}, start},
        {"a second start without a link", {}, {true}, true, true, {show}, shown},
        {"a second start while the first starts, answering on the third try",
         {},
         {false, false, true},
         false,
         true,
         {show, show, show},
         shown},
        {"a second start that nobody answers", {}, {}, false, true, {show}, refused},
        {"a link the running instance takes",
         {"tavrolo://a"},
         {true},
         true,
         true,
         {"tavrolo://a"},
         forwarded},
        {"a link while the first starts",
         {"tavrolo://a"},
         {false, true},
         false,
         true,
         {"tavrolo://a", "tavrolo://a"},
         forwarded},
        {"a link and no instance", {"tavrolo://a"}, {false}, false, false, {"tavrolo://a"}, start},
        {"one slash", {"tavrolo:/oauth/callback/garmin"}, {true}, true, true, {}, malformed},
        {"one slash in capitals", {"TAVROLO:x"}, {true}, true, false, {}, malformed},
        {"a secondary window", {"multi_window", "1", ""}, {}, true, true, {}, start},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home;
        // Nothing here creates the config folder, so taking the lock has to cope with a missing
        // one.
        const QString path = home.filePath(QStringLiteral("config/tavrolo.instance.lock"));
        // Declared outside the branch so that it still holds the lock while claimInstance() runs.
        // Both locks live in this process, so two objects on one path must exclude each other even
        // here.
        platform::InstanceLock elsewhere;
        if (c.lockHeldElsewhere) {
            ASSERT_TRUE(elsewhere.tryLock(path));
        }
        ScriptedInstanceLink link(c.answers, c.anotherListens);
        platform::InstanceLock lock;
        // Long enough for any answer that comes; the unanswered one waits it out.
        const auto wait = std::chrono::milliseconds(c.outcome == refused ? 300 : 20'000);
        EXPECT_EQ(claimInstance(c.arguments, link, lock, path, wait), c.outcome);
        // Compares just the expected beginning. A start that nobody answers repeats its request
        // until the wait is over, and how many requests fit into 300 ms depends on timing.
        EXPECT_EQ(link.sent.mid(0, c.sent.size()), c.sent);
        // The other outcomes end at a known request, so here the number sent must match exactly
        // and one request too many fails.
        if (c.outcome != refused) {
            EXPECT_EQ(link.sent.size(), c.sent.size());
        }
        // A secondary window also ends with start but must leave the lock alone, so the outcome by
        // itself doesn't tell whether the lock is held.
        const bool takesTheLock = c.outcome == start && !c.arguments.contains("multi_window");
        EXPECT_EQ(lock.isHeld(), takesTheLock);
    }
}

/// The first instance listens in this process, in a runtime folder of its own.
class DeepLinkForwardingTest : public ::testing::Test
{
protected:
    DeepLinkForwardingTest()
    {
        // Both variables reach the probe through its environment. They keep its runtime and
        // configuration folders inside the temporary folder, away from an instance the developer
        // may be running.
        m_runtime.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_folder.path());
        m_runtime.insert(QStringLiteral("XDG_CONFIG_HOME"),
                         m_folder.filePath(QStringLiteral("config")));
        QObject::connect(&channel,
                         &platform::DeepLinkChannel::onForwardedDeepLink,
                         &channel,
                         [this](const QString &link) { received << link; });
    }

    void startFirstInstance()
    {
        // Not part of the constructor, so that a test can first run the probe with nobody
        // listening. The link lies in the folder the probe gets as XDG_RUNTIME_DIR, where both
        // sides have to meet.
        m_first = platform::createLocalInstanceLink(
            m_folder.filePath(QStringLiteral("tavrolo.instance")));
        // What deliver() returns is handed back as the receiver's result. The assertion requires
        // this method to return void.
        ASSERT_TRUE(m_first->listen([this](const QString &link) { return channel.deliver(link); }));
    }

    struct Outcome
    {
        // Stays -1 when the process had to be killed, a value none of the tests expects. The probe
        // itself ends with 3 where the application would start.
        int exitCode = -1;
        // Empty both when the probe ended early and when it started without arguments, so a test
        // for "never started" has to check the exit code as well.
        QStringList startedWith;
        QString errorOutput;
    };

    // Runs the second process with the event loop turning, so that the first one can answer.
    Outcome startSecondInstance(const QStringList &arguments)
    {
        return run(QString::fromUtf8(tavrolo::testing::build_paths::entryProbeProgram), arguments);
    }

    // The same with one argument whose bytes the shell's printf writes: no QString carries
    // bytes that are not UTF-8.
    Outcome startSecondInstanceWithBytes(const char *printfFormat)
    {
        // The program path after the script becomes $0, and the format takes the place of %1. With
        // \377 in the format, printf writes the single byte 0xFF. Because of exec the probe
        // replaces the shell, so the exit code and error output read later are the probe's own.
        // The format must not contain a single quote, which would end the quoting in the script.
        return run(
            QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"),
             QStringLiteral("exec \"$0\" \"$(printf '%1')\"").arg(QString::fromUtf8(printfFormat)),
             QString::fromUtf8(tavrolo::testing::build_paths::entryProbeProgram)});
    }

    Outcome run(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        process.setProcessEnvironment(m_runtime);
        QEventLoop loop;
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        // Ends the loop after 15 seconds if the process hangs, so that a missing answer fails the
        // test instead of blocking it.
        QTimer::singleShot(15000, &loop, &QEventLoop::quit);
        process.start(program, arguments);
        loop.exec();
        Outcome outcome;
        // Still running means that the timer ended the loop. The process is killed and waited for
        // before its QProcess goes out of scope, and the untouched defaults are returned.
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
            return outcome;
        }
        outcome.exitCode = process.exitCode();
        outcome.errorOutput = QString::fromUtf8(process.readAllStandardError());
        // With exceptions turned off, empty or broken output gives a discarded value that is no
        // array, so startedWith stays empty for a probe that ended before printing.
        const auto list = nlohmann::ordered_json::parse(
            process.readAllStandardOutput().toStdString(), nullptr, false);
        if (list.is_array()) {
            for (const auto &argument : list)
                outcome.startedWith << QString::fromStdString(argument.get<std::string>());
        }
        return outcome;
    }

    /// The lock of the probes' home: the configuration folder of their own.
    QString lockPath() const
    {
        // Must be the path the probe gets from defaultInstanceLockPath() under XDG_CONFIG_HOME.
        // With any other path a test would hold a lock the probe doesn't look at, and the probe
        // would start.
        return m_folder.filePath(QStringLiteral("config/")) + config::tavroloStorageDirectoryName()
               + QLatin1Char('/')
               + config::namespacedStorageName(QStringLiteral("tavrolo.instance.lock"));
    }

    platform::DeepLinkChannel channel;
    QStringList received;
    QTemporaryDir m_folder;
    // Starts from the full system environment, so the probe keeps what it needs to run and differs
    // just in the two folders.
    QProcessEnvironment m_runtime = QProcessEnvironment::systemEnvironment();

private:
    // Declared last and so destroyed first: the listener is gone before the channel that its
    // receiver calls.
    std::unique_ptr<platform::InstanceLink> m_first;
};

TEST_F(DeepLinkForwardingTest, ASecondInstanceHandsItsLinkToTheFirstAndEnds)
{
    startFirstInstance();
    const QString link = QStringLiteral("tavrolo://oauth/callback/garmin?code=c&state=s");
    const Outcome outcome = startSecondInstance({link});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(received, QStringList{link});

    // The link may follow other arguments, and the bare scheme is enough to be forwarded.
    EXPECT_EQ(startSecondInstance({QStringLiteral("-v"), QStringLiteral("tavrolo://")}).exitCode,
              0);
    EXPECT_EQ(received.last(), QStringLiteral("tavrolo://"));
}

TEST_F(DeepLinkForwardingTest, AnotherArgumentOrNoFirstInstanceStartsNormallyWithTheArguments)
{
    const QString link = QStringLiteral("tavrolo://oauth/callback/garmin?code=c&state=s");
    Outcome alone = startSecondInstance({link});
    // The link was offered to nobody, so the start goes on and keeps the link among its arguments
    // for the application to handle.
    EXPECT_EQ(alone.exitCode, 3);
    EXPECT_EQ(alone.startedWith, QStringList{link});

    const Outcome capitals = startSecondInstance({QStringLiteral("TAVROLO://x")});
    EXPECT_EQ(capitals.exitCode, 3);
    EXPECT_EQ(capitals.startedWith, QStringList{QStringLiteral("TAVROLO://x")});

    startFirstInstance();
    const Outcome other = startSecondInstance({QStringLiteral("--verbose")});
    EXPECT_EQ(other.exitCode, 3) << "the first instance listens but holds no home";
    EXPECT_EQ(other.startedWith, QStringList{QStringLiteral("--verbose")});
    EXPECT_TRUE(received.isEmpty());
}

// The scheme's name with one slash is no link: refused as malformed, with or without a running
// instance, and nothing starts.
TEST_F(DeepLinkForwardingTest, ALinkWithOneSlashIsRefusedAsMalformedAndNothingStarts)
{
    // The run without an instance has to come first, since an instance once started goes on
    // listening until the test ends.
    for (const bool running : {false, true}) {
        SCOPED_TRACE(running);
        if (running)
            startFirstInstance();
        const Outcome outcome = startSecondInstance(
            {QStringLiteral("tavrolo:/oauth/callback/garmin?code=SECRET&state=s")});
        EXPECT_EQ(outcome.exitCode, 2);
        EXPECT_TRUE(outcome.startedWith.isEmpty()) << "it never started";
        EXPECT_TRUE(outcome.errorOutput.contains(QStringLiteral(
            "Tavrolo did not start: an argument begins with \"tavrolo:\" but is no Tavrolo link")))
            << outcome.errorOutput.toStdString();
        // The message names the kind of mistake without quoting the argument, because the query of
        // such a link can carry a login code.
        EXPECT_FALSE(outcome.errorOutput.contains(QStringLiteral("SECRET")));
        EXPECT_TRUE(received.isEmpty());
    }
}

// One instance per home: a start on a home whose lock another process holds asks that one to
// show itself and ends with a line saying Tavrolo is already running.
TEST_F(DeepLinkForwardingTest, AStartWithoutALinkOnAHomeInUseAsksTheRunningInstanceToShow)
{
    startFirstInstance();
    platform::InstanceLock running;
    // Both halves are needed: the lock makes the home count as in use, and the listener takes the
    // request to show the window.
    ASSERT_TRUE(running.tryLock(lockPath()));

    const Outcome outcome = startSecondInstance({});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_TRUE(outcome.startedWith.isEmpty()) << "it never started";
    EXPECT_TRUE(outcome.errorOutput.contains(
        QStringLiteral("Tavrolo is already running; its window was brought forward.")))
        << outcome.errorOutput.toStdString();
    EXPECT_EQ(received, QStringList{QString::fromLatin1(platform::InstanceLink::showRequest)});

    // Once the running one has ended, its home is free again.
    running.unlock();
    // The first instance still listens here, yet the probe starts. For a start without a link the
    // lock decides, not the listener.
    EXPECT_EQ(startSecondInstance({}).exitCode, 3);
}

// Two starts at the same instant on one home: one takes the lock and runs, the other finds it
// taken and ends (the one running does not listen: it says it did not answer).
TEST_F(DeepLinkForwardingTest, TwoStartsAtTheSameInstantEndWithOneInstance)
{
    QProcessEnvironment holding = m_runtime;
    // The winner holds the lock for 4000 ms, far longer than the 500 ms the probe waits for an
    // answer, so the loser gives up while the lock is still taken.
    holding.insert(QStringLiteral("TAVROLO_PROBE_HOLD_MS"), QStringLiteral("4000"));
    QProcess first;
    QProcess second;
    // Both are started before either is waited for; otherwise the first could end and free the
    // home before the second begins.
    for (QProcess *process : {&first, &second}) {
        process->setProcessEnvironment(holding);
        process->start(QString::fromUtf8(tavrolo::testing::build_paths::entryProbeProgram), {});
    }
    for (QProcess *process : {&first, &second})
        ASSERT_TRUE(process->waitForFinished(20000));
    // Which process wins is left to chance, so the codes are sorted before the comparison, and the
    // loser is then found by its code 0.
    std::vector<int> codes{first.exitCode(), second.exitCode()};
    std::ranges::sort(codes);
    EXPECT_EQ(codes, (std::vector<int>{0, 3})) << "one started, the other did not";
    const QString ended =
        QString::fromUtf8((first.exitCode() == 0 ? first : second).readAllStandardError());
    EXPECT_TRUE(ended.contains(QStringLiteral("Tavrolo is already running on this home")))
        << ended.toStdString();
}

TEST_F(DeepLinkForwardingTest, ALinkTheFirstCannotTakeEndsTheSecondWithAMessage)
{
    startFirstInstance();
    // Put before the padding in the long link, so a message that quoted even the beginning of the
    // argument would show it.
    const QString secret = QStringLiteral("?code=SECRET&state=s");

    const struct
    {
        const char *what;
        QString argument;
        const char *reason;
    } cases[] = {
        {"over the message size",
         QStringLiteral("tavrolo://oauth/callback/garmin") + secret + QString(4096, u'x'),
         "it is longer than 4095 bytes"},
        {"the scheme in capitals",
         QStringLiteral("TAVROLO://oauth/callback/garmin") + secret,
         "its scheme is not written \"tavrolo://\""},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The first instance listens but holds no lock, so the home is free. The probe must end
        // all the same, because starting would leave the link with the wrong instance.
        const Outcome outcome = startSecondInstance({c.argument});
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_TRUE(outcome.startedWith.isEmpty()) << "it never started";
        EXPECT_TRUE(outcome.errorOutput.contains(
            QStringLiteral("Tavrolo is already running and did not take the link: ")
            + QString::fromUtf8(c.reason)))
            << outcome.errorOutput.toStdString();
        EXPECT_FALSE(outcome.errorOutput.contains(QStringLiteral("SECRET")));
    }
    // The doubled backslash leaves \377 for the shell's printf to turn into a byte.
    const Outcome broken =
        startSecondInstanceWithBytes("tavrolo://oauth/callback/garmin?code=\\377");
    EXPECT_EQ(broken.exitCode, 0);
    EXPECT_TRUE(broken.startedWith.isEmpty()) << "it never started";
    EXPECT_TRUE(broken.errorOutput.contains(
        QStringLiteral("Tavrolo is already running and did not take the link: it is not valid "
                       "UTF-8 text")))
        << broken.errorOutput.toStdString();
    // Checked once after all three links: each was turned down before it reached the channel.
    EXPECT_TRUE(received.isEmpty());
}

} // namespace
} // namespace tavrolo::shell
