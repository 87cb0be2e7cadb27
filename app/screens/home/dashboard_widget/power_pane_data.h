#pragma once

#include "common/date_time.h"
#include "data/database/database_fwd.h"
#include "features/training/power_curve/power_curve_repository.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::samplestore {
class AbstractDuckDbService;
}

namespace tavrolo::settings {
class AbstractAthleteSettingsRepository;
}

namespace tavrolo::home {

/// The periods the rankings view ranks in.
enum class PowerRankingRange { AllTime, Last90Days, PreviousSeason };

inline constexpr std::array<PowerRankingRange, 3> powerRankingRanges{
    PowerRankingRange::AllTime, PowerRankingRange::Last90Days, PowerRankingRange::PreviousSeason};

/// "All time", "Last 90 days", "Previous season", in the active language.
[[nodiscard]] QString powerRankingRangeLabel(PowerRankingRange range);

/// The period's bounds at `now`, reckoned in UTC; the previous season is last calendar year.
[[nodiscard]] training::PowerCurvePeriod powerRankingPeriod(PowerRankingRange range,
                                                            const common::DateTime &now);

/// The weight when none is stored.
inline constexpr double defaultAthleteWeightKg = 70.0;

/// The sport the pane shows: the configured one when it has data, else (without any data) the
/// configured one or "cycling", else the primary sport when listed, else the first listed.
[[nodiscard]] QString resolvePowerPaneSport(const QString &configured,
                                            const std::vector<QString> &sportsWithData,
                                            const std::optional<QString> &primarySport);

/// "350 W", or "5.00 W/kg" when per kilogram with a weight above 0.
[[nodiscard]] QString formatRankingValue(double watts, double weightKg, bool perKg);

/// A session's start for a rankings row of the width: with the year from 240 px on.
[[nodiscard]] QString formatRankingDate(const common::DateTime &start, int listWidth);

/// One load of the pane.
struct PowerCurveDashboardData
{
    double weightKg = defaultAthleteWeightKg;
    training::PowerCurveComparisonResult comparison;
    /// Empty unless the rankings view is on.
    std::vector<training::PowerRankingEntry> rankings;

    /// Whether a curve has a point or a ranking an entry.
    [[nodiscard]] bool hasAnyData() const;
};

/// What one load asks for.
struct PowerPaneRequest
{
    QString sport;
    bool showRankings = false;
    std::int64_t rankingDurationSeconds = 300;
    PowerRankingRange rankingRange = PowerRankingRange::AllTime;
};

/// The stores one pane reads; it tries the backfill of best efforts at most once.
class PowerPaneSource final
{
public:
    using NowProvider = std::function<common::DateTime()>;

    PowerPaneSource(std::shared_ptr<database::TavroloDatabase> database,
                    std::shared_ptr<samplestore::AbstractDuckDbService> sampleStore,
                    std::shared_ptr<settings::AbstractAthleteSettingsRepository> athleteSettings,
                    NowProvider now = {});

    /// Throws "Database not available" without a relational database, or what a read throws;
    /// a failing backfill is logged and counts as none.
    static QCoro::Task<PowerCurveDashboardData> load(std::shared_ptr<PowerPaneSource> source,
                                                     PowerPaneRequest request);

    [[nodiscard]] bool backfillAttempted() const { return m_backfillAttempted; }

private:
    QCoro::Task<bool> tryBackfill();

    std::shared_ptr<database::TavroloDatabase> m_database;
    std::shared_ptr<samplestore::AbstractDuckDbService> m_sampleStore;
    std::shared_ptr<settings::AbstractAthleteSettingsRepository> m_athleteSettings;
    NowProvider m_now;
    std::unique_ptr<training::PowerCurveRepository> m_repository;
    bool m_backfillAttempted = false;
};

} // namespace tavrolo::home
