#include "features/user_themes/tavrolo_theme_notifier.h"

#include "common/date_time.h"
#include "features/user_themes/tavrolo_theme_repository.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <QPointer>

#include <algorithm>

namespace tavrolo::user_themes {

namespace {
QString handledErrorText()
{
    return runtime::errorMessage(std::current_exception());
}
} // namespace

TavroloThemeNotifier::TavroloThemeNotifier(std::vector<TavroloTheme> themes,
                                           std::optional<TavroloTheme> activeTheme,
                                           std::shared_ptr<platform::PreferencesStore> preferences,
                                           logging::Logger &logger)
    : m_themes(std::move(themes))
    , m_activeTheme(std::move(activeTheme))
    , m_repository(std::make_shared<TavroloThemeRepository>(std::move(preferences), logger))
    , m_logger(&logger)
{}

TavroloThemeNotifier::~TavroloThemeNotifier() = default;

std::optional<ArgbColor> TavroloThemeNotifier::getColorForMetric(QStringView metricKey) const
{
    if (!m_activeTheme)
        return std::nullopt;
    return m_activeTheme->getColorForMetric(metricKey);
}

QCoro::Task<bool> TavroloThemeNotifier::updateDateFormat(QString pattern)
{
    const bool makesDefaultTheme = !m_activeTheme;
    if (makesDefaultTheme)
        adoptDefaultTheme(std::move(pattern));
    else
        applyDatePattern(std::move(pattern));
    logging::Logger *const logger = m_logger;
    QPointer<TavroloThemeNotifier> self(this);
    // A new default theme's id is stored before the list, so that the store ends with both.
    bool stored = true;
    if (makesDefaultTheme)
        stored = co_await storeActiveId(m_activeTheme->id);
    if (stored && self)
        stored = co_await self->saveThemes();
    if (!self)
        co_return false;
    if (!stored) {
        logger->error(QStringLiteral("Error updating date format"));
        co_return false;
    }
    // The save told the listeners already; a changed theme is told once more.
    if (!makesDefaultTheme)
        emit changed();
    co_return true;
}

void TavroloThemeNotifier::adoptDefaultTheme(QString pattern)
{
    const TavroloTheme defaultTheme{
        .id = QString::number(common::DateTime::now().millisecondsSinceEpoch()),
        .name = QStringLiteral("Default Theme"),
        .isActive = true,
        .dateFormat = std::move(pattern),
    };
    m_themes = std::vector<TavroloTheme>(1, defaultTheme);
    m_activeTheme = defaultTheme;
}

void TavroloThemeNotifier::applyDatePattern(QString pattern)
{
    const TavroloTheme updated = m_activeTheme->copyWith(std::nullopt, std::move(pattern));
    m_activeTheme = updated;
    const auto inList = std::find_if(m_themes.begin(), m_themes.end(), [&](const TavroloTheme &t) {
        return t.id == updated.id;
    });
    if (inList != m_themes.end())
        *inList = updated;
}

QCoro::Task<bool> TavroloThemeNotifier::storeActiveId(QString id)
{
    const std::shared_ptr<TavroloThemeRepository> repository = m_repository;
    try {
        co_await repository->setActiveTheme(std::move(id));
    } catch (...) {
        // The repository has logged it.
        co_return false;
    }
    co_return true;
}

QCoro::Task<bool> TavroloThemeNotifier::saveThemes()
{
    const std::shared_ptr<TavroloThemeRepository> repository = m_repository;
    logging::Logger *const logger = m_logger;
    QPointer<TavroloThemeNotifier> self(this);
    try {
        co_await repository->saveThemes(m_themes);
    } catch (...) {
        logger->error(QStringLiteral("Error saving themes"), handledErrorText());
        co_return false;
    }
    if (self)
        emit self->changed();
    co_return true;
}

void TavroloThemeNotifier::dispose()
{
    disconnect();
}

QCoro::Task<std::shared_ptr<TavroloThemeNotifier>>
loadTavroloThemeNotifier(std::shared_ptr<platform::PreferencesStore> preferences,
                         logging::Logger &logger)
{
    std::vector<TavroloTheme> themes;
    std::optional<TavroloTheme> activeTheme;
    try {
        TavroloThemeRepository repository(preferences, logger);
        themes = co_await repository.loadThemes();
        activeTheme = co_await repository.getActiveTheme();
    } catch (...) {
        logger.error(QStringLiteral("Error loading theme notifier"), handledErrorText());
        themes.clear();
        activeTheme.reset();
    }
    co_return std::make_shared<TavroloThemeNotifier>(
        std::move(themes), std::move(activeTheme), std::move(preferences), logger);
}

} // namespace tavrolo::user_themes
