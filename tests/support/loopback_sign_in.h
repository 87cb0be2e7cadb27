#pragma once

#include "config/tavrolo_config.h"

#include <QString>

namespace tavrolo::testing {

/// The sign-in server the test programs name, as a deployed build names one: a loopback port
/// where nothing listens, so a request that reaches it fails at once.
inline constexpr auto loopbackSignInServer = "http://127.0.0.1:9";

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
