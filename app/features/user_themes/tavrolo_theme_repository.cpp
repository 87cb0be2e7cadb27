#include "features/user_themes/tavrolo_theme_repository.h"

#include "config/tavrolo_config.h"
#include "logging/log_manager.h"
#include "platform/preferences_store.h"
#include "runtime/tasks.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace tavrolo::user_themes {

namespace {

QString storageKey(const char *name)
{
    return config::namespacedStorageName(QString::fromLatin1(name));
}

QString currentErrorText()
{
    return runtime::errorMessage(std::current_exception());
}

// Throws when the text is no JSON array of theme maps.
std::vector<TavroloTheme> parseThemes(const QString &stored)
{
    const Json list = Json::parse(stored.toStdString());
    if (!list.is_array())
        throw std::runtime_error("the stored themes are not a list");
    std::vector<TavroloTheme> themes;
    themes.reserve(list.size());
    for (const Json &element : list) {
        auto theme = TavroloTheme::fromMap(element);
        if (!theme)
            throw std::runtime_error(theme.error().toString().toStdString());
        themes.push_back(*std::move(theme));
    }
    return themes;
}

QString storedText(const std::vector<TavroloTheme> &themes)
{
    Json list = Json::array();
    for (const TavroloTheme &theme : themes)
        list.push_back(theme.toMap());
    return QString::fromStdString(list.dump());
}

} // namespace

TavroloThemeRepository::TavroloThemeRepository(
    std::shared_ptr<platform::PreferencesStore> preferences, logging::Logger &logger)
    : m_preferences(std::move(preferences))
    , m_logger(&logger)
{}

QCoro::Task<std::vector<TavroloTheme>> TavroloThemeRepository::loadThemes()
{
    if (!m_cached)
        m_cached = readStoredThemes();
    // A copy: co_return of a non-const member would move the cache out.
    co_return std::as_const(*m_cached);
}

std::vector<TavroloTheme> TavroloThemeRepository::readStoredThemes()
{
    std::optional<QString> stored;
    try {
        stored = m_preferences->getString(storageKey(themesKey));
        return stored ? parseThemes(*stored) : std::vector<TavroloTheme>();
    } catch (...) {
        m_logger->error(QStringLiteral("Error loading themes"), currentErrorText());
    }
    if (stored)
        keepUnreadableThemes(*stored);
    return {};
}

// The list reads as empty from now on, and the next save writes over it: a copy keeps what the
// user had.
void TavroloThemeRepository::keepUnreadableThemes(const QString &stored)
{
    try {
        m_preferences->setValue(storageKey(unreadableThemesKey), stored);
        m_logger->warning(QStringLiteral("Unreadable themes copied to ")
                          + QString::fromLatin1(unreadableThemesKey));
    } catch (...) {
        m_logger->error(QStringLiteral("Error keeping unreadable themes"), currentErrorText());
    }
}

QCoro::Task<void> TavroloThemeRepository::saveThemes(std::vector<TavroloTheme> themes)
{
    try {
        m_preferences->setValue(storageKey(themesKey), storedText(themes));
        m_cached = std::move(themes);
    } catch (...) {
        m_logger->error(QStringLiteral("Error saving themes"), currentErrorText());
        throw;
    }
    co_return;
}

QCoro::Task<std::optional<TavroloTheme>> TavroloThemeRepository::getActiveTheme()
{
    try {
        const std::optional<QString> activeId =
            m_preferences->getString(storageKey(activeThemeKey));
        const std::vector<TavroloTheme> themes = co_await loadThemes();
        if (themes.empty())
            co_return std::nullopt;
        const auto withId = std::find_if(themes.begin(), themes.end(), [&](const TavroloTheme &t) {
            return activeId && t.id == *activeId;
        });
        if (withId != themes.end())
            co_return *withId;
        const auto flagged = std::find_if(
            themes.begin(), themes.end(), [](const TavroloTheme &t) { return t.isActive; });
        co_return flagged != themes.end() ? *flagged : themes.front();
    } catch (...) {
        m_logger->error(QStringLiteral("Error getting active theme"), currentErrorText());
    }
    co_return std::nullopt;
}

QCoro::Task<void> TavroloThemeRepository::setActiveTheme(QString id)
{
    try {
        m_preferences->setValue(storageKey(activeThemeKey), id);
        std::vector<TavroloTheme> themes = co_await loadThemes();
        for (TavroloTheme &theme : themes)
            theme = theme.copyWith(theme.id == id);
        co_await saveThemes(std::move(themes));
    } catch (...) {
        m_logger->error(QStringLiteral("Error setting active theme"), currentErrorText());
        throw;
    }
}

} // namespace tavrolo::user_themes
