#pragma once

#include "common/date_pattern_source.h"
#include "features/user_themes/tavrolo_theme.h"
#include "runtime/runtime_fwd.h"

#include <optional>

namespace tavrolo::user_themes {

/// Where screens read the active user colour theme: the notifier registered in the service
/// registry. Screens that show it follow the notifier's changed().
struct TavroloThemeProvider
{
    /// The registered notifier's active theme; none when no notifier is registered or no theme
    /// is active.
    [[nodiscard]] static std::optional<TavroloTheme> of();
};

/// The screens' date pattern from the active theme of the notifier registered in the registry,
/// read at each call; registered as the common::DatePatternSource at the composition edge.
class ThemeDatePatternSource final : public common::DatePatternSource
{
public:
    explicit ThemeDatePatternSource(runtime::ServiceRegistry &registry);

    [[nodiscard]] QString datePattern() const override;

private:
    runtime::ServiceRegistry &m_registry;
};

} // namespace tavrolo::user_themes
