#pragma once

#include "config/tavrolo_config.h"

#include <QString>

namespace tavrolo::testing {

/// The sign-in server the test programs name, as a deployed build names one: a loopback port
/// where nothing listens, so a request that reaches it fails at once.
inline constexpr auto loopbackSignInServer = "http://127.0.0.1:9";

/// The backend origin the test programs name in place of the maker's host: a loopback port where
/// nothing listens, so the update check and the remote agent configuration fail at once and no
/// request of a test leaves the machine.
inline constexpr auto loopbackBackend = "http://127.0.0.1:9";

/// The map tiles the test programs ask for in place of the public tile server's: a loopback port
/// where nothing listens, so a map shows its missing-tile ground at once.
inline constexpr auto loopbackMapTiles = "http://127.0.0.1:9/{z}/{x}/{y}.png";

/// For its life the application is a build without a sign-in server.
class WithoutSignInServer final
{
public:
    WithoutSignInServer() { config::setHostedAuthUrlOverride(QString()); }

    ~WithoutSignInServer()
    {
        config::setHostedAuthUrlOverride(QString::fromLatin1(loopbackSignInServer));
    }

    WithoutSignInServer(const WithoutSignInServer &) = delete;
    WithoutSignInServer &operator=(const WithoutSignInServer &) = delete;
};

} // namespace tavrolo::testing
