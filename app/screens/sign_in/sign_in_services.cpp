/*
 * Looks up the services the sign-in forms use: three come from the registry's tryFind, while the
 * launcher goes through platform::urlLauncher, which also covers a registry that holds none of its
 * own.
 */
#include "screens/sign_in/sign_in_services.h"

#include "authentication/auth_notifier.h"
#include "http/http_client.h"
#include "platform/secure_store.h"
#include "platform/url_launcher.h"
#include "runtime/service_registry.h"

namespace tavrolo::sign_in {

SignInServices SignInServices::of(runtime::ServiceRegistry &registry)
{
    return {.auth = registry.tryFind<authentication::AuthNotifier>(),
            .backend = registry.tryFind<http::HttpClient>(),
            .launcher = platform::urlLauncher(registry),
            .secrets = registry.tryFind<platform::SecureStore>()};
}

} // namespace tavrolo::sign_in
