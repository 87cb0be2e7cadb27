#include "features/user_themes/tavrolo_theme_provider.h"

#include "features/user_themes/tavrolo_theme_notifier.h"
#include "runtime/service_registry.h"

namespace tavrolo::user_themes {

std::optional<TavroloTheme> TavroloThemeProvider::of()
{
    const auto notifier = runtime::ServiceRegistry::instance().tryFind<TavroloThemeNotifier>();
    if (!notifier)
        return std::nullopt;
    return notifier->activeTheme();
}

} // namespace tavrolo::user_themes
