/*
 * Keeps the calendar's planned and completed sessions in three separate stores, one per view mode,
 * next to the current date and the selection. Navigation, mode switches, bulk edits and planning
 * changes end either in a plain notification or in loadCurrentView, which reads both kinds of
 * session for the visible range, groups them by local day and hands them to storeResult. The data
 * sits in a shared State held by running coroutines, so it can outlive the QObject in front of it.
 * Each load takes a generation number, and a result whose number has been overtaken is dropped.
 */
#include "features/planning/state/calendar_state.h"

#include "common/date_format.h"
#include "core/metric_query/metric_value.h"
#include "data/database/tavrolo_database.h"
#include "features/planning/data/session_links/session_linking_service.h"
#include "features/planning/planning_repositories.h"
#include "features/planning/state/planning_state.h"
#include "features/training/capacity/uuid_generator.h"
#include "features/training/metric_source/get_sessions_for_range_map.h"
#include "features/training/race/race_results_repository.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <array>

namespace tavrolo::planning {

namespace {

// One view mode's store. Switching modes leaves the other stores in place, so a mode with a stored
// range can be shown again without a query.
struct ModeData
{
    CalendarPlannedByDay planned;
    CalendarTrainingByDay training;
    // Empty until a first result is stored, and emptied again when a planning change makes a
    // hidden mode's lists outdated; needsDataLoad reads it that way.
    std::optional<CalendarDateRange> range;
    bool loading = false;
    // Only the newest load of a mode stores its result.
    int generation = 0;
};

// The calendar's titles are English whatever the interface language.
QString monthName(const common::DateTime &date)
{
    static const common::DateFormat fullMonth(u"MMMM", l10n::Language::English);
    return fullMonth.format(date);
}

// The enum value is the position in State::modes, which has exactly three places, so a further
// mode needs a larger array as well.
std::size_t indexOf(CalendarViewMode mode)
{
    return static_cast<std::size_t>(mode);
}

// Weekdays count from 1 for Monday: a Wednesday is 3 and steps back 2 days. The conversion to
// local time comes first, because the same instant can fall on different days in different zones.
common::DateTime mondayOf(const common::DateTime &date)
{
    const common::DateTime day = date.toLocal().startOfDay();
    return day.addCalendarDays(-(day.weekday() - 1)).startOfDay();
}

common::DateTime firstOfMonth(const common::DateTime &date)
{
    const common::DateTime local = date.toLocal();
    return common::DateTime::local(local.year(), local.month(), 1);
}

// The half of a load that decides what to query, and also the test for whether a date change needs
// one: two dates with equal ranges share the same stored lists.
CalendarDateRange rangeOf(CalendarViewMode mode, const common::DateTime &date)
{
    switch (mode) {
    case CalendarViewMode::week: {
        const common::DateTime start = mondayOf(date);
        return {start, start.addCalendarDays(7)};
    }
    case CalendarViewMode::month: {
        const common::DateTime first = firstOfMonth(date);
        // The grid starts on the Monday on or before the 1st. For August 2026 the 1st is a
        // Saturday, weekday 6, so the start goes back 5 days to 27 July.
        const common::DateTime start = first.addCalendarDays(-((first.weekday() - 1) % 7));
        // Six full weeks hold every month: at most 6 leading days plus 31 make 37. August 2026
        // needs 5 + 31 = 36 cells, one more than five weeks offer; its range ends at 7 September.
        return {start, start.addCalendarDays(42)};
    }
    case CalendarViewMode::year:
        break;
    }
    const int year = date.toLocal().year();
    return {common::DateTime::local(year, 1, 1), common::DateTime::local(year, 12, 31)};
}

// Matches "….name" and bare "name"; the first key of the right kind wins.
template<typename Accept>
const metric_query::Value *
findValue(const metric_query::Row &row, const QString &name, Accept accept)
{
    // The dot belongs to the suffix, so that "type" matches "a.type" but not "subtype".
    const QString suffix = u'.' + name;
    for (const auto &entry : row) {
        // A matching key whose value has the wrong kind does not end the search; a later key may
        // still fit. The returned pointer refers into the row and must not outlive it.
        if ((entry.key.endsWith(suffix) || entry.key == name) && accept(entry.value))
            return &entry.value;
    }
    return nullptr;
}

// Accepts a real date value or text that parses as one. Text that does not parse gives an empty
// result, just like a value of another kind.
std::optional<common::DateTime> dateValue(const metric_query::Value &value)
{
    if (value.isDateTime())
        return value.toDateTime();
    if (value.isText())
        return common::DateTime::tryParse(value.toText());
    return std::nullopt;
}

} // namespace

common::Result<CalendarTrainingSessionItem, QString>
CalendarTrainingSessionItem::fromMap(const metric_query::Row &row)
{
    const auto isText = [](const metric_query::Value &value) { return value.isText(); };
    // Parses the value instead of only checking its kind, so an unreadable text is passed over and
    // the dereferences of dateValue further down always find a date.
    const auto isDate = [](const metric_query::Value &value) {
        return dateValue(value).has_value();
    };
    const auto isInt = [](const metric_query::Value &value) { return value.isInt(); };
    const auto isNumber = [](const metric_query::Value &value) { return value.isNumber(); };

    CalendarTrainingSessionItem item;
    if (const auto *id = findValue(row, QStringLiteral("id"), isText))
        item.id = id->toText();
    const auto *start = findValue(row, QStringLiteral("start_time"), isDate);
    const auto *end = findValue(row, QStringLiteral("end_time"), isDate);
    // Only the two times are mandatory. Any other variable that is absent or of the wrong kind
    // leaves the member's default, such as "Unknown" for the type or an empty heart rate.
    if (!start)
        return common::Failure<QString>{QStringLiteral("missing start_time")};
    if (!end)
        return common::Failure<QString>{QStringLiteral("missing end_time")};
    item.startTime = *dateValue(*start);
    item.endTime = *dateValue(*end);
    if (const auto *type = findValue(row, QStringLiteral("type"), isText))
        item.type = type->toText();
    if (const auto *duration = findValue(row, QStringLiteral("duration"), isInt))
        item.duration = std::chrono::seconds(duration->toInt());
    if (const auto *hr = findValue(row, QStringLiteral("hr_average"), isInt))
        item.hrAverage = int(hr->toInt());
    if (const auto *distance = findValue(row, QStringLiteral("distance"), isNumber))
        item.distance = distance->toDouble();
    return item;
}

// The database and the planned session repository are dereferenced unchecked by a load, so they
// must be present. The linking service and the race results are tested before use and may be null.
CalendarStateServices CalendarStateServices::fromRegistry(runtime::ServiceRegistry &registry)
{
    CalendarStateServices services;
    services.database = registry.find<database::TavroloDatabase>();
    services.plannedSessionRepository = registry.find<AbstractPlannedTrainingSessionRepository>();
    services.linkingService = registry.find<SessionLinkingService>();
    services.raceResults = registry.tryFind<race::RaceResultsRepository>();
    services.registry = &registry;
    return services;
}

// Held by shared_ptr from the CalendarState and from each running coroutine, while timers and
// planning signals hold it weakly. Code that resumes after a wait must therefore expect the owner
// to be gone or disposed.
struct CalendarState::State
{
    CalendarStateServices services;
    QPointer<CalendarState> owner;
    bool disposed = false;
    CalendarViewMode viewMode = CalendarViewMode::month;
    common::DateTime currentDate = common::DateTime::now();
    std::array<ModeData, 3> modes;
    std::vector<QString> selection;
    QPointer<PlanningState> planningState;
    QMetaObject::Connection planningConnection;
    std::unique_ptr<race::RaceResultsWatch> raceWatch;
    bool reloadScheduled = false;

    // Every change signal passes through here. The two checks keep a coroutine that finishes late
    // from emitting on a disposed or destroyed owner.
    void notify() const
    {
        if (!disposed && owner)
            emit owner->changed();
    }

    [[nodiscard]] ModeData &mode(CalendarViewMode which) { return modes[indexOf(which)]; }

    // Ids of the sessions linked to a race result. The set is empty without a watch or while the
    // watch has no results yet, so nothing is marked then.
    [[nodiscard]] QSet<QString> raceMarks() const
    {
        QSet<QString> marks;
        if (raceWatch && raceWatch->results()) {
            for (const auto &result : *raceWatch->results()) {
                if (result.linkedSessionId && !result.linkedSessionId->isEmpty())
                    marks.insert(*result.linkedSessionId);
            }
        }
        return marks;
    }

    // Updates the marks in the stored lists of all modes without a query. It assigns true as well
    // as false, so a session whose race link was removed loses its mark.
    void remarkRaces()
    {
        const QSet<QString> marks = raceMarks();
        for (auto &data : modes) {
            for (auto &[day, items] : data.training) {
                for (auto &item : items)
                    item.isRace = marks.contains(item.id);
            }
        }
        notify();
    }

    bool isSelected(const QString &id) const
    {
        return std::find(selection.begin(), selection.end(), id) != selection.end();
    }
};

namespace {

using CalendarStatePtr = std::shared_ptr<CalendarState::State>;

logging::Logger &calendarLog()
{
    return logging::getLogger();
}

// Lists, range and loading flag are all replaced before the notification, so a listener that reads
// back during the signal sees one consistent result.
void storeResult(const CalendarStatePtr &s,
                 CalendarViewMode mode,
                 CalendarPlannedByDay planned,
                 CalendarTrainingByDay training,
                 CalendarDateRange range)
{
    ModeData &data = s->mode(mode);
    data.planned = std::move(planned);
    data.training = std::move(training);
    data.range = range;
    data.loading = false;
    s->notify();
}

QStringList calendarVariables()
{
    return {QStringLiteral("id"),
            QStringLiteral("start_time"),
            QStringLiteral("end_time"),
            QStringLiteral("type"),
            QStringLiteral("duration"),
            QStringLiteral("hr_average"),
            QStringLiteral("distance")};
}

// The state is taken by value so that the coroutine frame owns a share of it across every wait. A
// reference could dangle once the caller has returned.
QCoro::Task<void> loadCurrentView(CalendarStatePtr s)
{
    if (s->disposed)
        co_return;
    // Mode and range are fixed before the first wait. The user may navigate while queries run, and
    // the result must still go to the mode and range it was read for.
    const CalendarViewMode mode = s->viewMode;
    const CalendarDateRange range = rangeOf(mode, s->currentDate);
    ModeData &data = s->mode(mode);
    data.loading = true;
    // If load 1 is still waiting when load 2 of the same mode starts, the counter stands at 2.
    // Load 1 then compares 1 with 2 and discards its lists, whichever finishes first.
    const int generation = ++data.generation;

    std::exception_ptr failure;
    try {
        auto pending1 = s->services.plannedSessionRepository->getPlannedSessionsForDateRange(
            range.start, range.end);
        std::vector<PlannedTrainingSession> sessions = co_await std::move(pending1);
        QHash<QString, SessionLinkStatus> links;
        if (s->services.linkingService) {
            auto pending2 = s->services.linkingService->getSessionLinkingStatus(sessions);
            links = co_await std::move(pending2);
        }
        CalendarPlannedByDay planned;
        for (const auto &session : sessions) {
            const auto link = links.constFind(session.id);
            // The key is local midnight, the same one the per-date getters look up: a session at
            // 18:30 on 9 June is filed under 9 June 00:00. A session without a link status counts
            // as not linked.
            planned[session.scheduledDate.toLocal().startOfDay()].push_back(
                {session.id,
                 session.templateId,
                 session.scheduledDate,
                 link != links.constEnd() && link->isLinked});
        }

        training::RangeMapOptions options;
        options.variables = calendarVariables();
        auto pending3 = training::getTrainingSessionsForRangeMap(
            *s->services.database, *s->services.registry, range.start, range.end, options);
        std::vector<metric_query::Row> rows = co_await std::move(pending3);
        // Read after the last wait, so the marks include race results that arrived while the
        // queries ran; remarkRaces cannot reach items that are not stored yet.
        const QSet<QString> marks = s->raceMarks();
        CalendarTrainingByDay training;
        for (const auto &row : rows) {
            auto item = CalendarTrainingSessionItem::fromMap(row);
            // A row that cannot be read costs only itself: it is logged and the remaining rows are
            // still shown.
            if (!item) {
                calendarLog().warning(QStringLiteral("Failed to parse training session: ")
                                      + item.error());
                continue;
            }
            CalendarTrainingSessionItem value = std::move(item).value();
            value.isRace = marks.contains(value.id);
            training[value.startTime.toLocal().startOfDay()].push_back(std::move(value));
        }
        if (!s->disposed && s->mode(mode).generation == generation)
            storeResult(s, mode, std::move(planned), std::move(training), range);
    } catch (...) {
        failure = std::current_exception();
    }
    // A failed load leaves the mode's earlier lists and range untouched.
    if (failure) {
        calendarLog().error(QStringLiteral("Error loading calendar sessions: ")
                                + runtime::errorMessage(failure),
                            runtime::errorMessage(failure));
        // Only the newest load may clear the flag; after an older one fails, the newer one is
        // still running and the mode is still loading.
        if (s->mode(mode).generation == generation)
            s->mode(mode).loading = false;
    }
}

// Many planning-state changes in one turn of the event loop give one reload.
void scheduleReload(const CalendarStatePtr &s)
{
    // While the flag is set, a reload is already queued and further requests fold into it: five
    // changes in a row start one timer.
    if (s->disposed || s->reloadScheduled || !s->owner)
        return;
    s->reloadScheduled = true;
    const std::weak_ptr<CalendarState::State> weak = s;
    QTimer::singleShot(0, s->owner.data(), [weak] {
        const auto state = weak.lock();
        if (!state)
            return;
        // Cleared before the load starts, so that a change arriving during that load can queue
        // another one.
        state->reloadScheduled = false;
        if (!state->disposed)
            runtime::fireAndForget(loadCurrentView(state), QStringLiteral("calendar load"));
    });
}

// In month view, going from 9 to 20 June keeps the same grid and only notifies. Going to 1 July
// changes the range and loads, and the signal then comes from storeResult.
void changeDate(const CalendarStatePtr &s, const common::DateTime &date)
{
    const CalendarDateRange before = rangeOf(s->viewMode, s->currentDate);
    s->currentDate = date;
    if (rangeOf(s->viewMode, s->currentDate) == before)
        s->notify();
    else
        runtime::fireAndForget(loadCurrentView(s), QStringLiteral("calendar load"));
}

// Prefers the registered generator, which lets the source of ids be replaced, and falls back to
// Qt's random UUID without a registry or generator.
QString newCalendarId(const CalendarStatePtr &s)
{
    if (s->services.registry) {
        if (const auto ids = s->services.registry->tryFind<training::UuidGenerator>())
            return ids->v4();
    }
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Returns copies, because the bulk actions wait between items and the planning state's list may
// change meanwhile. The order is that of the planning state, and selected ids it does not hold are
// left out.
std::vector<PlannedTrainingSession> selectedSessions(const CalendarStatePtr &s,
                                                     const PlanningState &state)
{
    std::vector<PlannedTrainingSession> chosen;
    for (const auto &session : state.plannedSessions()) {
        if (s->isSelected(session.id))
            chosen.push_back(session);
    }
    return chosen;
}

// Built field by field, unlike movedBy, so a member added to PlannedTrainingSession stays at its
// default in duplicates until it is copied here too. Both timestamps share one reading of the
// clock and are equal.
PlannedTrainingSession duplicateNextWeek(const CalendarStatePtr &s,
                                         const PlannedTrainingSession &source)
{
    const common::DateTime now = common::DateTime::now();
    PlannedTrainingSession copy;
    copy.id = newCalendarId(s);
    copy.templateId = source.templateId;
    copy.scheduledDate = source.scheduledDate.addCalendarDays(7);
    copy.status = source.status;
    copy.notes = source.notes;
    copy.completedDate = source.completedDate;
    copy.createdDate = now;
    copy.modifiedDate = now;
    copy.integration = source.integration;
    copy.tagIds = source.tagIds;
    return copy;
}

// Keeps the id, so the update applies to the existing session. A negative number of days moves it
// back.
PlannedTrainingSession movedBy(const PlannedTrainingSession &source, int days)
{
    PlannedTrainingSession moved = source;
    moved.scheduledDate = source.scheduledDate.addCalendarDays(days);
    moved.modifiedDate = common::DateTime::now();
    return moved;
}

QCoro::Task<int> deleteSelected(CalendarStatePtr s, QPointer<PlanningState> planning)
{
    if (s->selection.empty())
        co_return 0;
    // The selection can change during the waits below, so the loop runs over its own copy.
    const std::vector<QString> ids = s->selection;
    int deleted = 0;
    for (const auto &id : ids) {
        // The planning state may be destroyed during a wait. The guarded pointer is then null and
        // the loop ends with the count reached so far.
        if (!planning)
            break;
        auto pending4 = planning->deletePlannedSession(id);
        if (co_await std::move(pending4))
            ++deleted;
    }
    // One success is enough to clear the selection and reload: with 2 of 3 deleted the answer is 2
    // and nothing stays selected. With none deleted the selection remains for another try.
    if (deleted > 0) {
        s->selection.clear();
        auto pending5 = loadCurrentView(s);
        co_await std::move(pending5);
    }
    co_return deleted;
}

// Unlike deleting and moving, this keeps the selection, so the source sessions stay selected and
// not their copies. The count is returned only after the reload has ended.
QCoro::Task<int> duplicateSelected(CalendarStatePtr s, QPointer<PlanningState> planning)
{
    if (s->selection.empty() || !planning)
        co_return 0;
    const std::vector<PlannedTrainingSession> chosen = selectedSessions(s, *planning);
    int created = 0;
    for (const auto &source : chosen) {
        if (!planning)
            break;
        auto pending6 = planning->savePlannedSession(duplicateNextWeek(s, source));
        if (co_await std::move(pending6))
            ++created;
    }
    if (created > 0) {
        auto pending7 = loadCurrentView(s);
        co_await std::move(pending7);
    }
    co_return created;
}

QCoro::Task<int> moveSelected(CalendarStatePtr s, int days, QPointer<PlanningState> planning)
{
    // A move by zero days stops here, so it neither writes the sessions nor renews their
    // modification dates.
    if (s->selection.empty() || days == 0 || !planning)
        co_return 0;
    const std::vector<PlannedTrainingSession> chosen = selectedSessions(s, *planning);
    int moved = 0;
    for (const auto &source : chosen) {
        if (!planning)
            break;
        auto pending8 = planning->updatePlannedSession(movedBy(source, days));
        if (co_await std::move(pending8))
            ++moved;
    }
    if (moved > 0) {
        s->selection.clear();
        auto pending9 = loadCurrentView(s);
        co_await std::move(pending9);
    }
    co_return moved;
}

} // namespace

CalendarState::CalendarState(CalendarStateServices services,
                             PlanningState *planningState,
                             QObject *parent)
    : QObject(parent)
    , m_state(std::make_shared<State>())
{
    m_state->services = std::move(services);
    m_state->owner = this;
    m_state->planningState = planningState;
    if (m_state->services.raceResults) {
        m_state->raceWatch = m_state->services.raceResults->watchAll();
        if (m_state->raceWatch) {
            // Passing this as context ends the connection with the object, which the lambda needs
            // because it captures the bare pointer.
            connect(m_state->raceWatch.get(),
                    &race::RaceResultsWatch::resultsChanged,
                    this,
                    [this] { m_state->remarkRaces(); });
        }
    }
    // The first load waits for the event loop, as a view's first frame would.
    const std::weak_ptr<State> weak = m_state;
    // The weak pointer keeps a queued first load from prolonging the state's life, and a calendar
    // disposed before the event loop runs loads nothing.
    QTimer::singleShot(0, this, [weak] {
        if (const auto state = weak.lock(); state && !state->disposed)
            runtime::fireAndForget(loadCurrentView(state), QStringLiteral("calendar load"));
    });
}

// Loads still running hold their own share of the state; marking it disposed here makes them drop
// their results.
CalendarState::~CalendarState()
{
    dispose();
}

CalendarViewMode CalendarState::viewMode() const
{
    return m_state->viewMode;
}

const common::DateTime &CalendarState::currentDate() const
{
    return m_state->currentDate;
}

QString CalendarState::displayTitle() const
{
    const common::DateTime current = m_state->currentDate.toLocal();
    switch (m_state->viewMode) {
    case CalendarViewMode::year:
        return QString::number(current.year());
    case CalendarViewMode::month:
        return monthName(current) + u' ' + QString::number(current.year());
    case CalendarViewMode::week:
        break;
    }
    // A week within one month names it once, as in "June 9-15, 2025"; one across two months names
    // both, as in "June 30 - July 6, 2025".
    const common::DateTime first = currentWeek();
    const common::DateTime last = first.addCalendarDays(6);
    if (first.month() == last.month()) {
        return monthName(first) + u' ' + QString::number(first.day()) + u'-'
               + QString::number(last.day()) + QStringLiteral(", ") + QString::number(first.year());
    }
    return monthName(first) + u' ' + QString::number(first.day()) + QStringLiteral(" - ")
           + monthName(last) + u' ' + QString::number(last.day()) + QStringLiteral(", ")
           + QString::number(first.year());
}

common::DateTime CalendarState::currentWeek() const
{
    return mondayOf(m_state->currentDate);
}

common::DateTime CalendarState::currentMonth() const
{
    return firstOfMonth(m_state->currentDate);
}

CalendarDateRange CalendarState::getVisibleDateRange() const
{
    return rangeOf(m_state->viewMode, m_state->currentDate);
}

void CalendarState::navigateNext()
{
    const common::DateTime current = m_state->currentDate.toLocal();
    switch (m_state->viewMode) {
    case CalendarViewMode::week:
        changeDate(m_state, current.addCalendarDays(7));
        return;
    case CalendarViewMode::month: {
        // Month steps land on the 1st, which every month has, whereas 31 January has no
        // counterpart in February. December 2025 wraps to month 1 of 2026.
        const int month = current.month() == 12 ? 1 : current.month() + 1;
        const int year = current.month() == 12 ? current.year() + 1 : current.year();
        changeDate(m_state, common::DateTime::local(year, month, 1));
        return;
    }
    case CalendarViewMode::year:
        changeDate(m_state, common::DateTime::local(current.year() + 1, 1, 1));
        return;
    }
}

void CalendarState::navigatePrevious()
{
    const common::DateTime current = m_state->currentDate.toLocal();
    switch (m_state->viewMode) {
    case CalendarViewMode::week:
        changeDate(m_state, current.addCalendarDays(-7));
        return;
    case CalendarViewMode::month: {
        // The mirror of navigateNext: January 2026 goes to 1 December 2025.
        const int month = current.month() == 1 ? 12 : current.month() - 1;
        const int year = current.month() == 1 ? current.year() - 1 : current.year();
        changeDate(m_state, common::DateTime::local(year, month, 1));
        return;
    }
    case CalendarViewMode::year:
        changeDate(m_state, common::DateTime::local(current.year() - 1, 1, 1));
        return;
    }
}

void CalendarState::goToToday()
{
    changeDate(m_state, common::DateTime::now());
}

void CalendarState::setCurrentDate(const common::DateTime &date)
{
    // An identical date is ignored without a signal, whereas goToToday, which goes through
    // changeDate, always notifies or loads.
    if (date == m_state->currentDate)
        return;
    const CalendarDateRange before = getVisibleDateRange();
    m_state->currentDate = date;
    // A date in another shown range (a month's week button, "Go to Week View") needs that
    // range's sessions; within the same range the stored ones still hold.
    if (getVisibleDateRange() == before)
        m_state->notify();
    else
        runtime::fireAndForget(loadCurrentView(m_state), QStringLiteral("calendar load"));
}

void CalendarState::setViewMode(CalendarViewMode mode)
{
    if (mode == m_state->viewMode)
        return;
    m_state->viewMode = mode;
    m_state->selection.clear();
    // Asked only after the mode has been switched, since needsDataLoad looks at the current mode.
    if (needsDataLoad())
        runtime::fireAndForget(loadCurrentView(m_state), QStringLiteral("calendar load"));
    else
        m_state->notify();
}

// A load already under way counts as enough, so switching back to a mode that is still loading
// does not start a second query.
bool CalendarState::needsDataLoad() const
{
    const ModeData &data = m_state->modes[indexOf(m_state->viewMode)];
    return !data.loading && !data.range;
}

// The task holds the shared state and not this object, so it can finish even if the calendar is
// destroyed first.
QCoro::Task<void> CalendarState::reloadCurrentView()
{
    return loadCurrentView(m_state);
}

bool CalendarState::isLoading(CalendarViewMode mode) const
{
    return m_state->modes[indexOf(mode)].loading;
}

std::optional<CalendarDateRange> CalendarState::loadedRange(CalendarViewMode mode) const
{
    return m_state->modes[indexOf(mode)].range;
}

// Sets the flag alone, without a signal or a load. While it is true, needsDataLoad answers false
// for that mode and a planning change leaves its stored range in place.
void CalendarState::setLoadingState(CalendarViewMode mode, bool loading)
{
    m_state->mode(mode).loading = loading;
}

// This and its month and year counterparts take the same path as a finished load. The map keys
// must be local midnights, or the per-date getters will not find the lists.
void CalendarState::setWeekViewSessions(CalendarPlannedByDay planned,
                                        CalendarTrainingByDay training,
                                        common::DateTime start,
                                        common::DateTime end)
{
    storeResult(
        m_state, CalendarViewMode::week, std::move(planned), std::move(training), {start, end});
}

void CalendarState::setMonthViewSessions(CalendarPlannedByDay planned,
                                         CalendarTrainingByDay training,
                                         common::DateTime start,
                                         common::DateTime end)
{
    storeResult(
        m_state, CalendarViewMode::month, std::move(planned), std::move(training), {start, end});
}

void CalendarState::setYearViewSessions(CalendarPlannedByDay planned,
                                        CalendarTrainingByDay training,
                                        common::DateTime start,
                                        common::DateTime end)
{
    storeResult(
        m_state, CalendarViewMode::year, std::move(planned), std::move(training), {start, end});
}

// Any time of day works, because the date is reduced to its local midnight first. The result is a
// copy and stays valid when a later load replaces the lists.
std::vector<CalendarPlannedSessionItem>
CalendarState::getPlannedSessionsForDate(const common::DateTime &date) const
{
    const auto &lists = m_state->modes[indexOf(m_state->viewMode)].planned;
    const auto found = lists.find(date.toLocal().startOfDay());
    return found == lists.end() ? std::vector<CalendarPlannedSessionItem>{} : found->second;
}

std::vector<CalendarTrainingSessionItem>
CalendarState::getTrainingSessionsForDate(const common::DateTime &date) const
{
    const auto &lists = m_state->modes[indexOf(m_state->viewMode)].training;
    const auto found = lists.find(date.toLocal().startOfDay());
    return found == lists.end() ? std::vector<CalendarTrainingSessionItem>{} : found->second;
}

// With a and b selected, a plain click on a leaves only a, and a second one empties the selection.
// An additive click on a would have left b.
void CalendarState::togglePlannedSessionSelection(const QString &id, bool additive)
{
    auto &selection = m_state->selection;
    const auto found = std::find(selection.begin(), selection.end(), id);
    if (additive) {
        if (found == selection.end())
            selection.push_back(id);
        else
            selection.erase(found);
    } else if (selection.size() == 1 && found != selection.end()) {
        selection.clear();
    } else {
        selection = {id};
    }
    m_state->notify();
}

void CalendarState::clearPlannedSessionSelection()
{
    if (m_state->selection.empty())
        return;
    m_state->selection.clear();
    m_state->notify();
}

void CalendarState::selectPlannedSessions(const std::vector<QString> &ids)
{
    m_state->selection.clear();
    for (const auto &id : ids) {
        // Repeated ids are kept once, in the order of their first appearance: a, b, a gives a, b.
        // The count and the bulk actions rely on ids being unique.
        if (!m_state->isSelected(id))
            m_state->selection.push_back(id);
    }
    m_state->notify();
}

bool CalendarState::isPlannedSessionSelected(const QString &id) const
{
    return m_state->isSelected(id);
}

// Refers to the live list, so its content changes with the next selection change; copy it to keep
// it across one.
const std::vector<QString> &CalendarState::selectedPlannedSessionIds() const
{
    return m_state->selection;
}

int CalendarState::selectedPlannedSessionCount() const
{
    return int(m_state->selection.size());
}

bool CalendarState::hasSelectedPlannedSessions() const
{
    return !m_state->selection.empty();
}

// The planning state is wrapped in a guarded pointer here, since a plain reference could dangle
// while the coroutine waits.
QCoro::Task<int> CalendarState::deleteSelectedSessions(PlanningState &planningState)
{
    return deleteSelected(m_state, QPointer<PlanningState>(&planningState));
}

QCoro::Task<int> CalendarState::duplicateSelectedSessionsToNextWeek(PlanningState &planningState)
{
    return duplicateSelected(m_state, QPointer<PlanningState>(&planningState));
}

QCoro::Task<int> CalendarState::bulkMoveSelectedSessionsByDays(int days,
                                                               PlanningState &planningState)
{
    return moveSelected(m_state, days, QPointer<PlanningState>(&planningState));
}

void CalendarState::removePlannedSession(const QString &id)
{
    std::erase(m_state->selection, id);
    for (auto &data : m_state->modes) {
        for (auto it = data.planned.begin(); it != data.planned.end();) {
            std::erase_if(it->second, [&id](const auto &item) { return item.id == id; });
            // A day whose last session was removed loses its map entry too; erase returns the next
            // valid iterator, which keeps the loop going.
            it = it->second.empty() ? data.planned.erase(it) : std::next(it);
        }
    }
    m_state->notify();
}

void CalendarState::updatePlanningState(PlanningState *planningState)
{
    if (m_state->disposed)
        return;
    // The old connection goes first, so that at most one planning state triggers reloads. Passing
    // null stops after this and leaves the calendar detached.
    disconnect(m_state->planningConnection);
    m_state->planningState = planningState;
    if (!planningState)
        return;
    const std::weak_ptr<State> weak = m_state;
    m_state->planningConnection = connect(planningState, &PlanningState::changed, this, [weak] {
        const auto state = weak.lock();
        if (!state)
            return;
        // The other modes' days were read before this change: read again when shown.
        for (std::size_t mode = 0; mode < state->modes.size(); ++mode) {
            // The shown mode keeps its range because scheduleReload reads it again at once.
            // Clearing the others makes needsDataLoad true when they are next shown.
            if (mode != indexOf(state->viewMode) && !state->modes[mode].loading)
                state->modes[mode].range.reset();
        }
        scheduleReload(state);
    });
}

void CalendarState::notifyListeners()
{
    m_state->notify();
}

// Can be called repeatedly. The stored data stays readable afterwards, and queries already running
// are not cancelled; their results are discarded.
void CalendarState::dispose()
{
    if (m_state->disposed)
        return;
    m_state->disposed = true;
    disconnect(m_state->planningConnection);
}

bool CalendarState::isDisposed() const
{
    return m_state->disposed;
}

} // namespace tavrolo::planning
