#pragma once

#include "features/user_themes/tavrolo_theme.h"
#include "features/user_themes/theme_logger.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::platform {
class PreferencesStore;
}

namespace tavrolo::user_themes {

/// The user colour themes in the preferences: a JSON array of theme maps under
/// "tavrolo_themes" and the active theme's id under "active_tavrolo_theme". The list is read
/// once and cached. Failures are logged on the given logger.
class TavroloThemeRepository final
{
public:
    static constexpr const char *themesKey = "tavrolo_themes";
    static constexpr const char *activeThemeKey = "active_tavrolo_theme";
    /// Where a stored list that cannot be read is copied, unchanged, before anything can
    /// write over it.
    static constexpr const char *unreadableThemesKey = "tavrolo_themes_unreadable";

    explicit TavroloThemeRepository(std::shared_ptr<platform::PreferencesStore> preferences,
                                    logging::Logger &logger = themeLogger());

    /// The cached list, else the stored one; an empty list when nothing is stored or the stored
    /// list cannot be read (one bad element spoils the whole list).
    QCoro::Task<std::vector<TavroloTheme>> loadThemes();
    /// Writes the list; only once written does it become the cached list. Throws what the
    /// store throws.
    QCoro::Task<void> saveThemes(std::vector<TavroloTheme> themes);
    /// The theme of the stored active id; else the first theme flagged active; else the first
    /// theme; none when there is no theme or on a failure.
    QCoro::Task<std::optional<TavroloTheme>> getActiveTheme();
    /// Stores the id as the active one and rewrites every theme's flag to match it. Throws
    /// what the store throws.
    QCoro::Task<void> setActiveTheme(QString id);

private:
    [[nodiscard]] std::vector<TavroloTheme> readStoredThemes();
    void keepUnreadableThemes(const QString &stored);

    std::shared_ptr<platform::PreferencesStore> m_preferences;
    logging::Logger *m_logger;
    std::optional<std::vector<TavroloTheme>> m_cached;
};

} // namespace tavrolo::user_themes
