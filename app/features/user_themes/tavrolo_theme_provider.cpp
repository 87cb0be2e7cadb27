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

ThemeDatePatternSource::ThemeDatePatternSource(runtime::ServiceRegistry &registry)
    : m_registry(registry)
{}

QString ThemeDatePatternSource::datePattern() const
{
    const auto notifier = m_registry.tryFind<TavroloThemeNotifier>();
    if (!notifier || !notifier->activeTheme())
        return {};
    return notifier->activeTheme()->dateFormat;
}

} // namespace tavrolo::user_themes
