#pragma once

#include "features/settings/athlete_settings.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace tavrolo::settings {

/// Where the zones a save puts in force are kept with their date, so that their history can be
/// looked at later. Registered by the module that keeps zone revisions; without one, saves keep
/// no history.
class AthleteZoneHistory
{
public:
    virtual ~AthleteZoneHistory() = default;

    /// Records the zones of `saved` that differ from those of `before`, from now on. Fails with
    /// the store's error; the settings are stored already then.
    virtual QCoro::Task<void> recordSavedZones(AthleteSettings before, AthleteSettings saved) = 0;
};

/// A stored save handed to the history, if one is given: the settings stay stored whatever
/// becomes of it, so a failure is logged and its message returned (empty when none).
QCoro::Task<QString> recordSavedZonesIn(std::shared_ptr<AthleteZoneHistory> history,
                                        AthleteSettings before,
                                        AthleteSettings saved);

} // namespace tavrolo::settings
