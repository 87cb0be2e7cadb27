#include "config/tavrolo_config.h"

#include "config/app_directory.h"

#include <QDir>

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

TEST(AppDirectoryTest, DefaultsToTheDocumentsFolderAndCanBeOverridden)
{
    EXPECT_EQ(QDir(tavroloAppDirectory()).dirName(), QStringLiteral("tavrolo"));
    setTavroloAppDirectoryOverride(QStringLiteral("/tmp/x"));
    EXPECT_EQ(databaseFilePath(), QStringLiteral("/tmp/x/tavrolo.sqlite"));
    EXPECT_EQ(sampleStoreFilePath(), QStringLiteral("/tmp/x/tavrolo-duckdb.duckdb"));
    setTavroloAppDirectoryOverride({});
}

} // namespace
} // namespace tavrolo::config
