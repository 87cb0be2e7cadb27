/*
 * Checks what the clickable path, the adaptive card and the account header do as live widgets. The
 * path tests put a fake launcher and a fake clipboard into the process-wide registry, act on the
 * block and then read the fakes, the disk and the toast on the window. The header tests use a
 * registry of their own, so they leave nothing behind. Toasts and layouts are read after the
 * pending events have been handled.
 */
#include "runtime/service_registry.h"
#include "screens/common_components/display_blocks/account_header.h"
#include "screens/common_components/display_blocks/adaptive_card.h"
#include "screens/common_components/display_blocks/clickable_path.h"
#include "support/event_turns.h"
#include "support/fake_clipboard.h"
#include "support/fake_url_launcher.h"
#include "ui_kit/kit/form/ios_settings_list_tile.h"
#include "ui_kit/kit/notice/toaster.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavrolo::display_blocks {
namespace {

class ClickablePathTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The fakes go in before a path block is built, so the block finds them whenever it looks
        // them up.
        auto &registry = runtime::ServiceRegistry::instance();
        registry.put<platform::UrlLauncher>(m_launcher);
        registry.put<platform::Clipboard>(m_clipboard);
        m_window.resize(800, 400);
        m_path = new TavroloClickablePath(QStringLiteral("FIT Export Path"), {}, PathStyle::Card);
    }

    void TearDown() override
    {
        // The registry outlives the fixture, so the fakes are taken out again; otherwise a later
        // test would still find them.
        auto &registry = runtime::ServiceRegistry::instance();
        registry.remove<platform::UrlLauncher>();
        registry.remove<platform::Clipboard>();
    }

    /// The path block for `path` in a shown window.
    TavroloClickablePath &showPath(const QString &path)
    {
        // Replaces the block from SetUp(), which has no parent. The new one is a child of the
        // window, which deletes it at the end, and a toast for it can then be found on that
        // window.
        delete m_path;
        m_path = new TavroloClickablePath(
            QStringLiteral("FIT Export Path"), path, PathStyle::Card, &m_window);
        m_window.show();
        return *m_path;
    }

    // Empty if there is no toast or it has no message label, so a missing toast fails the
    // comparison in a test and does not crash it. The const_cast is there because the method is
    // const while Toaster::of() takes a plain pointer.
    [[nodiscard]] QString toastText() const
    {
        const QWidget *toast = kit::Toaster::of(const_cast<QWidget *>(&m_window))->currentToast();
        if (!toast)
            return {};
        const auto *label = toast->findChild<QLabel *>(QStringLiteral("toast-message"));
        return label ? label->text() : QString();
    }

    std::shared_ptr<tavrolo::testing::FakeUrlLauncher> m_launcher =
        std::make_shared<tavrolo::testing::FakeUrlLauncher>();
    std::shared_ptr<tavrolo::testing::FakeClipboard> m_clipboard =
        std::make_shared<tavrolo::testing::FakeClipboard>();
    // Removes its folder and all that a test created in it when the fixture is destroyed.
    QTemporaryDir m_dir;
    QWidget m_window;
    TavroloClickablePath *m_path = nullptr;
};

TEST_F(ClickablePathTest, AMissingFolderIsCreatedWithItsParentsThenOpened)
{
    // Neither "exports" nor the folder in it exists yet, so two levels have to be created.
    const QString folder = m_dir.filePath(QStringLiteral("exports/GarminPlannedWorkoutFitFiles"));
    showPath(folder).openLocation();
    EXPECT_TRUE(QFileInfo(folder).isDir());
    ASSERT_EQ(m_launcher->launched.size(), 1U);
    EXPECT_EQ(m_launcher->launched[0], QUrl::fromLocalFile(folder));
}

TEST_F(ClickablePathTest, APathBelowAFileCreatesNothingAndSaysSo)
{
    // Opening for writing creates the file. A path below a plain file can never become a folder,
    // so creating it must fail.
    QFile file(m_dir.filePath(QStringLiteral("plain.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString folder = file.fileName() + QStringLiteral("/below/deeper");
    showPath(folder).openLocation();
    tavrolo::testing::settleEvents();
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(m_launcher->launched.empty());
    EXPECT_EQ(toastText(), QStringLiteral("Could not open file location"));
}

TEST_F(ClickablePathTest, AFolderTheLauncherRefusesSaysSo)
{
    // The folder exists already, so only the launcher can be the cause of the failure message.
    m_launcher->canOpen = false;
    showPath(m_dir.path()).openLocation();
    tavrolo::testing::settleEvents();
    EXPECT_EQ(toastText(), QStringLiteral("Could not open file location"));
}

TEST_F(ClickablePathTest, CopyingPutsTheExactPathOnTheClipboardAndOpensNothing)
{
    // The space and the umlaut would change if the path were copied as an encoded URL. The folder
    // does not exist, which shows that copying does not create it.
    const QString folder = m_dir.filePath(QStringLiteral("not yet/ä"));
    showPath(folder).copyPath();
    tavrolo::testing::settleEvents();
    EXPECT_EQ(m_clipboard->text(), folder);
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(m_launcher->launched.empty());
    EXPECT_EQ(toastText(), QStringLiteral("Path copied to clipboard"));
}

TEST(AdaptiveCardTest, ThePhoneLookStartsBelow600AndFollowsTheWindow)
{
    // The limit is exclusive: 599 gives the phone look, 600 does not. A card that is not adaptive
    // keeps its look even at 300.
    EXPECT_TRUE(usesPhoneStyleCard(true, 599));
    EXPECT_FALSE(usesPhoneStyleCard(true, 600));
    EXPECT_FALSE(usesPhoneStyleCard(false, 300));

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *content = new QLabel(QStringLiteral("Content"));
    auto *card = new TavroloAdaptiveCard(content, {.adaptive = true});
    layout->addWidget(card);
    window.resize(599, 300);
    window.show();
    tavrolo::testing::settleEvents();
    EXPECT_TRUE(card->isPhoneStyle());
    // One pixel more crosses the limit. The card must switch its look while keeping the same
    // content widget inside it and visible.
    window.resize(600, 300);
    tavrolo::testing::settleEvents();
    EXPECT_FALSE(card->isPhoneStyle());
    EXPECT_TRUE(card->isAncestorOf(content));
    EXPECT_TRUE(content->isVisible());
}

TEST(AccountHeaderTest, WithoutARecordItOffersSignInElseShowsTheUser)
{
    runtime::ServiceRegistry registry;
    const IosUserAccountHeader signIn(registry, std::nullopt);
    EXPECT_TRUE(signIn.showsSignIn());
    EXPECT_NE(signIn.findChild<QWidget *>(QStringLiteral("signInRow")), nullptr);

    authentication::TavroloUserInfo record;
    record.user.email = QStringLiteral("maria@example.com");
    const IosUserAccountHeader info(registry, record);
    EXPECT_FALSE(info.showsSignIn());
    const auto *row = info.findChild<kit::IosSettingsListTile *>(QStringLiteral("userRow"));
    ASSERT_NE(row, nullptr);
    // Without a callback the row leads nowhere and shows no chevron. The header with a callback
    // below has one, and a tap runs it.
    EXPECT_EQ(row->trailingPart(), kit::ListTileTrailing::Nothing);
    EXPECT_EQ(info.findChild<TavroloUserAvatar *>()->initials(), QStringLiteral("M"));

    int taps = 0;
    const IosUserAccountHeader leading(registry, record, [&taps] { ++taps; });
    auto *tile = leading.findChild<kit::IosSettingsListTile *>(QStringLiteral("userRow"));
    EXPECT_EQ(tile->trailingPart(), kit::ListTileTrailing::Chevron);
    tile->tap();
    EXPECT_EQ(taps, 1);
}

TEST(AccountHeaderTest, WithoutASignInStateTheProviderOffersSignIn)
{
    // Left empty on purpose: with no sign-in state to read, the provider must still build a
    // header, the one that offers to sign in.
    runtime::ServiceRegistry registry;
    const IosUserAccountHeaderFromProvider header(registry);
    ASSERT_NE(header.header(), nullptr);
    EXPECT_TRUE(header.header()->showsSignIn());
}

} // namespace
} // namespace tavrolo::display_blocks
