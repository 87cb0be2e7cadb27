#pragma once

#include "features/planning/planned_training_session.h"
#include "features/settings/athlete_load_metric_choices.h"
#include "runtime/runtime_fwd.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace tavrolo::kit {
class TavroloButton;
class TavroloOutlinedButton;
class TavroloSpinner;
class TavroloSwitch;
} // namespace tavrolo::kit

namespace tavrolo::settings {
class AthleteSettingsNotifier;
}

namespace tavrolo::planning {

struct PlanningSettingsDialogServices
{
    /// Stores the planning switches; may throw.
    std::function<QCoro::Task<void>(PlanningSettings)> save;
    /// Reads the stored switches (the defaults without a stored row); may throw.
    std::function<QCoro::Task<PlanningSettings>()> load{};
    /// The application folder the FIT files go below; may throw, empty when unknown.
    std::function<QString()> applicationFolder;
    std::shared_ptr<settings::AthleteLoadMetricChoices> loadMetricChoices;
    std::shared_ptr<settings::AthleteSettingsNotifier> athleteSettings;

    /// The settings repository over the registered database (with the legacy file of
    /// `settingsFolderPath`), the folder of the registered settings document and the registered
    /// choices and athlete settings.
    [[nodiscard]] static PlanningSettingsDialogServices
    fromRegistry(runtime::ServiceRegistry &registry, const QString &settingsFolderPath);
};

/// The planning switches: the FIT export for manual upload (with its folder) and the Intervals
/// planned-session sync. The Garmin API and Apple Watch switches are carried unchanged. With
/// `asDialog` it carries Cancel and Save; as a page sheet's body the sheet's check-mark runs
/// saveSettings().
class PlanningSettingsDialog final : public QWidget
{
    Q_OBJECT

public:
    PlanningSettingsDialog(PlanningSettings settings,
                           PlanningSettingsDialogServices services,
                           bool asDialog,
                           QWidget *parent = nullptr);

    [[nodiscard]] bool loadFailed() const { return m_loadFailed; }

    [[nodiscard]] bool canSave() const;

    [[nodiscard]] const QString &exportPath() const { return m_exportPath; }

    void setGarminExportEnabled(bool enabled);
    void setIntervalsPlannedSessionSyncEnabled(bool enabled);

    /// Stores the four switches, the athlete's load metrics, and closes with the settings; a
    /// failure keeps the dialog open with an error snackbar.
    QCoro::Task<void> saveSettings();

private:
    void loadSettings(const PlanningSettings &given);
    void refresh();

    PlanningSettingsDialogServices m_services;
    PlanningSettings m_settings;
    bool m_garminExportEnabled = false;
    bool m_garminApiExportEnabled = false;
    bool m_intervalsPlannedSessionSyncEnabled = false;
    bool m_appleWatchAutoExportEnabled = false;
    bool m_saving = false;
    bool m_loadFailed = false;
    QString m_exportPath;
    kit::TavroloSwitch *m_garminSwitch = nullptr;
    kit::TavroloSwitch *m_intervalsSwitch = nullptr;
    QWidget *m_exportDetails = nullptr;
    kit::TavroloOutlinedButton *m_cancel = nullptr;
    kit::TavroloButton *m_save = nullptr;
    kit::TavroloSpinner *m_spinner = nullptr;
};

/// The saved settings, or none when the dialog closed without saving.
QCoro::Task<std::optional<PlanningSettings>> showPlanningSettingsDialog(
    QWidget *context, PlanningSettings settings, PlanningSettingsDialogServices services);

} // namespace tavrolo::planning
