/*
 * Runs LinkedSessionNotifier against in-memory repositories that are put in a service registry. A
 * load asks for the id of the linked plan, then reads the plans, then the templates, so the read
 * counts on the fakes show how far it got. The first test walks the ways a load can end. The other
 * two close a gate inside the link lookup, act while the load is suspended there, and open the
 * gate to let it finish.
 */
#include "features/training/notifiers/linked_session_notifier.h"

#include "features/planning/planning_repositories.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "support/await_task.h"
#include "tests/features/planning/planning_repository_stubs.h"

#include <QSignalSpy>
#include <QTest>
#include <qcoro/qcorosignal.h>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace tavrolo::training_notifiers {
namespace {

using planning::AbstractPlannedTrainingSessionRepository;
using planning::AbstractSessionLinkRepository;
using planning::AbstractTrainingSessionTemplateRepository;
using planning::PlannedTrainingSession;
using planning::SessionLink;
using planning::TrainingSessionTemplate;

/// Lets a test hold a lookup open until it opens the gate.
class Gate final : public QObject
{
    Q_OBJECT

public:
    // Open from the start, so a test that does not care about timing never suspends here.
    bool isOpen = true;

    void open()
    {
        // The flag changes before the signal goes out, so a lookup made by code that the signal
        // resumes finds the gate open and does not wait for an emission that has already passed.
        isOpen = true;
        emit opened();
    }

signals:
    void opened();
};

// Answers with `link`, or throws when `fails` is set, once the gate lets the lookup through. The
// tests change these fields directly, before the load or while it waits.
class FakeLinks final : public planning::testing::SessionLinkRepositoryStub
{
public:
    std::optional<QString> link;
    bool fails = false;
    int calls = 0;
    Gate gate;

    QCoro::Task<std::optional<QString>> getLinkedPlannedSession(QString) override
    {
        // Counted before the wait, so a lookup still held at the gate is already included.
        ++calls;
        // A Qt signal is not remembered: awaiting it on an open gate would suspend until some
        // later emission, so the flag decides whether to wait at all.
        if (!gate.isOpen) {
            co_await qCoro(&gate, &Gate::opened);
        }
        // Read after the gate, so the outcome is the one set when the lookup resumes, not when it
        // began.
        if (fails) {
            throw std::runtime_error("link table unreadable");
        }
        // A copy: QCoro moves from a co_returned member, which would empty the fake.
        auto copy = link;
        co_return copy;
    }

    QCoro::Task<std::vector<SessionLink>> getLinksForTrainingSession(QString) override
    {
        co_return std::vector<SessionLink>{};
    }

    QCoro::Task<bool> deleteSessionLink(QString) override { co_return false; }
};

using FakePlans = planning::testing::PlannedSessionsInMemory;

/// The templates of the linked plan; counts its reads.
std::shared_ptr<planning::testing::TemplatesInMemory> linkedTemplates()
{
    // One template whose id equals the template id of plan-1 in the tests, so a load that reaches
    // this step can find it.
    auto templates = std::make_shared<planning::testing::TemplatesInMemory>();
    templates->templates = {{.id = QStringLiteral("template-1")}};
    return templates;
}

// Which repositories a case puts in the registry. The defaults make an empty pair of braces mean
// all three.
struct Registered
{
    bool links = true;
    bool plans = true;
    bool templates = true;
};

// One load: what is registered and stored, then the expected number of changed signals and of
// reads on the plan and template fakes.
struct LoadCase
{
    const char *name;
    Registered registered;
    std::optional<QString> link;
    bool linkFails;
    std::vector<PlannedTrainingSession> plans;
    int notifications;
    int planCalls;
    int templateCalls;
};

class LinkedSessionNotifierTest : public ::testing::Test
{
protected:
    // The registry receives the pointers the members hold at this moment. A test that replaces a
    // fake must do so before this call, or the notifier would work with the old one.
    void registerAll(Registered which)
    {
        if (which.links) {
            m_registry.put<AbstractSessionLinkRepository>(m_links);
        }
        if (which.plans) {
            m_registry.put<AbstractPlannedTrainingSessionRepository>(m_plans);
        }
        if (which.templates) {
            m_registry.put<AbstractTrainingSessionTemplateRepository>(m_templates);
        }
    }

    runtime::ServiceRegistry m_registry;
    std::shared_ptr<FakeLinks> m_links = std::make_shared<FakeLinks>();
    std::shared_ptr<FakePlans> m_plans = std::make_shared<FakePlans>();
    std::shared_ptr<planning::testing::TemplatesInMemory> m_templates = linkedTemplates();
};

// The two read counts tell where a path stops: an unknown plan-9 gives 1 and 0, a full load 1 and
// 1. Leaving out the link or plan repository costs three notifications, while the other paths, a
// missing template repository among them, take two.
TEST_F(LinkedSessionNotifierTest, EachPathOfALoadNotifiesAsItEnds)
{
    // The wanted plan comes second, so taking the first stored plan instead of matching the id
    // would leave the template unread and fail the fullLoad case.
    const std::vector<PlannedTrainingSession> linkedPlan = {
        {QStringLiteral("other"), QString()},
        {QStringLiteral("plan-1"), QStringLiteral("template-1")}};
    const LoadCase cases[] = {
        {"noLinkRepository", {false, true, true}, std::nullopt, false, {}, 3, 0, 0},
        {"noLink", {}, std::nullopt, false, linkedPlan, 2, 0, 0},
        {"failingLookup", {}, QStringLiteral("plan-1"), true, linkedPlan, 2, 0, 0},
        {"noPlanRepository", {true, false, true}, QStringLiteral("plan-1"), false, {}, 3, 0, 0},
        {"planNotStored", {}, QStringLiteral("plan-9"), false, linkedPlan, 2, 1, 0},
        {"noTemplateRepository",
         {true, true, false},
         QStringLiteral("plan-1"),
         false,
         linkedPlan,
         2,
         1,
         0},
        {"fullLoad", {}, QStringLiteral("plan-1"), false, linkedPlan, 2, 1, 1},
    };
    for (const LoadCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied first, because a repository left from the previous case would hide that this
        // case leaves it out.
        m_registry.deleteAll();
        // New fakes bring the call and read counts back to zero.
        m_links = std::make_shared<FakeLinks>();
        m_plans = std::make_shared<FakePlans>();
        m_templates = linkedTemplates();
        m_links->link = c.link;
        m_links->fails = c.linkFails;
        m_plans->plans = c.plans;
        registerAll(c.registered);

        LinkedSessionNotifier notifier(m_registry, QStringLiteral("session-1"));
        // Attached before the load starts, so the first change is counted as well.
        QSignalSpy spy(&notifier, &LinkedSessionNotifier::changed);
        tavrolo::testing::awaitTask(notifier.loadLinkedSession());

        EXPECT_EQ(spy.count(), c.notifications);
        EXPECT_EQ(m_plans->reads, c.planCalls);
        EXPECT_EQ(m_templates->reads, c.templateCalls);
        EXPECT_FALSE(notifier.isLoading());
    }
}

// Both references must stay valid while the coroutine is suspended, with one exception: after the
// await only `completed` is touched, so the notifier may be destroyed during the wait.
QCoro::Task<void> countCompletion(LinkedSessionNotifier &notifier, int &completed)
{
    co_await notifier.loadLinkedSession();
    ++completed;
}

TEST_F(LinkedSessionNotifierTest, CallsDuringALoadShareItAndALaterCallStartsAnother)
{
    registerAll({});
    // Closed before the first call, so both calls below are made while one lookup is still
    // pending.
    m_links->gate.isOpen = false;
    LinkedSessionNotifier notifier(m_registry, QStringLiteral("session-1"));
    int completed = 0;

    runtime::fireAndForget(countCompletion(notifier, completed));
    runtime::fireAndForget(countCompletion(notifier, completed));
    EXPECT_TRUE(notifier.isLoading());
    EXPECT_EQ(completed, 0);

    m_links->gate.open();
    // Waits for two or more and then asserts exactly two, so a surplus completion is reported as a
    // wrong count and not as a timeout.
    ASSERT_TRUE(QTest::qWaitFor([&completed] { return completed >= 2; }, 10'000));
    ASSERT_EQ(completed, 2);
    EXPECT_EQ(m_links->calls, 1);
    // The gate is open by now, so this load runs through without help.
    tavrolo::testing::awaitTask(countCompletion(notifier, completed));
    EXPECT_EQ(completed, 3);
    // The third call came after the shared load had ended.
    EXPECT_EQ(m_links->calls, 2);
    EXPECT_FALSE(notifier.isLoading());
}

// A session page closed while its lookup waits: the load ends without touching the deleted
// notifier, and a caller waiting on it still completes.
TEST_F(LinkedSessionNotifierTest, ANotifierDeletedWhileItsLookupWaitsEndsTheLoadUntouched)
{
    registerAll({});
    // Link, plan and template all match, so nothing but the missing notifier could cut this load
    // short.
    m_links->link = QStringLiteral("plan-1");
    m_plans->plans = {{QStringLiteral("plan-1"), QStringLiteral("template-1")}};
    m_links->gate.isOpen = false;
    // Held by pointer so that it can be destroyed in the middle of the test.
    auto notifier =
        std::make_unique<LinkedSessionNotifier>(m_registry, QStringLiteral("session-1"));
    int completed = 0;
    runtime::fireAndForget(countCompletion(*notifier, completed));
    ASSERT_TRUE(notifier->isLoading());

    // The order matters: the notifier has to be gone before the gate opens, so that the lookup
    // resumes without it.
    notifier.reset();
    m_links->gate.open();
    ASSERT_TRUE(QTest::qWaitFor([&completed] { return completed == 1; }, 10'000));
    // The load still reads the plan and the template after the notifier is gone, once each.
    EXPECT_EQ(m_plans->reads, 1);
    EXPECT_EQ(m_templates->reads, 1);
}

} // namespace
} // namespace tavrolo::training_notifiers

#include "linked_session_notifier_test.moc"
