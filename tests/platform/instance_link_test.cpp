/*
 * Checks how a second instance hands a link to the first over a local socket, and how received
 * links wait until someone listens for them. The listening side runs on the test's thread and
 * needs its event loop, while the sending side blocks on a worker thread; whileServing joins the
 * two. On the wire a message is bytes ended by a NUL, and the answer is "1" for accepted or "0"
 * for refused. The last test covers the queue in DeepLinkChannel alone.
 */
#include "platform/instance_link.h"

#include "platform/deep_link_channel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <future>

namespace tavrolo::platform {
namespace {

// Runs the event loop until the future is ready (the listening side runs on this thread).
template<typename T>
T whileServing(std::future<T> &future)
{
    QElapsedTimer timer;
    timer.start();
    // Each round waits up to 5 ms for the worker and then serves socket events, for about ten
    // seconds at most.
    while (future.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready
           && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return future.get();
}

class InstanceLinkTest : public ::testing::Test
{
protected:
    // The folder belongs to the fixture, so each test has its own socket path and cannot meet a
    // listener of another test.
    [[nodiscard]] QString socketPath() const { return m_folder.filePath(QStringLiteral("s")); }

    // The first instance: every link it receives is kept and taken.
    std::unique_ptr<InstanceLink> listeningLink(bool accept = true)
    {
        auto link = createLocalInstanceLink(socketPath());
        EXPECT_TRUE(link->listen([this, accept](const QString &text) {
            received << text;
            return accept;
        }));
        return link;
    }

    bool forwardFromAnotherInstance(const QByteArray &bytes)
    {
        // Needs its own thread: forward() waits for an answer that this thread's event loop has to
        // produce.
        std::future<bool> answer = std::async(std::launch::async, [this, bytes] {
            return createLocalInstanceLink(socketPath())->forward(bytes);
        });
        return whileServing(answer);
    }

    // What the first instance answers to exactly these bytes.
    QByteArray answerTo(const QByteArray &message)
    {
        std::future<QByteArray> answer = std::async(std::launch::async, [this, message] {
            QLocalSocket socket;
            socket.connectToServer(socketPath());
            if (!socket.waitForConnected(2000))
                return QByteArray("not connected");
            socket.write(message);
            socket.waitForBytesWritten(2000);
            QByteArray reply;
            // Reads until the other side closes the connection or stays quiet for three seconds,
            // so an empty result means that no answer came.
            while (socket.waitForReadyRead(3000))
                reply += socket.readAll();
            reply += socket.readAll();
            return reply;
        });
        return whileServing(answer);
    }

    QStringList received;

private:
    QTemporaryDir m_folder;
};

TEST_F(InstanceLinkTest, AForwardedLinkReachesTheFirstInstanceOnce)
{
    const auto first = listeningLink();
    EXPECT_TRUE(forwardFromAnotherInstance("tavrolo://oauth/callback/garmin?code=c&state=s"));
    EXPECT_TRUE(forwardFromAnotherInstance("tavrolo://"));
    EXPECT_EQ(received,
              (QStringList{QStringLiteral("tavrolo://oauth/callback/garmin?code=c&state=s"),
                           QStringLiteral("tavrolo://")}));
}

TEST_F(InstanceLinkTest, OnlyAWholeNonEmptyMessageIsAccepted)
{
    const auto first = listeningLink();
    // A NUL alone is an empty message and is refused.
    EXPECT_EQ(answerTo(QByteArray("\0", 1)), "0");
    // This many bytes without a NUL are refused at once instead of waiting for more.
    EXPECT_EQ(answerTo(QByteArray(InstanceLink::maxMessageBytes, 'a')), "0");
    // The bytes 0xff and 0xfe never occur in valid UTF-8, so the message is refused although it is
    // properly ended.
    EXPECT_EQ(answerTo(QByteArray("\xff\xfe\0", 3)), "0");
    // The first NUL ends the message.
    EXPECT_EQ(answerTo(QByteArray("x://a\0\0", 7)), "1");
    // A sender that ends before its NUL gets no answer.
    EXPECT_EQ(answerTo("tavrolo://half"), "");
    // Of the five messages only one may reach the handler; the refused ones are stopped before it.
    EXPECT_EQ(received, QStringList{QStringLiteral("x://a")});
}

TEST_F(InstanceLinkTest, NoListenerNoAnswerOrARefusalCountAsNotAccepted)
{
    EXPECT_FALSE(forwardFromAnotherInstance("tavrolo://x"));

    {
        const auto refusing = listeningLink(false);
        EXPECT_FALSE(forwardFromAnotherInstance("tavrolo://x"));
        // The handler did see the link; its false return is what made forward() fail.
        EXPECT_EQ(received.size(), 1);
        // Too long for one message: never sent.
        EXPECT_FALSE(forwardFromAnotherInstance(QByteArray(InstanceLink::maxMessageBytes, 'a')));
        EXPECT_EQ(received.size(), 1);
    }

    // A listener that takes the connection and never answers.
    QLocalServer silent;
    // The refusing link was destroyed at the end of its block, which frees the path for this
    // server.
    ASSERT_TRUE(silent.listen(socketPath()));
    EXPECT_FALSE(forwardFromAnotherInstance("tavrolo://x"));
}

TEST_F(InstanceLinkTest, OnlyOneInstanceListensAndAStaleSocketIsReplaced)
{
    {
        const auto first = listeningLink();
        const auto second = createLocalInstanceLink(socketPath());
        // The path is held by a live listener, so the second attempt must fail and leave the first
        // one working.
        EXPECT_FALSE(second->listen([](const QString &) { return true; }));
        EXPECT_FALSE(second->isListening());
        EXPECT_TRUE(first->isListening());
    }

    // The socket file of an instance that ended without removing it.
    const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(stale, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = socketPath().toLocal8Bit();
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    ::close(stale);
    ASSERT_TRUE(QFile::exists(socketPath()));

    const auto replacing = listeningLink();
    EXPECT_TRUE(replacing->isListening());
    EXPECT_TRUE(forwardFromAnotherInstance("tavrolo://again"));
    EXPECT_EQ(received, QStringList{QStringLiteral("tavrolo://again")});
}

TEST(DeepLinkChannelTest, LinksWaitForTheIntakeFourAtMost)
{
    DeepLinkChannel channel;
    for (int i = 0; i < DeepLinkChannel::maxQueued; ++i)
        EXPECT_TRUE(channel.deliver(QStringLiteral("tavrolo://%1").arg(i)));
    // The queue is full after four links; the fifth is refused and does not push out an older one.
    EXPECT_FALSE(channel.deliver(QStringLiteral("tavrolo://4")));

    QStringList emitted;
    QObject::connect(&channel,
                     &DeepLinkChannel::onForwardedDeepLink,
                     &channel,
                     [&emitted](const QString &link) { emitted << link; });
    // Connecting does not emit at once: the waiting links come with the next turn of the event
    // loop, oldest first.
    EXPECT_TRUE(emitted.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(emitted,
              (QStringList{QStringLiteral("tavrolo://0"),
                           QStringLiteral("tavrolo://1"),
                           QStringLiteral("tavrolo://2"),
                           QStringLiteral("tavrolo://3")}));
    EXPECT_TRUE(channel.queued().isEmpty());

    // With a receiver connected and the queue empty, the link is emitted inside deliver(), with no
    // event loop turn in between.
    EXPECT_TRUE(channel.deliver(QStringLiteral("tavrolo://now")));
    EXPECT_EQ(emitted.last(), QStringLiteral("tavrolo://now"));
}

} // namespace
} // namespace tavrolo::platform
