// The end-to-end program over a home folder an earlier run left behind: a settings document that
// keeps the data in a folder of its own and holds an OpenRouteService key, and the Finnish
// language chosen on an English system. The application is built as main builds it.
#include "tests/e2e/app_driver.h"
#include "tests/e2e/e2e_environment.h"
#include "tests/e2e/seeded_home.h"

int main(int argc, char **argv)
{
    tavrolo::e2e::useFreshHomeFolder();
    tavrolo::e2e::useOffscreenDesktopScreen();
    qputenv("LANG", "en_US.UTF-8");
    qputenv("LC_ALL", "en_US.UTF-8");
    tavrolo::e2e::seedHomeFolder();
    return tavrolo::e2e::runJourneys(argc, argv);
}
