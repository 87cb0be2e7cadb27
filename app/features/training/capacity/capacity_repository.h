#pragma once

#include "common/date_time.h"
#include "data/database/database_fwd.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::training {

class UuidGenerator;

/// The capacity_estimates log and the VO2max values of recent sessions. Storage errors pass
/// on to the caller.
class CapacityRepository final
{
public:
    CapacityRepository(database::TavroloDatabase &database, std::shared_ptr<UuidGenerator> uuid);

    QCoro::Task<void> insertEstimate(QString metricType,
                                     common::DateTime recordedAt,
                                     std::optional<QString> sessionId,
                                     QString source,
                                     double value);
    /// The VO2max of the 10 latest sessions that carry one, oldest first.
    QCoro::Task<std::vector<double>> getRecentSessionVo2MaxValues();

    /// insertEstimate as a statement of a writer transaction, under the row id given.
    static void insertEstimate(database::Session &session,
                               QString id,
                               QString metricType,
                               common::DateTime recordedAt,
                               std::optional<QString> sessionId,
                               QString source,
                               double value);
    /// getRecentSessionVo2MaxValues inside a transaction or read.
    [[nodiscard]] static std::vector<double> recentSessionVo2MaxValues(database::Session &session);

private:
    database::TavroloDatabase &m_database;
    std::shared_ptr<UuidGenerator> m_uuid;
};

} // namespace tavrolo::training
