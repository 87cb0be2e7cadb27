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
    explicit ScriptedInstanceLink(std::vector<bool> answers = {})
        : m_answers(std::move(answers))
    {}

    bool forward(const QByteArray &link) override
    {
        sent << QString::fromUtf8(link);
        return sent.size() <= qsizetype(m_answers.size()) && m_answers[sent.size() - 1];
    }

    bool listen(Receiver) override { return false; }

    [[nodiscard]] bool isListening() const override { return false; }

    QStringList sent;

private:
    std::vector<bool> m_answers;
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
    struct Case
    {
        const char *name;
        QStringList arguments;
        std::vector<bool> answers;
        QStringList sent;
        bool forwarded;
    };

    const Case cases[] = {
        {"a link",
         {"tavrolo://oauth/callback/garmin?code=c&state=s"},
         {true},
         {"tavrolo://oauth/callback/garmin?code=c&state=s"},
         true},
        {"the scheme alone", {"tavrolo://"}, {true}, {"tavrolo://"}, true},
        {"capitals", {"TAVROLO://x", "Tavrolo://x"}, {}, {}, false},
        {"nine bytes", {"tavrolo:/"}, {}, {}, false},
        {"not at the start", {" tavrolo://x"}, {}, {}, false},
        {"a later argument", {"--x", "tavrolo://a"}, {true}, {"tavrolo://a"}, true},
        {"the first accepted ends it",
         {"tavrolo://a", "tavrolo://b", "tavrolo://c"},
         {false, true, true},
         {"tavrolo://a", "tavrolo://b"},
         true},
        {"nobody accepts", {"tavrolo://a"}, {false}, {"tavrolo://a"}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedInstanceLink link(c.answers);
        EXPECT_EQ(forwardDeepLinkToRunningInstance(c.arguments, link), c.forwarded);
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
    };

    // Runs the second process with the event loop turning, so that the first one can answer.
    Outcome startSecondInstance(const QStringList &arguments)
    {
        QProcess process;
        process.setProcessEnvironment(m_runtime);
        QEventLoop loop;
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(15000, &loop, &QEventLoop::quit);
        process.start(QString::fromUtf8(tavrolo::testing::build_paths::entryProbeProgram),
                      arguments);
        loop.exec();
        Outcome outcome;
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
            return outcome;
        }
        outcome.exitCode = process.exitCode();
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

    startFirstInstance();
    for (const QString &argument : {QStringLiteral("TAVROLO://x"), QStringLiteral("tavrolo:/")}) {
        const Outcome outcome = startSecondInstance({argument});
        EXPECT_EQ(outcome.exitCode, 3);
        EXPECT_EQ(outcome.startedWith, QStringList{argument});
    }
    EXPECT_TRUE(received.isEmpty());
}

} // namespace
} // namespace tavrolo::shell
