#pragma once

#include "common/date_time.h"
#include "data/database/database_fwd.h"
#include "data/database/power_best_effort_storage.h"
#include "features/training/power_curve/power_curve_point.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::samplestore {
class AbstractDuckDbService;
}

namespace tavrolo::training {

class TrainingSession;

/// One curve with its critical-power model and eFTP.
struct PowerCurveSummary
{
    /// Ascending by duration.
    std::vector<PowerCurvePoint> points;
    std::optional<PowerCurveCpModel> model;
    std::optional<double> eftp;

    bool operator==(const PowerCurveSummary &) const = default;
};

struct PowerCurveComparisonResult
{
    PowerCurveSummary allTime;
    PowerCurveSummary last90Days;
    PowerCurveSummary previousYear;
};

struct PowerRankingEntry
{
    /// 1 for the best.
    std::int64_t rank = 0;
    double watts = 0.0;
    QString sessionId;
    common::DateTime sessionStartAt;

    bool operator==(const PowerRankingEntry &) const = default;
};

struct PowerCurveBackfillResult
{
    /// Sessions for which the backfill stored at least one best effort.
    std::int64_t updatedSessions = 0;
};

/// Optional bounds on session_start_at: from inclusive, to exclusive.
struct PowerCurvePeriod
{
    std::optional<common::DateTime> fromInclusive;
    std::optional<common::DateTime> toExclusive;
};

/// The best efforts of every session in power_best_efforts and the curves, rankings and
/// sports read from them. Every sport text goes through the sport keys first. Storage errors
/// pass on; a failed replacement leaves the previous rows of the session.
class PowerCurveRepository final
{
public:
    using IdGenerator = std::function<QString()>;
    using NowProvider = std::function<common::DateTime()>;

    explicit PowerCurveRepository(database::TavroloDatabase &database,
                                  IdGenerator newId = {},
                                  NowProvider now = {});

    /// Replaces the session's rows with the curve of each sport it contains.
    QCoro::Task<void> upsertSessionBestEfforts(TrainingSession session);
    /// upsertSessionBestEfforts as a transaction body, the curves computed now.
    [[nodiscard]] database::ReplacePowerBestEfforts
    sessionBestEffortsBody(const TrainingSession &session);
    QCoro::Task<PowerCurveSummary> getSessionCurve(QString sessionId, QString sportType);
    /// The best row per duration among the sport's rows in the period.
    QCoro::Task<PowerCurveSummary> getCurve(QString sportType, PowerCurvePeriod period = {});
    /// Up to 25 rows: highest power first, then the later session, then the session id.
    QCoro::Task<std::vector<PowerRankingEntry>>
    getRankings(std::int64_t durationSeconds, QString sportType, PowerCurvePeriod period = {});
    QCoro::Task<PowerCurveComparisonResult> getComparisonCurves(QString sportType);
    /// Sorted sport keys that have rows.
    QCoro::Task<std::vector<QString>> getSportsWithData();
    /// The key with the most rows; on a tie the one read first.
    QCoro::Task<std::optional<QString>> getPrimarySportWithData();
    /// Curves of stored sessions that have no rows yet, from the sample store's power.
    QCoro::Task<PowerCurveBackfillResult>
    backfillBestEffortsFromDuckDb(std::shared_ptr<samplestore::AbstractDuckDbService> store);

private:
    QCoro::Task<void> replaceSessionBestEfforts(std::vector<PowerCurvePoint> points,
                                                QString sessionId);
    [[nodiscard]] database::ReplacePowerBestEfforts
    replacementBody(const std::vector<PowerCurvePoint> &points, const QString &sessionId);

    database::TavroloDatabase &m_database;
    IdGenerator m_newId;
    NowProvider m_now;
};

} // namespace tavrolo::training
