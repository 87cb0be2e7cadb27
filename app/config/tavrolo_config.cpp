/*
 * Supplies the build's fixed settings and the few values that can be replaced at run time.
 * production() is filled once from the build settings, while each override sits in a
 * function-local static optional. The getters for the server addresses read the override first and
 * fall back to the fixed value.
 */
#include "config/tavrolo_config.h"

#include "build_settings.h"

#include <QUrl>

namespace tavrolo::config {

QString toString(Environment environment)
{
    switch (environment) {
    case Environment::Production:
        return QStringLiteral("Environment.production");
    }
    return {};
}

QString toString(AppProfile profile)
{
    switch (profile) {
    case AppProfile::Production:
        return QStringLiteral("AppProfile.production");
    case AppProfile::IntegrationTest:
        return QStringLiteral("AppProfile.integrationTest");
    }
    return {};
}

const TavroloConfig &TavroloConfig::production()
{
    static const TavroloConfig config = [] {
        TavroloConfig c;
        c.apiBaseUrl = QString::fromUtf8(build::apiBaseUrl);
        c.websiteUrl = QString::fromUtf8(build::websiteUrl);
        c.environment = Environment::Production;
        c.appProfileName = QStringLiteral("production");
        // Needs apiBaseUrl to be assigned already. It is derived from the build's value, so
        // setApiBaseUrlOverride leaves it unchanged.
        c.updateFeedUrl = c.apiBaseUrl + QStringLiteral("/downloads/windows/appcast");
        c.hostedAuthUrl = QString::fromUtf8(build::hostedAuthUrl);
        c.hostedAuthClientKey = QString::fromUtf8(build::hostedAuthClientKey);
        return c;
    }();
    return config;
}

namespace {
std::optional<QString> &hostedAuthUrlOverride()
{
    static std::optional<QString> url;
    return url;
}

std::optional<QString> &apiBaseUrlOverride()
{
    static std::optional<QString> url;
    return url;
}

std::optional<QString> &mapTileUrlTemplateSlot()
{
    static std::optional<QString> text;
    return text;
}
} // namespace

std::optional<QString> mapTileUrlTemplateOverride()
{
    return mapTileUrlTemplateSlot();
}

void setMapTileUrlTemplateOverride(std::optional<QString> text)
{
    mapTileUrlTemplateSlot() = std::move(text);
}

QString apiBaseUrl()
{
    // An override holding an empty string still counts as set; only an empty optional brings back
    // the build's value.
    return apiBaseUrlOverride().value_or(TavroloConfig::production().apiBaseUrl);
}

void setApiBaseUrlOverride(std::optional<QString> url)
{
    apiBaseUrlOverride() = std::move(url);
}

QString hostedAuthUrl()
{
    return hostedAuthUrlOverride().value_or(TavroloConfig::production().hostedAuthUrl);
}

bool isSignInServerConfigured()
{
    // The host test is needed because QUrl accepts a bare word as a valid relative path: "signin"
    // is valid but has no host, so it counts as not configured.
    const QUrl url(hostedAuthUrl());
    return url.isValid() && !url.host().isEmpty();
}

void setHostedAuthUrlOverride(std::optional<QString> url)
{
    hostedAuthUrlOverride() = std::move(url);
}

AppProfile appProfile()
{
    return TavroloConfig::production().appProfileName == QLatin1String("integrationTest")
               ? AppProfile::IntegrationTest
               : AppProfile::Production;
}

QString appProfileString()
{
    return TavroloConfig::production().appProfileName;
}

bool suppressIntegrationTestSideEffects()
{
    return false;
}

// The prefix goes on the folder name and again on the file names in app_directory.cpp, so a change
// to it makes the application look for its stored data elsewhere.
QString storageNamespacePrefix()
{
    return {};
}

QString namespacedStorageName(const QString &name)
{
    return storageNamespacePrefix() + name;
}

QString tavroloStorageDirectoryName()
{
    return namespacedStorageName(QStringLiteral("tavrolo"));
}

QString crashReportDsn()
{
    return QString::fromUtf8(build::crashReportDsn);
}

} // namespace tavrolo::config
