/*
 * Checks which links the desktop launcher accepts and which launcher urlLauncher() returns.
 * canLaunch() is only asked, so nothing is opened: web links need a host, a mail link passes, and
 * a local path passes when it is an existing folder. The second test swaps the process-wide
 * registry entry, so it reads the default before putting the fake in.
 */
#include "platform/url_launcher.h"

#include "runtime/service_registry.h"
#include "support/fake_url_launcher.h"

#include <QDir>

#include <gtest/gtest.h>

namespace tavrolo::platform {
namespace {

TEST(DesktopUrlLauncherTest, OpensOnlyWebAndMailLinksAndLocalFolders)
{
    struct Case
    {
        const char *url;
        bool opens;
    };

    const DesktopUrlLauncher launcher;
    for (const Case &c : {Case{"https://tavrolo.app/sign-in", true},
                          Case{"http://example.com", true},
                          Case{"mailto:help@example.com", true},
                          Case{"file:///etc/passwd", false},
                          Case{"javascript:alert(1)", false},
                          Case{"https://", false},
                          Case{"", false}}) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(launcher.canLaunch(QUrl(QString::fromLatin1(c.url))), c.opens);
    }
    EXPECT_TRUE(launcher.canLaunch(QUrl::fromLocalFile(QDir::tempPath())));
    EXPECT_FALSE(launcher.canLaunch(QUrl::fromLocalFile(QDir::tempPath() + "/no-such-folder")));
}

TEST(DesktopUrlLauncherTest, TheRegisteredLauncherIsTheOneHandedOut)
{
    auto &registry = runtime::ServiceRegistry::instance();
    EXPECT_NE(dynamic_cast<DesktopUrlLauncher *>(urlLauncher().get()), nullptr);
    auto fake = std::make_shared<tavrolo::testing::FakeUrlLauncher>();
    registry.put<UrlLauncher>(fake);
    EXPECT_EQ(urlLauncher(), fake);
    // The registry outlives the test, so without this removal later urlLauncher() calls in the
    // process would still get the fake.
    registry.remove<UrlLauncher>();
}

} // namespace
} // namespace tavrolo::platform
