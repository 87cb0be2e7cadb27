// The end-to-end program: the application as main builds it, in a home folder of its own, on
// the offscreen platform, with every outside request answered by a refusing proxy on loopback.
#include "config/tavrolo_config.h"
#include "support/loopback_sign_in.h"
#include "tests/e2e/app_driver.h"
#include "tests/e2e/e2e_environment.h"

int main(int argc, char **argv)
{
    // Before anything reads the home folder: the application's folder, its preferences and its
    // logs all live below it.
    tavrolo::e2e::useFreshHomeFolder();
    tavrolo::e2e::useOffscreenDesktopScreen();
    // As a deployed build: a sign-in server is named (on loopback, where nothing answers).
    tavrolo::config::setHostedAuthUrlOverride(
        QString::fromLatin1(tavrolo::testing::loopbackSignInServer));
    return tavrolo::e2e::runJourneys(argc, argv);
}
