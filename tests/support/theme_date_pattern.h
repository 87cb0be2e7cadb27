#pragma once

#include "features/user_themes/tavrolo_theme_notifier.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"

#include <memory>
#include <vector>

namespace tavrolo::testing {

/// Registers a theme notifier whose active theme has the date pattern. Needs the test to link
/// the user themes and the platform layers.
inline void useThemeDatePattern(const QString &pattern)
{
    user_themes::TavroloTheme theme;
    theme.id = QStringLiteral("t");
    theme.isActive = true;
    theme.dateFormat = pattern;
    runtime::ServiceRegistry::instance().put(std::make_shared<user_themes::TavroloThemeNotifier>(
        std::vector{theme}, theme, std::make_shared<platform::InMemoryPreferencesStore>()));
}

} // namespace tavrolo::testing
