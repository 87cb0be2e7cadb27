#pragma once

#include "data/database/polar_sleeps_table.h"
#include "features/sleep/sleep.h"
#include "features/sleep/sleep_services.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <stdexcept>

namespace tavrolo::sleep {

/// A night of an integration that has no table to store it in.
class UnknownSleepIntegrationError final : public std::invalid_argument
{
public:
    explicit UnknownSleepIntegrationError(const QString &integration)
        : std::invalid_argument(
            QString(QStringLiteral("Unknown sleep integration: ") + integration).toStdString())
    {}
};

/// The one insert of a polar_sleeps row: replacing a stored row of the same date, or else
/// leaving a stored one as it is. True when the row was written.
QCoro::Task<bool> savePolarEntity(std::shared_ptr<database::TavroloDatabase> database,
                                  database::PolarSleep row,
                                  bool replace);

/// Stores a night built outside the tables in its provider's table: a Polar night's row (then
/// its series in the sample store, whose failure is only logged; none when a kept row made the
/// insert do nothing), an Intervals night's row from its wellness record (updated when stored).
/// Drops the cached sleep averages. Throws UnknownSleepIntegrationError for another
/// integration and SleepFormatError for values of the wrong kind, before anything is written;
/// a failed row write reaches the caller.
QCoro::Task<void> saveSleep(SleepServices services, Sleep sleep, bool replace);

} // namespace tavrolo::sleep
