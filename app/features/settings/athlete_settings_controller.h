#pragma once

#include "features/settings/athlete_load_metric_choices.h"
#include "features/settings/athlete_settings.h"
#include "features/settings/zone_table.h"
#include "runtime/rx.h"
#include "runtime/service_registry.h"

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::settings {

class AbstractAthleteSettingsRepository;

/// The single-value fields of the desktop athlete form.
enum class AthleteTextField { maxHeartRate, ftp, weight, ftpa, lthr, vo2max, birthYear };

/// "m:ss" of whole seconds (245 gives "4:05"); the FTPa as the form shows it.
[[nodiscard]] QString ftpaText(std::int64_t seconds);
/// Whole seconds of "m:ss", or nothing; seconds of 60 and more are taken as they are.
[[nodiscard]] std::optional<std::int64_t> parseFtpaText(const QString &text);

/// The editable state of the desktop athlete settings form, read and written directly through
/// the athlete-settings store: threshold texts, the three zone tables, the speed unit and the
/// load metric names passed through. Views rebuild on updated(). It is also the registered
/// load metric choices of the planning settings.
class AthleteSettingsController final : public QObject,
                                        public runtime::Lifecycle,
                                        public AthleteLoadMetricChoices
{
    Q_OBJECT

public:
    /// The store is the registry's; snackbars go through its navigation context.
    explicit AthleteSettingsController(runtime::ServiceRegistry &registry);

    /// Empty until the first load finishes.
    runtime::Rx<std::optional<AthleteSettings>> settings{};
    runtime::Rx<SpeedUnit> speedUnit{SpeedUnit::meters};
    runtime::Rx<std::optional<QString>> acuteLoadMetricName{};
    runtime::Rx<std::optional<QString>> chronicLoadMetricName{};

    /// Starts a load without waiting for it.
    void onInit() override;
    void onClose() override;

    /// Loads the stored settings (the defaults when none) and refills the form; of overlapping
    /// loads only the newest refills it. A failure keeps the fields and makes Save and the
    /// speed unit switch refuse until a load succeeds.
    QCoro::Task<void> loadSettings();

    [[nodiscard]] const QString &text(AthleteTextField field) const;
    /// The maximum heart rate, year of birth, FTP and weight signal an update, so the
    /// "Calculate Zones" buttons follow the typing; the others do not.
    void setText(AthleteTextField field, const QString &text);

    [[nodiscard]] const ZoneTable &zones(ZoneKind kind) const;
    /// Edits of a row's texts; they do not signal.
    ZoneTable &editableZones(ZoneKind kind);

    void addNewZone() { addRow(ZoneKind::heartRate); }

    void addNewPaceZone() { addRow(ZoneKind::pace); }

    void addNewPowerZone() { addRow(ZoneKind::power); }

    void removeZone(std::size_t index) { removeRow(ZoneKind::heartRate, index); }

    void removePaceZone(std::size_t index) { removeRow(ZoneKind::pace, index); }

    void removePowerZone(std::size_t index) { removeRow(ZoneKind::power, index); }

    [[nodiscard]] bool canCalculateZones() const;
    [[nodiscard]] bool canCalculatePowerZones() const;
    void calculateAutomaticZones();
    void calculateAutomaticPowerZones();

    /// Switches the unit and stores it at once (with the loaded settings only); a failed write
    /// puts the previous unit back and says so.
    QCoro::Task<void> setSpeedUnit(SpeedUnit unit);
    /// Builds the settings from the form and stores them; a save that changes zones records
    /// them in the registered zone history.
    QCoro::Task<void> saveSettings();

    [[nodiscard]] bool loadFailed() const { return m_loadError.has_value(); }

    /// Whether a field or a zone row holds something other than the last load or save put
    /// there: what leaving the form would drop.
    [[nodiscard]] bool hasUnsavedEdits() const;
    /// Puts the loaded settings back into every field and zone row.
    void discardEdits();

    // The planning settings' load metric choices.
    void setChoices(std::optional<QString> acute, std::optional<QString> chronic) override;
    [[nodiscard]] std::optional<QString> acuteLoadMetric() const override;
    [[nodiscard]] std::optional<QString> chronicLoadMetric() const override;

signals:
    /// The registry's update signal: rebuild the zone lists and the calculate buttons.
    void updated();
    /// A completed load replaced every field: views put the texts back into their fields.
    void formFilled();

private:
    /// What the user edits: the seven texts and the three tables' rows.
    struct FormTexts
    {
        std::vector<QString> texts;
        std::vector<ZoneRow> heartRate, pace, power;

        bool operator==(const FormTexts &) const = default;
    };

    [[nodiscard]] FormTexts formTexts() const;
    void fillForm(const AthleteSettings &loaded);
    [[nodiscard]] AthleteSettings settingsFromForm() const;
    void addRow(ZoneKind kind);
    void removeRow(ZoneKind kind, std::size_t index);
    void showError(const QString &message);
    void showSuccess(const QString &message);

    runtime::ServiceRegistry &m_registry;
    std::shared_ptr<AbstractAthleteSettingsRepository> m_repository;
    QString m_texts[7];
    ZoneTable m_heartRateZones{ZoneKind::heartRate};
    ZoneTable m_paceZones{ZoneKind::pace};
    ZoneTable m_powerZones{ZoneKind::power};
    /// The error of the last completed load when it failed.
    std::optional<QString> m_loadError;
    /// The form as the last load or save left it; none before the first load.
    std::optional<FormTexts> m_savedForm;
    std::uint64_t m_loadGeneration = 0;
};

} // namespace tavrolo::settings
