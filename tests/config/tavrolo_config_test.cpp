#include "config/tavrolo_config.h"

#include "config/app_directory.h"

#include <QDir>
#include <QStandardPaths>
#include <QUrl>

#include <gtest/gtest.h>

namespace tavrolo::config {
namespace {

TEST(TavroloConfigTest, ProductionProfileAndStorageNames)
{
    const TavroloConfig &config = TavroloConfig::production();
    EXPECT_EQ(&config, &TavroloConfig::production());
    EXPECT_EQ(config.appProfileName, QStringLiteral("production"));
    EXPECT_EQ(appProfile(), AppProfile::Production);
    EXPECT_EQ(toString(config.environment), QStringLiteral("Environment.production"));
    EXPECT_EQ(toString(AppProfile::IntegrationTest), QStringLiteral("AppProfile.integrationTest"));
    EXPECT_EQ(config.updateFeedUrl,
              config.apiBaseUrl + QStringLiteral("/downloads/windows/appcast"));
    EXPECT_FALSE(suppressIntegrationTestSideEffects());
    EXPECT_EQ(namespacedStorageName(QStringLiteral("tavrolo.sqlite")),
              QStringLiteral("tavrolo.sqlite"));
    EXPECT_EQ(tavroloStorageDirectoryName(), QStringLiteral("tavrolo"));
}

// The test programs name a loopback backend, so that no request of theirs leaves the machine;
// without the override the build's own origin comes back.
TEST(TavroloConfigTest, TheBackendOriginOfATestProcessIsOnLoopback)
{
    EXPECT_EQ(QUrl(apiBaseUrl()).host(), QStringLiteral("127.0.0.1"));
    const QString named = apiBaseUrl();
    setApiBaseUrlOverride(std::nullopt);
    EXPECT_EQ(apiBaseUrl(), TavroloConfig::production().apiBaseUrl);
    setApiBaseUrlOverride(named);
    EXPECT_EQ(apiBaseUrl(), named);
}

TEST(AppDirectoryTest, DefaultsToTheDocumentsFolderAndCanBeOverridden)
{
    EXPECT_EQ(QDir(tavroloAppDirectory()).dirName(), QStringLiteral("tavrolo"));
    setTavroloAppDirectoryOverride(QStringLiteral("/tmp/x"));
    EXPECT_EQ(databaseFilePath(), QStringLiteral("/tmp/x/tavrolo.sqlite"));
    EXPECT_EQ(sampleStoreFilePath(), QStringLiteral("/tmp/x/tavrolo-duckdb.duckdb"));
    setTavroloAppDirectoryOverride({});
}

// Every test process runs in a home of its own: a test that leaves the application folder at its
// default must not open the user's own database.
TEST(AppDirectoryTest, TheDefaultFolderOfATestProcessIsInATemporaryHome)
{
    const QString temporary = QDir::tempPath() + u'/';
    EXPECT_TRUE(QDir::homePath().startsWith(temporary)) << QDir::homePath().toStdString();
    EXPECT_TRUE(tavroloAppDirectory().startsWith(QDir::homePath() + u'/'))
        << tavroloAppDirectory().toStdString();
    for (const auto location : {QStandardPaths::AppDataLocation,
                                QStandardPaths::GenericDataLocation,
                                QStandardPaths::ConfigLocation,
                                QStandardPaths::CacheLocation})
        EXPECT_TRUE(QStandardPaths::writableLocation(location).startsWith(QDir::homePath() + u'/'))
            << QStandardPaths::writableLocation(location).toStdString();
}

} // namespace
} // namespace tavrolo::config
