/*
 * Runs SessionExplorerState over a database in a temporary folder, with recording hooks in place
 * of the surrounding screen. SetUp fills the hooks, a test stores its rows, and makeState then
 * builds the state and loads it, so rows and replaced hooks have to be in place before that call.
 * Queries, confirmations, notices and opened titles land in fixture members, which the tests
 * compare with the state's own workbench and list. Work left running on purpose is started through
 * capture and driven to its end with spinUntil.
 */
#include "screens/explorer/training/session_explorer_state.h"

#include "data/database/devices_table.h"
#include "data/database/query.h"
#include "data/database/tavrolo_database.h"
#include "data/database/training_sessions_table.h"
#include "explorer_fakes.h"
#include "features/training/data/save_session.h"
#include "features/training/providers/chart_hover_bus.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/temp_app_folder.h"
#include "tests/features/training/data/session_rows.h"
#include "ui_kit/kit_core/color_utils.h"

#include <QSignalSpy>
#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

namespace tavrolo::explorer {
namespace {

using metric_query::MetricQueryParameters;
using metric_query::Row;
using metric_query::Rows;
using tavrolo::testing::awaitTask;
using testing::settle;

// One call of the notice hook. The context object is dropped, as the tests compare just the text
// and the kind.
struct Notice
{
    QString message;
    ExplorerNoticeKind kind;
};

// The explorer's metric query over the stored session rows: a type filter is applied, the
// rows carry the prefixed id and start time.
QCoro::Task<Rows> storedRows(database::TavroloDatabase &database, MetricQueryParameters parameters)
{
    // The parameters are taken by value and so live in the coroutine across this wait; the
    // database is a reference and must outlive the task.
    const auto sessions = co_await database.select(database::TrainingSessionsTable{});
    Rows rows;
    for (const auto &session : sessions) {
        bool kept = true;
        // A missing filter list counts as an empty one, so every stored session is kept.
        for (const auto &filter :
             parameters.filters.value_or(std::vector<widget_spec::TavroloFilter>{})) {
            // A filter on another metric is passed over and keeps the row. The "tags" batch below
            // still finds nothing, because its test stores no session.
            if (filter.metric == QLatin1String("type"))
                kept =
                    kept && session.type.toStdString() == filter.values.front().get<std::string>();
        }
        if (kept) {
            // The start time is dereferenced, so a stored row must have one.
            rows.push_back(
                Row{{"training.id", session.id}, {"training.start_time", *session.startTime}});
        }
    }
    co_return rows;
}

// Holds chart subscriptions so that a test can see what the state did to them. Hover and
// active-chart calls are accepted and have no effect.
class FakeHoverBus final : public training_providers::ChartHoverBus
{
public:
    // Keeps one entry per chart id: a repeated id replaces its entry in place, so re-subscribing
    // "s1" with new clip times leaves the list at one element.
    void subscribe(training_providers::ChartSubscription subscription) override
    {
        for (auto &existing : m_subscriptions) {
            if (existing.chartId == subscription.chartId) {
                existing = std::move(subscription);
                return;
            }
        }
        m_subscriptions.push_back(std::move(subscription));
    }

    void unsubscribe(const QString &) override {}

    void setActiveChart(const QString &) override {}

    void clearActiveChart(const QString &) override {}

    void publishHover(training_providers::ChartHoverEvent) override {}

    [[nodiscard]] training_providers::ChartSubscriptions subscribers() const override
    {
        // Returned by value, so the caller holds a snapshot and has to ask again after a change.
        return m_subscriptions;
    }

private:
    training_providers::ChartSubscriptions m_subscriptions;
};

// The hooks capture this fixture and read its members when they are called. A test can therefore
// change an answer or a failure flag after the state is built, and each state, being local to its
// test, is gone before the members are.
class SessionExplorerStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_hooks.metricQuery = [this](MetricQueryParameters parameters) {
            // Recorded as a copy, before the next line moves the parameters away.
            m_queries.push_back(parameters);
            return storedRows(m_database, std::move(parameters));
        };
        m_hooks.confirmBatchAdd = [this](QObject *, QString message, int count) {
            // Joins both arguments into one string, so a single comparison covers them: a count of
            // 21 ends the entry with " (21)".
            m_confirmations << message + QStringLiteral(" (") + QString::number(count) + ')';
            return answerConfirmation(m_confirmAnswer);
        };
        m_hooks.notice = [this](QObject *, QString message, ExplorerNoticeKind kind) {
            m_notices.push_back({std::move(message), kind});
        };
        m_hooks.openDetails = [this](const training::TrainingSession &, QString title) {
            m_openedTitles << title;
        };
        m_hooks.themeDatePattern = [this] { return m_datePattern; };
        m_hooks.sessionSamples = [](QStringList ids, QStringList) { return noSamples(ids); };
        // Deletes from the test's database itself, so a deletion test covers the stored row as
        // well as the state's lists.
        m_hooks.deleteSession = [this](QString id) {
            return training::deleteTrainingSession(m_database, m_registry, std::move(id));
        };
        m_hooks.removeTag = [this](QString tagId) { return failingRemoval(tagId, m_removalFails); };
    }

    // The answer is a parameter and so lives in the coroutine. A coroutine lambda would read a
    // capture from its closure object instead, which may be gone by the time it resumes.
    static QCoro::Task<bool> answerConfirmation(bool answer) { co_return answer; }

    static QCoro::Task<QHash<QString, training::VariableSamples>> noSamples(QStringList)
    {
        co_return {};
    }

    static QCoro::Task<QHash<QString, training::VariableSamples>> samplesAfterAWhile(QStringList)
    {
        // Waits on a timer, so whoever awaits the samples cannot go on until the event loop has
        // turned.
        co_await QCoro::sleepFor(std::chrono::milliseconds(20));
        co_return {};
    }

    static QCoro::Task<void> failingRemoval(QString, bool fails)
    {
        // Thrown within the coroutine, so the error travels in the task and comes out where the
        // task is awaited, not from the hook call itself.
        if (fails)
            throw std::runtime_error("tag store unavailable");
        co_return;
    }

    // Ids are the type and an index, and the times follow from the index: storeSessions(2,
    // "cycling", 100) stores cycling-100 and cycling-101. Index 2 runs from 14400 to 18000 and
    // index 3 starts at 21600, so sessions do not overlap and a higher index is a later session.
    void storeSessions(int count, const char *type, int firstIndex = 0)
    {
        for (int i = firstIndex; i < firstIndex + count; ++i) {
            const QByteArray id = QByteArray(type) + '-' + QByteArray::number(i);
            auto row = training::testrows::sessionRow(id.constData(), i * 7200, i * 7200 + 3600);
            row.type = QString::fromLatin1(type);
            // The schema ties every session to a device row, "no device" included.
            database::DeviceEntity placeholder;
            placeholder.id = row.deviceId;
            // Sessions may share a device id, so a placeholder that is already there must not make
            // the insert fail. It goes in before the session that refers to it.
            awaitTask(m_database.insert(placeholder, database::InsertMode::InsertOrIgnore));
            awaitTask(m_database.insert(row));
        }
    }

    // Returns once the first load is through, so a signal spy attached afterwards does not count
    // the load's notifications.
    std::unique_ptr<SessionExplorerState> makeState()
    {
        auto state = std::make_unique<SessionExplorerState>(m_database, m_registry, m_hooks);
        awaitTask(state->loadTrainingSessions());
        settle();
        return state;
    }

    // Keeps the workbench's order, so comparing the result also checks the order in which sessions
    // joined.
    static QStringList workbenchIds(const SessionExplorerState &state)
    {
        QStringList ids;
        for (const auto &session : state.workbenchSessions())
            ids << session.id;
        return ids;
    }

    // Declared ahead of the database, so it is set up first and torn down last.
    tavrolo::testing::TempAppFolder m_folder;
    database::TavroloDatabase m_database;
    runtime::ServiceRegistry m_registry;
    SessionExplorerHooks m_hooks;
    std::vector<MetricQueryParameters> m_queries;
    QStringList m_confirmations;
    std::vector<Notice> m_notices;
    QStringList m_openedTitles;
    // While this is empty a title shows its date as 2025-03-04; the hook reads it afresh on each
    // call.
    std::optional<QString> m_datePattern;
    bool m_confirmAnswer = false;
    bool m_removalFails = false;
};

TEST_F(SessionExplorerStateTest, BatchAddsOfATypeAskOnlyAboveTwentyAndReportWhatTheyFound)
{
    // One batch add: how many running sessions are stored, what the user answers, whether the
    // asking widget still exists, and what should follow. An empty notice means that none may be
    // shown.
    struct Case
    {
        int stored;
        bool confirms;
        bool mounted;
        int added;
        QStringList confirmations;
        QString notice;
    };

    // Twenty sessions go in without a question and twenty-one raise one. A refusal adds nothing
    // and shows no notice either.
    const std::vector<Case> cases = {
        {1, false, true, 1, {}, "Added 1 running session to workbench"},
        {20, false, true, 20, {}, "Added 20 running sessions to workbench"},
        {21, false, true, 0, {"Add 21 running sessions to workbench? (21)"}, ""},
        {21,
         true,
         true,
         21,
         {"Add 21 running sessions to workbench? (21)"},
         "Added 21 running sessions to workbench"},
        // A context that is gone asks nothing and shows nothing.
        {21, false, false, 21, {}, ""},
        {0,
         false,
         true,
         0,
         {},
         "No sessions found: No running sessions found in selected time range"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        // The database is shared by all cases, so the sessions of the one before have to go first.
        awaitTask(m_database.deleteWhere(database::TrainingSessionsTable{}, {}));
        storeSessions(c.stored, "running");
        // Two sessions of another type that the filter must leave out. If they counted, the case
        // of 20 would become 22 and raise a question.
        storeSessions(2, "cycling", 100);
        m_confirmations.clear();
        m_notices.clear();
        m_confirmAnswer = c.confirms;
        auto state = makeState();
        auto context = std::make_unique<QObject>();
        // A null pointer plays the widget that was closed before the batch ran.
        QPointer<QObject> pointer = c.mounted ? context.get() : nullptr;
        awaitTask(state->addAllSessionsOfType("running", pointer));
        EXPECT_EQ(int(state->workbenchSessions().size()), c.added);
        EXPECT_EQ(m_confirmations, c.confirmations);
        if (c.notice.isEmpty()) {
            EXPECT_TRUE(m_notices.empty());
        } else {
            ASSERT_EQ(m_notices.size(), 1u);
            EXPECT_EQ(m_notices.front().message, c.notice);
        }
    }
}

// Each batch asks for the sessions whose column is the value, oldest first, their ids beside the
// column, and names the value in its notice.
TEST_F(SessionExplorerStateTest, ABatchAsksForTheSessionsWhoseColumnIsItsValue)
{
    using Batch = QCoro::Task<void> (SessionExplorerState::*)(QString, QPointer<QObject>);

    // A batch method with the query it should send. Both methods share one signature, so a single
    // member pointer type serves them.
    struct Case
    {
        Batch add;
        const char *value;
        QStringList metrics;
        const char *filterMetric;
        const char *notice;
    };

    const std::vector<Case> cases = {
        {&SessionExplorerState::addAllSessionsOfType,
         "rowing",
         {"training.id", "training.type"},
         "type",
         "No sessions found: No rowing sessions found in selected time range"},
        {&SessionExplorerState::addAllSessionsWithTag,
         "camp",
         {"training.id", "tags"},
         "tags",
         "No sessions found: No sessions with tag \"camp\" found in selected time range"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        m_notices.clear();
        auto state = makeState();
        // Drops what was asked while the state loaded, leaving the batch's own query to be
        // counted.
        m_queries.clear();
        auto context = std::make_unique<QObject>();
        // The outer parentheses are needed, because a call binds tighter than the member pointer
        // operator.
        awaitTask(((*state).*c.add)(QString::fromLatin1(c.value), context.get()));
        ASSERT_EQ(m_queries.size(), 1u);
        const MetricQueryParameters &asked = m_queries.front();
        EXPECT_EQ(asked.metrics, c.metrics);
        EXPECT_EQ(asked.orderBy, QStringLiteral("start_time"));
        ASSERT_TRUE(asked.filters.has_value());
        ASSERT_EQ(asked.filters->size(), 1u);
        const widget_spec::TavroloFilter &filter = asked.filters->front();
        // The filter names the bare column, "type", while the metrics ask for the prefixed
        // "training.type".
        EXPECT_EQ(filter.metric, QString::fromLatin1(c.filterMetric));
        EXPECT_EQ(filter.comparison, widget_spec::QuerableItemFilterComparison::Equal);
        ASSERT_EQ(filter.values.size(), 1u);
        EXPECT_EQ(filter.values.front().get<std::string>(), c.value);
        // The id's value is left open; it just has to be there.
        EXPECT_FALSE(filter.id.isEmpty());
        EXPECT_TRUE(workbenchIds(*state).isEmpty());
        ASSERT_EQ(m_notices.size(), 1u);
        EXPECT_EQ(m_notices.front().message, QString::fromUtf8(c.notice));
    }
}

TEST_F(SessionExplorerStateTest, ABatchOfSessionsAlreadyOnTheWorkbenchStillReportsTheCountFound)
{
    storeSessions(2, "running");
    auto state = makeState();
    auto context = std::make_unique<QObject>();
    awaitTask(state->addToWorkbenchById("running-1"));
    awaitTask(state->addAllSessionsOfType("running", context.get()));
    // The batch asks for the oldest first, yet running-1 stays in front: it was there already, and
    // just running-0 is appended. The notice still says 2, the number found.
    EXPECT_EQ(workbenchIds(*state), (QStringList{"running-1", "running-0"}));
    ASSERT_EQ(m_notices.size(), 1u);
    EXPECT_EQ(m_notices.front().message, QStringLiteral("Added 2 running sessions to workbench"));
    EXPECT_EQ(m_notices.front().kind, ExplorerNoticeKind::Success);
}

TEST_F(SessionExplorerStateTest, WorkbenchAddsRemovalsAndColours)
{
    storeSessions(3, "running");
    auto state = makeState();
    QSignalSpy notified(state.get(), &SessionExplorerState::changed);

    // The unknown id is skipped, the others keep the order of the call rather than of their start
    // times, and the whole call notifies once.
    awaitTask(state->addMultipleToWorkbench({"running-2", "missing", "running-0"}));
    EXPECT_EQ(workbenchIds(*state), (QStringList{"running-2", "running-0"}));
    EXPECT_EQ(notified.count(), 1);
    const auto colour = state->sessionColors().value("running-2");
    EXPECT_EQ(colour, kit_core::generateSeededColor(u"running-2"));

    awaitTask(state->addToWorkbenchById("running-2"));
    awaitTask(state->addMultipleToWorkbench({"running-0", "running-2"}));
    awaitTask(state->addToWorkbenchById("missing"));
    // Adding what is already there, alone or in a list, or an id that is not stored, sends no
    // notification.
    EXPECT_EQ(notified.count(), 1);

    // Removal differs from adding here: an id that is not on the workbench still notifies.
    state->removeFromWorkbenchById("not-there");
    EXPECT_EQ(notified.count(), 2);
    state->clearWorkbench();
    EXPECT_TRUE(state->workbenchSessions().empty());
    EXPECT_TRUE(state->sessionColors().isEmpty());
    awaitTask(state->addToWorkbenchById("running-2"));
    // The colour is seeded by the id, so a session gets the same one back after the workbench and
    // its colours were cleared.
    EXPECT_EQ(state->sessionColors().value("running-2"), colour);
}

TEST_F(SessionExplorerStateTest, OverlappingAddsOfOneSessionLeaveOneCopy)
{
    storeSessions(1, "running");
    auto state = makeState();
    std::exception_ptr firstError, secondError;
    bool firstDone = false, secondDone = false;
    // Both adds are started before either is waited for, so the second can begin while the first
    // has not yet put its session on the workbench.
    auto first = tavrolo::testing::detail::capture(
        state->addToWorkbenchById("running-0"), firstError, firstDone);
    auto second = tavrolo::testing::detail::capture(
        state->addMultipleToWorkbench({"running-0"}), secondError, secondDone);
    tavrolo::testing::detail::spinUntil(firstDone, std::chrono::seconds(10));
    tavrolo::testing::detail::spinUntil(secondDone, std::chrono::seconds(10));
    EXPECT_EQ(workbenchIds(*state), QStringList{"running-0"});
}

TEST_F(SessionExplorerStateTest, DeletingAWorkbenchSessionRemovesItThereAndFromTheList)
{
    storeSessions(2, "running");
    auto state = makeState();
    ASSERT_EQ(state->sessions().size(), 2u);
    awaitTask(state->addMultipleToWorkbench({"running-0", "running-1"}));
    awaitTask(state->deleteSessionById("running-0"));
    EXPECT_EQ(workbenchIds(*state), QStringList{"running-1"});
    ASSERT_EQ(state->sessions().size(), 1u);
    // The list answers to the plain "id", although the query hook delivers "training.id".
    EXPECT_EQ(state->sessions().front().value(u"id").toText(), QStringLiteral("running-1"));
}

TEST_F(SessionExplorerStateTest, TagRemovalFailsTowardsTheCallerAndLeavesTheRow)
{
    storeSessions(1, "running");
    auto state = makeState();
    state->addTagToSession("running-0", Row{{"id", "t1"}, {"customName", "Race"}});
    m_removalFails = true;
    // The error must reach the caller, and the tag must still be on the row afterwards: the row
    // may lose it just when the removal hook succeeds.
    EXPECT_THROW(awaitTask(state->removeTagFromSession("running-0", "t1")), std::runtime_error);
    EXPECT_EQ(state->sessions().front().value(u"_tagObjects").toList().size(), 1u);
    m_removalFails = false;
    awaitTask(state->removeTagFromSession("running-0", "t1"));
    EXPECT_TRUE(state->sessions().front().value(u"_tagObjects").toList().empty());
}

TEST_F(SessionExplorerStateTest, FlagsDetailsTitlesAndClipTimes)
{
    auto bus = std::make_shared<FakeHoverBus>();
    // Registered before the state is built, so that the state can find the bus in the registry.
    m_registry.put<training_providers::ChartHoverBus>(bus);
    auto state = makeState();
    QSignalSpy notified(state.get(), &SessionExplorerState::changed);
    state->setShowTags(true);
    // Tags are shown from the start, so setting the same value is no change and sends nothing. The
    // three real changes below bring the count to 3.
    EXPECT_EQ(notified.count(), 0);
    state->setShowTags(false);
    state->toggleMapCollapsed();
    state->toggleGraphCollapsed();
    EXPECT_EQ(notified.count(), 3);
    EXPECT_FALSE(state->showTags());
    EXPECT_TRUE(state->isMapCollapsed());

    training::TrainingSessionFields f;
    f.type = QStringLiteral("Running");
    f.startTime = common::DateTime::local(2025, 3, 4, 9);
    state->openSessionDetails(training::TrainingSession(f));
    // Changed after the state was built: the second title has to follow the new pattern.
    m_datePattern = QStringLiteral("dd.MM.yyyy");
    state->openSessionDetails(training::TrainingSession(f));
    EXPECT_EQ(m_openedTitles, (QStringList{"2025-03-04 - Running", "04.03.2025 - Running"}));

    const auto start = common::DateTime::utc(2025, 3, 4, 9);
    const auto end = common::DateTime::utc(2025, 3, 4, 10);
    bus->subscribe({.chartId = "s1",
                    .axisType = training_providers::ChartAxisType::Elapsed,
                    .hoverController = nullptr,
                    .startTime = start,
                    .endTime = end});
    // Clips five minutes off each end, so the subscription should run from 09:05 to 09:55.
    state->setSessionStartTime("s1", start.add(std::chrono::minutes(5)));
    state->setSessionEndTime("s1", end.subtract(std::chrono::minutes(5)));
    // No chart is subscribed as "s2": the state keeps the time, giving two start times, while the
    // bus must not gain an entry.
    state->setSessionStartTime("s2", start);
    ASSERT_EQ(bus->subscribers().size(), 1u);
    EXPECT_EQ(bus->subscribers().front().startTime, start.add(std::chrono::minutes(5)));
    EXPECT_EQ(bus->subscribers().front().endTime, end.subtract(std::chrono::minutes(5)));
    EXPECT_EQ(state->sessionStartTimes().size(), 2);
    // Clip times go to the charts through the bus and leave the changed signal alone, so the count
    // stays at 3.
    EXPECT_EQ(notified.count(), 3);
}

TEST_F(SessionExplorerStateTest, LateWorkAfterDisposeChangesNothing)
{
    storeSessions(1, "running");
    // The samples come after a while, so that the add is still under way when the state goes
    // (the stored session can be read before the add first waits).
    m_hooks.sessionSamples = [](QStringList ids, QStringList) { return samplesAfterAWhile(ids); };
    auto state = makeState();
    QSignalSpy notified(state.get(), &SessionExplorerState::changed);
    std::exception_ptr error;
    bool done = false;
    auto adding =
        tavrolo::testing::detail::capture(state->addToWorkbenchById("running-0"), error, done);
    // Disposes the state while the add waits for its samples. The object itself lives until the
    // test ends, so the add can still resume and finish; its result must then be discarded without
    // a notification.
    state->dispose();
    tavrolo::testing::detail::spinUntil(done, std::chrono::seconds(10));
    EXPECT_TRUE(state->workbenchSessions().empty());
    EXPECT_EQ(notified.count(), 0);
}

} // namespace
} // namespace tavrolo::explorer
