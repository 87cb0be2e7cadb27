#pragma once

#include <QString>

#include <optional>

namespace tavrolo::config {

enum class Environment { Production };
enum class AppProfile { Production, IntegrationTest };

/// "Environment.production"
[[nodiscard]] QString toString(Environment environment);
/// "AppProfile.production", "AppProfile.integrationTest"
[[nodiscard]] QString toString(AppProfile profile);

/// The fixed configuration the application is built with. Its deployment values come from
/// the build settings; nothing reads it from a file or the environment.
struct TavroloConfig
{
    QString apiBaseUrl;
    QString websiteUrl;
    Environment environment = Environment::Production;
    QString appProfileName;
    QString updateFeedUrl;
    QString hostedAuthUrl;
    QString hostedAuthClientKey;

    /// Created on first access, never changes.
    [[nodiscard]] static const TavroloConfig &production();

    bool operator==(const TavroloConfig &) const = default;
};

[[nodiscard]] AppProfile appProfile();
[[nodiscard]] QString appProfileString();
[[nodiscard]] bool suppressIntegrationTestSideEffects();

/// The prefix of every storage name: empty in production.
[[nodiscard]] QString storageNamespacePrefix();
[[nodiscard]] QString namespacedStorageName(const QString &name);
/// The name of the application folder inside the user's documents folder.
[[nodiscard]] QString tavroloStorageDirectoryName();

/// The sign-in server: the build's, unless a test environment set another. A build without one
/// offers no sign-in and no connection that needs an account.
[[nodiscard]] QString hostedAuthUrl();
[[nodiscard]] bool isSignInServerConfigured();
/// Replaces the build's sign-in server (test environments); none restores it.
void setHostedAuthUrlOverride(std::optional<QString> url);

/// The backend's origin: the build's, unless a test environment set another (test programs
/// reach nothing beyond loopback).
[[nodiscard]] QString apiBaseUrl();
/// Replaces the build's backend origin (test environments); none restores it.
void setApiBaseUrlOverride(std::optional<QString> url);

/// The map tile address template a test environment names in place of the public tile
/// server; none in a normal start.
[[nodiscard]] std::optional<QString> mapTileUrlTemplateOverride();
void setMapTileUrlTemplateOverride(std::optional<QString> text);

/// The crash-report DSN of the build; empty means crash reports are off.
[[nodiscard]] QString crashReportDsn();

} // namespace tavrolo::config
