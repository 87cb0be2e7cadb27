#pragma once

#include "common/date_time.h"
#include "common/result.h"
#include "data/database/database_fwd.h"
#include "runtime/runtime_fwd.h"

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::metric_query {
class Row;
}

namespace tavrolo::race {
class RaceResultsRepository;
}

namespace tavrolo::planning {

class AbstractPlannedTrainingSessionRepository;
class PlanningState;
class SessionLinkingService;

enum class CalendarViewMode { year, month, week };

struct CalendarPlannedSessionItem
{
    QString id;
    QString templateId;
    common::DateTime scheduledDate;
    bool isLinked = false;

    bool operator==(const CalendarPlannedSessionItem &) const = default;
};

struct CalendarTrainingSessionItem
{
    QString id;
    common::DateTime startTime;
    common::DateTime endTime;
    QString type = QStringLiteral("Unknown");
    std::chrono::seconds duration{0};
    std::optional<int> hrAverage;
    std::optional<double> distance;
    bool isRace = false;

    /// Each field from the first key ending in "." and its variable whose value has the right
    /// kind; fails without a start or end time.
    [[nodiscard]] static common::Result<CalendarTrainingSessionItem, QString>
    fromMap(const metric_query::Row &row);
};

/// Lists by local midnight of their day.
using CalendarPlannedByDay = std::map<common::DateTime, std::vector<CalendarPlannedSessionItem>>;
using CalendarTrainingByDay = std::map<common::DateTime, std::vector<CalendarTrainingSessionItem>>;

struct CalendarDateRange
{
    common::DateTime start;
    common::DateTime end;

    bool operator==(const CalendarDateRange &) const = default;
};

struct CalendarStateServices
{
    std::shared_ptr<database::TavroloDatabase> database;
    std::shared_ptr<AbstractPlannedTrainingSessionRepository> plannedSessionRepository;
    std::shared_ptr<SessionLinkingService> linkingService;
    /// The race results whose linked sessions are marked; none marks nothing.
    std::shared_ptr<race::RaceResultsRepository> raceResults;
    /// Outlives the state: the session range reader looks its settings up there.
    runtime::ServiceRegistry *registry = nullptr;

    [[nodiscard]] static CalendarStateServices fromRegistry(runtime::ServiceRegistry &registry);
};

/// The planning calendar's state: view mode, current date, the planned and completed sessions
/// of each mode's visible range by day, the selection of planned sessions and the bulk actions
/// on it. Dates step by calendar days in the local zone, so the wall-clock time of a moved
/// session survives a change of daylight-saving time.
class CalendarState final : public QObject
{
    Q_OBJECT

public:
    /// Loads the current view once the event loop runs, and again after every burst of
    /// changes of the attached planning state (one reload per burst).
    CalendarState(CalendarStateServices services,
                  PlanningState *planningState,
                  QObject *parent = nullptr);
    ~CalendarState() override;

    [[nodiscard]] CalendarViewMode viewMode() const;
    [[nodiscard]] const common::DateTime &currentDate() const;
    [[nodiscard]] QString displayTitle() const;
    /// Monday 00:00 of the current date's week.
    [[nodiscard]] common::DateTime currentWeek() const;
    /// The 1st of the current date's month, 00:00.
    [[nodiscard]] common::DateTime currentMonth() const;
    [[nodiscard]] CalendarDateRange getVisibleDateRange() const;

    void navigateNext();
    void navigatePrevious();
    void goToToday();
    /// Keeps the date and notifies when it differs; loads nothing.
    void setCurrentDate(const common::DateTime &date);
    void setViewMode(CalendarViewMode mode);
    [[nodiscard]] bool needsDataLoad() const;
    QCoro::Task<void> reloadCurrentView();

    [[nodiscard]] bool isLoading(CalendarViewMode mode) const;
    [[nodiscard]] std::optional<CalendarDateRange> loadedRange(CalendarViewMode mode) const;
    void setLoadingState(CalendarViewMode mode, bool loading);
    void setWeekViewSessions(CalendarPlannedByDay planned,
                             CalendarTrainingByDay training,
                             common::DateTime start,
                             common::DateTime end);
    void setMonthViewSessions(CalendarPlannedByDay planned,
                              CalendarTrainingByDay training,
                              common::DateTime start,
                              common::DateTime end);
    void setYearViewSessions(CalendarPlannedByDay planned,
                             CalendarTrainingByDay training,
                             common::DateTime start,
                             common::DateTime end);

    /// The lists of the current mode for that date's day; empty when none.
    [[nodiscard]] std::vector<CalendarPlannedSessionItem>
    getPlannedSessionsForDate(const common::DateTime &date) const;
    [[nodiscard]] std::vector<CalendarTrainingSessionItem>
    getTrainingSessionsForDate(const common::DateTime &date) const;

    /// `additive` (a modifier held) adds or removes the id; otherwise the selection becomes
    /// just this id, or empty when it was just this id.
    void togglePlannedSessionSelection(const QString &id, bool additive);
    void clearPlannedSessionSelection();
    void selectPlannedSessions(const std::vector<QString> &ids);
    [[nodiscard]] bool isPlannedSessionSelected(const QString &id) const;
    [[nodiscard]] const std::vector<QString> &selectedPlannedSessionIds() const;
    [[nodiscard]] int selectedPlannedSessionCount() const;
    [[nodiscard]] bool hasSelectedPlannedSessions() const;

    /// Each answers how many sessions it deleted, created or moved.
    QCoro::Task<int> deleteSelectedSessions(PlanningState &planningState);
    QCoro::Task<int> duplicateSelectedSessionsToNextWeek(PlanningState &planningState);
    QCoro::Task<int> bulkMoveSelectedSessionsByDays(int days, PlanningState &planningState);

    /// Drops one planned session from the loaded lists and the selection; stores nothing.
    void removePlannedSession(const QString &id);
    /// Listens to this planning state instead of the one before.
    void updatePlanningState(PlanningState *planningState);
    void notifyListeners();
    /// Loads and notifies nothing afterwards.
    void dispose();
    [[nodiscard]] bool isDisposed() const;

    struct State;

signals:
    void changed();

private:
    std::shared_ptr<State> m_state;
};

} // namespace tavrolo::planning
