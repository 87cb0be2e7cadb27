#pragma once

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace tavrolo::testing {
class FakeHttpServer;
}

namespace tavrolo::e2e {

/// Whether the fresh home says that the first-run wizard was done.
enum class HomeOnboarding { completed, notYet };

/// Points HOME and the XDG folders at a new empty folder, as a first start on a new account.
/// Its preferences hold "onboarding_completed" unless `notYet`, so the application opens on
/// the home rather than the first-run wizard. The folder is removed when the process ends.
/// Called again, it moves to another new folder (the earlier ones stay until the end, as the
/// offscreen screen's file lives in the first).
void useFreshHomeFolder(HomeOnboarding onboarding = HomeOnboarding::completed);

/// Unless another platform is chosen, the offscreen platform with one desktop screen of
/// 1440 x 900 logical pixels (its default screen is 800 x 600).
void useOffscreenDesktopScreen();

/// The home folder useFreshHomeFolder made.
[[nodiscard]] QString homeFolder();

/// While it lives, every request the application sends leaves through a proxy on 127.0.0.1
/// that refuses it: outside services are unreachable, and nothing reaches beyond loopback.
class LoopbackOnlyNetwork final
{
public:
    LoopbackOnlyNetwork();
    ~LoopbackOnlyNetwork();

    /// The hosts the application tried to reach, in order, each with the journey that asked.
    [[nodiscard]] static QStringList requestedHosts();

private:
    std::unique_ptr<testing::FakeHttpServer> m_proxy;
};

/// Fails the program's run when any journey sent a request beyond loopback: the test programs
/// name loopback servers for every outside service (the backend, the sign-in server) or leave it
/// off, so a request the proxy saw is one that would have left the machine.
class NothingBeyondLoopback final : public ::testing::Environment
{
public:
    void TearDown() override;
};

} // namespace tavrolo::e2e
