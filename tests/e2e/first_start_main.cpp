// The end-to-end program of a first start: the application as main builds it, in a new home
// folder without the onboarding flag, on the offscreen platform, every outside request refused.
#include "common/system_time_zone.h"
#include "config/tavrolo_config.h"
#include "shell/app_entry.h"
#include "shell/guarded_application.h"
#include "support/loopback_sign_in.h"
#include "tests/e2e/app_driver.h"
#include "tests/e2e/e2e_environment.h"

#include <gmock/gmock.h>

int main(int argc, char **argv)
{
    tavrolo::e2e::useFreshHomeFolder(tavrolo::e2e::HomeOnboarding::notYet);
    tavrolo::e2e::useOffscreenDesktopScreen();
    tavrolo::common::pinSystemTimeZone();
    tavrolo::config::setHostedAuthUrlOverride(
        QString::fromLatin1(tavrolo::testing::loopbackSignInServer));
    tavrolo::shell::GuardedApplication app(argc, argv);
    tavrolo::shell::prepareApplication();
    ::testing::InitGoogleMock(&argc, argv);
    const tavrolo::e2e::LoopbackOnlyNetwork network;
    const int code = RUN_ALL_TESTS();
    tavrolo::e2e::RunningApp::shutDown();
    return code;
}
