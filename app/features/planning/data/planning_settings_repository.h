#pragma once

#include "data/database/database_fwd.h"
#include "features/planning/planned_training_session.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace tavrolo::planning {

/// The planning switches as the one "default" row of "planning_settings". Every load and save
/// first imports, until its marker exists, the legacy file "settings/planning_settings.json"
/// of the settings folder; an absent or blank file writes no marker. A file that cannot be
/// imported is kept without a marker and logged once per run; the settings then come from
/// the stored row or the defaults.
class PlanningSettingsRepository final
{
public:
    /// `settingsFolderPath` empty: there is no legacy file to import.
    explicit PlanningSettingsRepository(std::shared_ptr<database::TavroloDatabase> database,
                                        QString settingsFolderPath = {});
    ~PlanningSettingsRepository();

    /// The stored settings, or the defaults (all off, no times) when none were saved.
    QCoro::Task<PlanningSettings> loadPlanningSettings();
    /// Stores the settings as the row "default": createdAt the settings' own, else the stored
    /// one, else now; updatedAt now.
    QCoro::Task<void> savePlanningSettings(PlanningSettings settings);

    [[nodiscard]] QString legacyFilePath() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

/// One call on a new repository.
QCoro::Task<PlanningSettings>
loadPlanningSettings(std::shared_ptr<database::TavroloDatabase> database,
                     QString settingsFolderPath);
QCoro::Task<void> savePlanningSettings(std::shared_ptr<database::TavroloDatabase> database,
                                       QString settingsFolderPath,
                                       PlanningSettings settings);

} // namespace tavrolo::planning
