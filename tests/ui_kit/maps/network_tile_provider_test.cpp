/*
 * Runs a tile provider against a fake HTTP server and watches its ready and failed signals. The
 * tests script the server's replies, request tiles and wait on a signal spy, whose wait runs the
 * event loop that network replies need. Pending count and cached bytes show what the provider
 * still holds afterwards. The last test sends requests through a refusing proxy and collects Qt's
 * warnings, to check that cancelling leaves none.
 */
#include "ui_kit/maps/network_tile_provider.h"

#include "support/wait_for.h"
#include "tile_fixtures.h"

#include <QNetworkProxy>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrolo::maps {
namespace {

using testing::FakeHttpServer;
using testing::ScriptedResponse;

ScriptedResponse pngResponse(const QByteArray &body)
{
    ScriptedResponse response;
    response.headers = {{"Content-Type", "image/png"}};
    response.body = body;
    return response;
}

TEST(NetworkTileProvider, RequestsTheFilledTemplateWithItsUserAgentAndCachesTheTile)
{
    FakeHttpServer server;
    server.setHandler([](const auto &) { return pngResponse(pngTile(Qt::green)); });
    NetworkTileProvider provider(fakeServerTemplate(server));
    QSignalSpy ready(&provider, &TileProvider::tileReady);
    provider.request({7, 71, 37});
    ASSERT_TRUE(ready.wait(5000));
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].path(), u"/tiles/7/71/37.png"_qs);
    EXPECT_EQ(server.requests()[0].header("User-Agent"), NetworkTileProvider::userAgent());
    EXPECT_TRUE(NetworkTileProvider::userAgent().startsWith("com.tavrolo/"));
    EXPECT_EQ(ready[0][0].value<TileId>(), (TileId{7, 71, 37}));
    EXPECT_EQ(ready[0][1].value<QImage>().pixelColor(5, 5), QColor(Qt::green));
    // Asked again: answered at once from memory.
    provider.request({7, 71, 37});
    // There is no wait before this check: the second tileReady has to be emitted inside request()
    // itself, and the server must see no second request.
    EXPECT_EQ(ready.size(), 2);
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST(NetworkTileProvider, RefusesBodiesAndImagesOverTheLimits)
{
    FakeHttpServer server;
    // A good tile padded past 512 KiB: the image would decode, the size refuses it.
    server.enqueue(pngResponse(pngTile(Qt::red) + QByteArray(600 * 1024, '\0')));
    server.enqueue(pngResponse(pngTile(Qt::red, 600)));
    server.enqueue(pngResponse("not an image"));
    NetworkTileProvider provider(fakeServerTemplate(server));
    QSignalSpy ready(&provider, &TileProvider::tileReady);
    QSignalSpy failed(&provider, &TileProvider::tileFailed);
    for (const int x : {1, 2, 3}) {
        provider.request({3, x, 1});
        ASSERT_TRUE(failed.wait(5000)) << x;
    }
    EXPECT_EQ(ready.size(), 0);
    EXPECT_EQ(failed.size(), 3);
    EXPECT_EQ(provider.pendingCount(), 0);
    EXPECT_EQ(provider.cachedBytes(), 0);
}

TEST(NetworkTileProvider, FollowsRedirectsOnlyWithinTheTileOrigin)
{
    FakeHttpServer elsewhere;
    elsewhere.setHandler([](const auto &) { return pngResponse(pngTile(Qt::red)); });
    // Declared before the server whose handler keeps a reference to it, so it is destroyed after
    // that server.
    const QByteArray elsewhereTile = elsewhere.baseUrl().toEncoded() + "/t.png";
    FakeHttpServer server;
    server.setHandler([&elsewhereTile](const testing::RecordedRequest &request) {
        if (request.path() == u"/tiles/1/0/0.png")
            return redirectTo("/moved/1/0/0.png");
        if (request.path() == u"/tiles/1/1/0.png")
            return redirectTo(elsewhereTile);
        return pngResponse(pngTile(Qt::blue));
    });
    NetworkTileProvider provider(fakeServerTemplate(server));
    QSignalSpy ready(&provider, &TileProvider::tileReady);
    QSignalSpy failed(&provider, &TileProvider::tileFailed);
    provider.request({1, 0, 0});
    ASSERT_TRUE(ready.wait(5000));
    provider.request({1, 1, 0});
    ASSERT_TRUE(failed.wait(5000));
    EXPECT_EQ(server.requestsTo(u"/moved/1/0/0.png"_qs).size(), 1u);
    EXPECT_EQ(failed[0][0].value<TileId>(), (TileId{1, 1, 0}));
    // A failed tile alone would not prove enough: the other server must not even be contacted.
    EXPECT_TRUE(elsewhere.requests().empty());
}

TEST(NetworkTileProvider, CancelAbortsARequestInFlight)
{
    FakeHttpServer server;
    server.setHandler([](const auto &) { return hangingResponse(); });
    NetworkTileProvider provider(fakeServerTemplate(server));
    QSignalSpy ready(&provider, &TileProvider::tileReady);
    QSignalSpy failed(&provider, &TileProvider::tileFailed);
    provider.request({4, 1, 1});
    // Without this wait the cancel could come before the request has left, and aborting a running
    // transfer would go untested.
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_EQ(provider.pendingCount(), 1);
    provider.cancel({4, 1, 1});
    EXPECT_EQ(provider.pendingCount(), 0);
    // Gives signals queued by the abort a chance to arrive; neither may be emitted for the
    // cancelled tile.
    QCoreApplication::processEvents();
    EXPECT_EQ(ready.size() + failed.size(), 0);
}

TEST(NetworkTileProvider, TheCacheStaysUnderItsCap)
{
    FakeHttpServer server;
    server.setHandler([](const auto &) { return pngResponse(pngTile(Qt::gray)); });
    // Room for two 256 x 256 tiles of 4 bytes a pixel.
    NetworkTileProvider provider(fakeServerTemplate(server),
                                 {.cacheBytes = 2 * 256 * 256 * 4 + 10});
    QSignalSpy ready(&provider, &TileProvider::tileReady);
    for (int x = 0; x < 5; ++x) {
        provider.request({3, x, 0});
        ASSERT_TRUE(ready.wait(5000));
        // A tile takes 262144 bytes and the cap is 524298, so three tiles (786432 bytes) no longer
        // fit and something has to be evicted or left out.
        EXPECT_LE(provider.cachedBytes(), 2 * 256 * 256 * 4 + 10);
    }
    // A cache that keeps nothing would pass the checks in the loop.
    EXPECT_GT(provider.cachedBytes(), 0);
}

} // namespace
} // namespace tavrolo::maps

namespace tavrolo::maps {
namespace {

// The warnings Qt writes while it lives.
class QtWarnings final
{
public:
    QtWarnings() { m_previous = qInstallMessageHandler(&QtWarnings::keep); }

    ~QtWarnings() { qInstallMessageHandler(m_previous); }

    QtWarnings(const QtWarnings &) = delete;
    QtWarnings &operator=(const QtWarnings &) = delete;

    static QStringList &kept()
    {
        static QStringList messages;
        return messages;
    }

private:
    // Static because qInstallMessageHandler takes a plain function pointer. For the same reason
    // the messages live in a static list, which outlasts the object and is cleared by the test
    // before use. Messages of other types are dropped meanwhile, not passed to the previous
    // handler.
    static void keep(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        if (type == QtWarningMsg)
            kept() << message;
    }

    QtMessageHandler m_previous = nullptr;
};

// Without a network every tile fails; a map that moves meanwhile cancels tiles whose failure
// is on its way.
TEST(NetworkTileProviderWithoutNetwork, TilesCancelledAsTheirFailureArrivesLeaveNoQtWarning)
{
    FakeHttpServer proxy;
    // An https tile needs a tunnel through the proxy, and the 403 refuses it, so the tiles fail
    // without any outside network.
    proxy.setHandler([](const auto &) { return ScriptedResponse::text(403, "unreachable"); });
    QNetworkProxy::setApplicationProxy(
        QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), proxy.port()));
    // The application proxy is global to the process. Declared after the fake proxy, the guard
    // resets it before that server is destroyed.
    const auto noProxyAfter =
        qScopeGuard([] { QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy); });
    QtWarnings::kept().clear();
    {
        // Declared first in the block and so destroyed last: warnings written while the provider
        // is torn down are still kept.
        const QtWarnings warnings;
        NetworkTileProvider provider(
            *TileUrlTemplate::parse(u"https://tiles.example/{z}/{x}/{y}.png"_qs));
        QSignalSpy failed(&provider, &TileProvider::tileFailed);
        for (int x = 0; x < 4; ++x)
            provider.request({4, x, 3});
        EXPECT_TRUE(tavrolo::testing::waitFor([&] { return failed.size() == 4; })) << failed.size();
        // Cancelled after a growing while: some before their failure, some as it arrives.
        for (int wait = 0; wait < 40; ++wait) {
            provider.request({5, wait, 3});
            // wait / 4 in whole numbers gives pauses of 0 to 9 ms, four tiles for each length.
            QTest::qWait(wait / 4);
            provider.cancel({5, wait, 3});
        }
        EXPECT_EQ(provider.pendingCount(), 0);
        // Time for late failures to arrive while the provider and the warning handler still exist.
        QTest::qWait(300);
    }
    EXPECT_TRUE(QtWarnings::kept().isEmpty()) << QtWarnings::kept().join(u'\n').toStdString();
}

} // namespace
} // namespace tavrolo::maps
