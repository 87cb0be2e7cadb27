// A second process started with a link against a first instance that listens in this process.
#include "platform/deep_link_channel.h"
#include "platform/instance_link.h"
#include "shell/app_entry.h"
#include "support/build_paths.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tavrolo::shell {
namespace {

/// An instance link that answers as its script says and records what it was sent.
class ScriptedInstanceLink final : public platform::InstanceLink
{
public:
    explicit ScriptedInstanceLink(std::vector<bool> answers = {}, bool anotherListens = false)
        : m_answers(std::move(answers))
        , m_anotherListens(anotherListens)
    {}

    bool forward(const QByteArray &link) override
    {
        sent << QString::fromUtf8(link);
        return sent.size() <= qsizetype(m_answers.size()) && m_answers[sent.size() - 1];
    }

    bool listen(Receiver) override { return false; }

    [[nodiscard]] bool isListening() const override { return false; }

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
    char broken[] = "\xff\xfeoops";
    char finnish[] = "p\xc3\xa4iv\xc3\xa4";
    char *argv[] = {program, multi, one, args, broken, finnish, nullptr};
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
        ScriptedInstanceLink link(c.answers, c.anotherListens);
        EXPECT_EQ(forwardDeepLinkToRunningInstance(c.arguments, link), c.outcome);
        EXPECT_EQ(link.sent, c.sent);
    }
}

/// The first instance listens in this process, in a runtime folder of its own.
class DeepLinkForwardingTest : public ::testing::Test
{
protected:
    DeepLinkForwardingTest()
    {
        m_runtime.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_folder.path());
        QObject::connect(&channel,
                         &platform::DeepLinkChannel::onForwardedDeepLink,
                         &channel,
                         [this](const QString &link) { received << link; });
    }

    void startFirstInstance()
    {
        m_first = platform::createLocalInstanceLink(
            m_folder.filePath(QStringLiteral("tavrolo.instance")));
        ASSERT_TRUE(m_first->listen([this](const QString &link) { return channel.deliver(link); }));
    }

    struct Outcome
    {
        int exitCode = -1;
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
        QTimer::singleShot(15000, &loop, &QEventLoop::quit);
        process.start(program, arguments);
        loop.exec();
        Outcome outcome;
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
            return outcome;
        }
        outcome.exitCode = process.exitCode();
        outcome.errorOutput = QString::fromUtf8(process.readAllStandardError());
        const auto list = nlohmann::ordered_json::parse(
            process.readAllStandardOutput().toStdString(), nullptr, false);
        if (list.is_array()) {
            for (const auto &argument : list)
                outcome.startedWith << QString::fromStdString(argument.get<std::string>());
        }
        return outcome;
    }

    platform::DeepLinkChannel channel;
    QStringList received;

private:
    QTemporaryDir m_folder;
    QProcessEnvironment m_runtime = QProcessEnvironment::systemEnvironment();
    std::unique_ptr<platform::InstanceLink> m_first;
};

TEST_F(DeepLinkForwardingTest, ASecondInstanceHandsItsLinkToTheFirstAndEnds)
{
    startFirstInstance();
    const QString link = QStringLiteral("tavrolo://oauth/callback/garmin?code=c&state=s");
    const Outcome outcome = startSecondInstance({link});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(received, QStringList{link});

    EXPECT_EQ(startSecondInstance({QStringLiteral("-v"), QStringLiteral("tavrolo://")}).exitCode,
              0);
    EXPECT_EQ(received.last(), QStringLiteral("tavrolo://"));
}

TEST_F(DeepLinkForwardingTest, AnotherArgumentOrNoFirstInstanceStartsNormallyWithTheArguments)
{
    const QString link = QStringLiteral("tavrolo://oauth/callback/garmin?code=c&state=s");
    Outcome alone = startSecondInstance({link});
    EXPECT_EQ(alone.exitCode, 3);
    EXPECT_EQ(alone.startedWith, QStringList{link});

    const Outcome capitals = startSecondInstance({QStringLiteral("TAVROLO://x")});
    EXPECT_EQ(capitals.exitCode, 3);
    EXPECT_EQ(capitals.startedWith, QStringList{QStringLiteral("TAVROLO://x")});

    startFirstInstance();
    const Outcome notALink = startSecondInstance({QStringLiteral("tavrolo:/")});
    EXPECT_EQ(notALink.exitCode, 3);
    EXPECT_EQ(notALink.startedWith, QStringList{QStringLiteral("tavrolo:/")});
    EXPECT_TRUE(received.isEmpty());
}

TEST_F(DeepLinkForwardingTest, ALinkTheFirstCannotTakeEndsTheSecondWithAMessage)
{
    startFirstInstance();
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
        const Outcome outcome = startSecondInstance({c.argument});
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_TRUE(outcome.startedWith.isEmpty()) << "it never started";
        EXPECT_TRUE(outcome.errorOutput.contains(
            QStringLiteral("Tavrolo is already running and did not take the link: ")
            + QString::fromUtf8(c.reason)))
            << outcome.errorOutput.toStdString();
        EXPECT_FALSE(outcome.errorOutput.contains(QStringLiteral("SECRET")));
    }
    const Outcome broken =
        startSecondInstanceWithBytes("tavrolo://oauth/callback/garmin?code=\\377");
    EXPECT_EQ(broken.exitCode, 0);
    EXPECT_TRUE(broken.startedWith.isEmpty()) << "it never started";
    EXPECT_TRUE(broken.errorOutput.contains(
        QStringLiteral("Tavrolo is already running and did not take the link: it is not valid "
                       "UTF-8 text")))
        << broken.errorOutput.toStdString();
    EXPECT_TRUE(received.isEmpty());
}

} // namespace
} // namespace tavrolo::shell
