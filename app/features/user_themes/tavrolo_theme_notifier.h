#pragma once

#include "features/user_themes/tavrolo_theme.h"
#include "features/user_themes/theme_logger.h"

#include <QObject>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::platform {
class PreferencesStore;
}

namespace tavrolo::user_themes {

class TavroloThemeRepository;

/// The user colour themes and the active one, for the whole application. It writes through a
/// repository of its own over the given preferences.
class TavroloThemeNotifier final : public QObject
{
    Q_OBJECT

public:
    TavroloThemeNotifier(std::vector<TavroloTheme> themes,
                         std::optional<TavroloTheme> activeTheme,
                         std::shared_ptr<platform::PreferencesStore> preferences,
                         logging::Logger &logger = themeLogger());
    ~TavroloThemeNotifier() override;

    [[nodiscard]] const std::vector<TavroloTheme> &themes() const { return m_themes; }

    [[nodiscard]] const std::optional<TavroloTheme> &activeTheme() const { return m_activeTheme; }

    /// The active theme's colour for the metric; none without an active theme.
    [[nodiscard]] std::optional<ArgbColor> getColorForMetric(QStringView metricKey) const;

    /// Gives the active theme the date pattern and stores the list. Without an active theme a
    /// "Default Theme" with the pattern becomes the only theme and the active one. False (and
    /// logged) when storing failed; the change stays in memory then.
    QCoro::Task<bool> updateDateFormat(QString pattern);

    /// Stores the list and tells the listeners; false (logged, nobody told) when it failed.
    QCoro::Task<bool> saveThemes();

    /// Tells nobody anything afterwards.
    void dispose();

signals:
    void changed();

private:
    /// A "Default Theme" with the pattern becomes the only theme and the active one.
    void adoptDefaultTheme(QString pattern);
    /// The active theme and its list entry take the pattern.
    void applyDatePattern(QString pattern);
    /// False when it failed (the repository logs why).
    QCoro::Task<bool> storeActiveId(QString id);

    std::vector<TavroloTheme> m_themes;
    std::optional<TavroloTheme> m_activeTheme;
    std::shared_ptr<TavroloThemeRepository> m_repository;
    logging::Logger *m_logger;
};

/// A notifier over the stored themes and the stored active theme, read with one repository; on
/// a failure (logged as "Error loading theme notifier") one with no themes. Never fails.
QCoro::Task<std::shared_ptr<TavroloThemeNotifier>>
loadTavroloThemeNotifier(std::shared_ptr<platform::PreferencesStore> preferences,
                         logging::Logger &logger = themeLogger());

} // namespace tavrolo::user_themes
