#pragma once

#include "screens/planning/ui/planning_settings_dialog.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

class QStackedLayout;

namespace tavrolo::kit {
class TavroloSwitch;
}

namespace tavrolo::planning {

class PlanningState;

/// The narrow planning page's settings: the stored switches read afresh, the FIT export's folder
/// while that export is on, and the Intervals sync switch. The sheet's confirm runs
/// saveSettings(); the other switches are saved back as they were stored.
class PlanningSettingsSheet final : public QWidget
{
    Q_OBJECT

public:
    /// `afterSave` runs once the settings were stored.
    PlanningSettingsSheet(PlanningSettingsDialogServices services,
                          std::function<void()> afterSave,
                          QWidget *parent = nullptr);

    [[nodiscard]] bool isLoading() const { return m_loading; }

    [[nodiscard]] bool loadFailed() const { return m_loadFailed; }

    /// After a failed load nothing is saved: the defaults would overwrite what is stored.
    [[nodiscard]] bool canSave() const { return !m_loading && !m_loadFailed; }

    [[nodiscard]] const PlanningSettings &workingSettings() const { return m_working; }

    void setIntervalsPlannedSessionSyncEnabled(bool enabled);

    /// Stores the switches, reports it, closes the sheet with them and runs the after-save
    /// action; a failure keeps the sheet open with an error snackbar.
    QCoro::Task<void> saveSettings();

signals:
    void loaded();

private:
    QCoro::Task<void> loadSettings();
    void showLoaded();

    PlanningSettingsDialogServices m_services;
    std::function<void()> m_afterSave;
    PlanningSettings m_stored;
    PlanningSettings m_working;
    QString m_exportPath;
    bool m_loading = true;
    bool m_loadFailed = false;
    QStackedLayout *m_stack = nullptr;
    QWidget *m_exportDetails = nullptr;
    QWidget *m_syncDetails = nullptr;
    kit::TavroloSwitch *m_intervalsSwitch = nullptr;
};

/// Opens the sheet "Planning settings" with its confirm in the header at every width; a save
/// reloads the planning state's settings.
QCoro::Task<void> showPlanningSettingsSheet(QWidget *context,
                                            PlanningSettingsDialogServices services,
                                            QPointer<PlanningState> planning);

} // namespace tavrolo::planning
