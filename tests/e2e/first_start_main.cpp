// The end-to-end program of a first start: the application as main builds it, in a new home
// folder without the onboarding flag, on the offscreen platform, every outside request refused.
#include "config/tavrolo_config.h"
#include "support/loopback_sign_in.h"
#include "tests/e2e/app_driver.h"
#include "tests/e2e/e2e_environment.h"

int main(int argc, char **argv)
{
    tavrolo::e2e::useFreshHomeFolder(tavrolo::e2e::HomeOnboarding::notYet);
    tavrolo::e2e::useOffscreenDesktopScreen();
    tavrolo::config::setHostedAuthUrlOverride(
        QString::fromLatin1(tavrolo::testing::loopbackSignInServer));
    return tavrolo::e2e::runJourneys(argc, argv);
}
