#pragma once

#include "common/date_time.h"
#include "data/database/database_fwd.h"
#include "features/training/model/training_session.h"
#include "runtime/runtime_fwd.h"

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>
#include <stdexcept>
#include <vector>

namespace tavrolo::training {

/// A requested sample series name that is not one of the eight known ones.
class InvalidSampleColumn final : public std::invalid_argument
{
public:
    explicit InvalidSampleColumn(const QString &name);
};

/// Where the session readers find the database, the athlete settings repository and the
/// sample store.
struct SessionReadContext
{
    database::TavroloDatabase &database;
    runtime::ServiceRegistry &registry;
};

/// One stored session with its samples, or none.
QCoro::Task<std::optional<TrainingSession>> getTrainingSessionById(SessionReadContext context,
                                                                   QString id);

/// The stored sessions among the ids (unknown ids are left out), with their samples.
QCoro::Task<std::vector<TrainingSession>> getTrainingSessionsByIds(SessionReadContext context,
                                                                   QStringList ids);

/// Every stored session without samples, newest start first.
QCoro::Task<std::vector<TrainingSession>> readSessions(SessionReadContext context);

/// Every stored session with its samples, newest start first. Throws InvalidSampleColumn
/// for an unknown series name before reading anything.
QCoro::Task<std::vector<TrainingSession>> readSessionsWithSamples(SessionReadContext context,
                                                                  QStringList sampleSeries);

/// One session read by separate selects, with its samples.
QCoro::Task<std::optional<TrainingSession>>
getTrainingSessionByIdWithSamples(SessionReadContext context, QString id, QStringList sampleSeries);

/// The sessions starting from `start` up to `end` plus 24 hours (both included), of one
/// integration when given, with their samples.
QCoro::Task<std::vector<TrainingSession>>
getTrainingSessionsForRange(SessionReadContext context,
                            common::DateTime start,
                            common::DateTime end,
                            std::optional<QString> integration = std::nullopt);

struct TrainingSessionSummary
{
    QString type;
    std::optional<common::DateTime> startTime;

    bool operator==(const TrainingSessionSummary &) const = default;
};

/// Type and start of a stored session; the database is the registered one.
QCoro::Task<std::optional<TrainingSessionSummary>>
fetchTrainingSessionSummary(runtime::ServiceRegistry &registry, QString id);

} // namespace tavrolo::training
