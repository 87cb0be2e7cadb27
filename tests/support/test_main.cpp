// Shared main of every test binary: a QApplication on the offscreen platform, then GoogleTest.
#include "common/ui_util.h"
#include "config/tavrolo_config.h"
#include "support/loopback_sign_in.h"
#include "support/private_home.h"

#include <QApplication>

#include <gmock/gmock.h>

#include <cstdlib>

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Declared before the application, so it goes after it.
    const tavrolo::testing::PrivateHome home;
    // Product code skips platform hooks (deep links and the like) under the test runner.
    tavrolo::common::setTestEnvironment(true);
    // As a deployed build: a sign-in server is named (on loopback, where nothing answers).
    tavrolo::config::setHostedAuthUrlOverride(
        QString::fromLatin1(tavrolo::testing::loopbackSignInServer));
    tavrolo::config::setApiBaseUrlOverride(QString::fromLatin1(tavrolo::testing::loopbackBackend));
    tavrolo::config::setMapTileUrlTemplateOverride(
        QString::fromLatin1(tavrolo::testing::loopbackMapTiles));
    QApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
