#pragma once

#include "features/user_themes/tavrolo_theme_notifier.h"
#include "features/user_themes/tavrolo_theme_provider.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"

#include <memory>
#include <vector>

namespace tavrolo::testing {

/// Registers a theme notifier whose active theme has the date pattern, and the theme as the
/// screens' date pattern source, as the composition edge does. Needs the test to link the user
/// themes and the platform layers.
inline void useThemeDatePattern(const QString &pattern)
{
    auto &registry = runtime::ServiceRegistry::instance();
    registry.put<common::DatePatternSource>(
        std::make_shared<user_themes::ThemeDatePatternSource>(registry));
    user_themes::TavroloTheme theme;
    theme.id = QStringLiteral("t");
    theme.isActive = true;
    theme.dateFormat = pattern;
    registry.put(std::make_shared<user_themes::TavroloThemeNotifier>(
        std::vector{theme}, theme, std::make_shared<platform::InMemoryPreferencesStore>()));
}

} // namespace tavrolo::testing
