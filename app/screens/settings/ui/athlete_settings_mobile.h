#pragma once

#include "features/settings/athlete_settings.h"
#include "runtime/runtime_fwd.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace tavrolo::settings {
class AthleteSettingsNotifier;
}

namespace tavrolo::settings_ui {

/// "5:15 /km" of whole seconds (whatever the unit), or the unset text.
[[nodiscard]] QString formatFtpa(std::optional<std::int64_t> seconds, const QString &whenUnset);
/// Whole seconds of "m:ss" (seconds of 60 and more taken as they are), or nothing.
[[nodiscard]] std::optional<std::int64_t> parsePaceInput(const QString &text);
/// The maximum heart rate the reset stores: 220 less the age, the age 30 when the year of birth
/// is unset.
[[nodiscard]] std::int64_t ageBasedMaxHeartRate(std::optional<std::int64_t> birthYear,
                                                int currentYear);

/// The phone athlete settings page: grouped rows over the app-wide athlete settings, each
/// opening a picker or dialog that stores its one change at once, and three rows opening the
/// zone editors in a sheet. English and Finnish.
class AthleteSettingsMobile final : public QWidget
{
    Q_OBJECT

public:
    /// The notifier and the store are the registry's.
    explicit AthleteSettingsMobile(runtime::ServiceRegistry &registry, QWidget *parent = nullptr);

    /// The zone sheet of "heart_rate", "power" or "pace"; any other kind does nothing.
    void navigateToZoneSettings(const QString &kind);

private:
    void rebuild();
    void tap(const QString &row);
    /// Stores a copy of the notifier's current settings with the change applied.
    void store(const std::function<void(settings::AthleteSettings &)> &change);

    static QCoro::Task<void> pickNumber(QPointer<AthleteSettingsMobile> page,
                                        QString row,
                                        int initial,
                                        int minimum,
                                        int maximum,
                                        QString title,
                                        QString suffix);
    static QCoro::Task<void> pickSpeedUnit(QPointer<AthleteSettingsMobile> page);
    static QCoro::Task<void> confirmReset(QPointer<AthleteSettingsMobile> page);
    static QCoro::Task<void> editText(QPointer<AthleteSettingsMobile> page, QString row);
    static QCoro::Task<void> openZoneSheet(QPointer<AthleteSettingsMobile> page, QString kind);

    runtime::ServiceRegistry &m_registry;
    std::shared_ptr<settings::AthleteSettingsNotifier> m_notifier;
    QVBoxLayout *m_column;
    QWidget *m_content = nullptr;
};

} // namespace tavrolo::settings_ui
