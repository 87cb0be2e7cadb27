/*
 * Checks the record cards from their summaries up to a tap. Pure summary functions turn a session,
 * night or day into a title, subtitle and metrics, and the card calls a loader and swaps its
 * loading summary for the loaded or unavailable one. Loads are coroutines, so the tests run the
 * event loop for a few milliseconds before reading the result. Taps go through openers placed in
 * the process-wide service registry, which the test has to take out again.
 */
#include "screens/agent_chat/page/entity_embed_card.h"

#include "chat_widget_fixtures.h"
#include "navigation/command_entry_points.h"
#include "navigation/session_openers.h"
#include "support/log_capture.h"
#include "support/themed_test.h"

#include <QCoreApplication>
#include <QTest>
#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace tavrolo::agent_chat {
namespace {

using namespace std::chrono_literals;
using testing::ouraNight;
using testing::polarDay;
using testing::trailRun;

std::vector<EntityEmbedMetric> metricsOf(const EntityEmbedSummary &summary)
{
    return summary.metrics;
}

// A loader whose loads the test answers one by one, in any order.
class HeldLoads
{
public:
    // The returned loader points back to this object, so a HeldLoads must outlive the loads it
    // started; the test declares it before its cards for that reason.
    EntityEmbedLoader loader()
    {
        return [this](AgentEntityEmbedMatch match) { return wait(this, std::move(match)); };
    }

    // Answers are kept after use, so a later load of the same reference finds its answer waiting.
    void answer(const QString &reference, EntityEmbedRecord record)
    {
        m_answers[reference] = std::move(record);
    }

    // Counts loads as they begin, answered or not.
    int started = 0;

private:
    // Static, with everything passed as parameters, because parameters live in the coroutine frame
    // across suspensions, while a lambda's captures live in the lambda object, which may be gone
    // by then.
    static QCoro::Task<EntityEmbedRecord> wait(HeldLoads *loads, AgentEntityEmbedMatch match)
    {
        ++loads->started;
        // Polls every 2 ms, so an answer only takes effect while the event loop runs; a runFor(30)
        // leaves room for several polls.
        while (!loads->m_answers.contains(match.reference))
            co_await QCoro::sleepFor(2ms);
        co_return loads->m_answers.at(match.reference);
    }

    std::map<QString, EntityEmbedRecord> m_answers;
};

using EntityEmbedCardTest = tavrolo::testing::ThemedTest;

TEST_F(EntityEmbedCardTest, ASessionsCardListsItsKeyValues)
{
    // Each row shows a formatting or omission rule: 12.34 mi is cut to one decimal as 12.3 mi,
    // 10000 m becomes 10.0 km, and 65 minutes reads 1h 5m. A zero distance, or a heart rate or
    // calories that were not given, leaves its metric out instead of showing 0.
    const struct
    {
        const char *name;
        training::TrainingSession record;
        std::vector<EntityEmbedMetric> metrics;
    } cases[] = {
        {"45 minutes in miles, no heart rate or calories",
         trailRun(45min, 12.34, QStringLiteral("mi")),
         {{"Duration", "45 min"}, {"Distance", "12.3 mi"}}},
        {"an hour in metres with heart rate and calories",
         trailRun(1h, 10000, QStringLiteral("m"), 142, 612),
         {{"Duration", "1h"}, {"Distance", "10.0 km"}, {"hr avg", "142 bpm"}, {"Calories", "612"}}},
        {"no distance", trailRun(1h + 5min, 0, QString()), {{"Duration", "1h 5m"}}},
    };

    for (const auto &row : cases) {
        const EntityEmbedSummary summary = trainingSessionEmbedSummary(row.record);
        EXPECT_EQ(summary.title, QStringLiteral("Trail Running")) << row.name;
        EXPECT_EQ(metricsOf(summary), row.metrics) << row.name;
        EXPECT_TRUE(static_cast<bool>(summary.open)) << row.name;
    }
}

TEST_F(EntityEmbedCardTest, NightsAndDaysLeaveOutWhatTheyDoNotHave)
{
    // 7 * 3600 + 20 * 60 = 26400 seconds, shown as 7h 20m. There is no sleep score or HRV here, so
    // duration and heart rate are the whole list.
    const EntityEmbedSummary night = sleepEmbedSummary(
        sleep::Sleep(ouraNight(common::DateTime::local(2024, 2, 1), 7 * 3600 + 20 * 60, 52)));
    EXPECT_EQ(night.title, QStringLiteral("Sleep"));
    EXPECT_TRUE(night.subtitle.endsWith(QStringLiteral(" · Oura"))) << night.subtitle.toStdString();
    EXPECT_EQ(metricsOf(night),
              (std::vector<EntityEmbedMetric>{{"Duration", "7h 20m"}, {"HR", "52 bpm"}}));

    const EntityEmbedSummary activity =
        activityEmbedSummary(polarDay(common::DateTime::local(2024, 2, 1), 10234, 2400));
    EXPECT_TRUE(activity.subtitle.endsWith(QStringLiteral(" · Polar")));
    EXPECT_EQ(metricsOf(activity),
              (std::vector<EntityEmbedMetric>{{"Steps", "10234"}, {"Calories", "2400"}}));
}

TEST_F(EntityEmbedCardTest, AMissingRecordIsUnavailableAndTheNewestLoadDecides)
{
    HeldLoads loads;
    AgentEntityEmbedCard card(
        {.type = AgentEntityEmbedType::trainingSession, .reference = QStringLiteral("x9")},
        loads.loader());
    // Nothing has been answered yet, so the card shows the generic title of its type and has no
    // open action to tap.
    EXPECT_TRUE(card.isLoading());
    EXPECT_EQ(card.summary().title, QStringLiteral("Training session"));
    EXPECT_EQ(card.summary().subtitle, QStringLiteral("Loading..."));
    EXPECT_FALSE(static_cast<bool>(card.summary().open));

    // Renamed while the first load runs: the second answers first, the first after it.
    card.setMatch(
        {.type = AgentEntityEmbedType::trainingSession, .reference = QStringLiteral("s1")});
    loads.answer(QStringLiteral("s1"), {trailRun(45min, 5000, QString())});
    tavrolo::testing::runFor(30);
    // The answer to the replaced reference arrives last and is empty. If the card took whichever
    // load finished last, it would now turn unavailable.
    loads.answer(QStringLiteral("x9"), {});
    tavrolo::testing::runFor(30);
    EXPECT_EQ(loads.started, 2);
    EXPECT_FALSE(card.isLoading());
    EXPECT_EQ(card.summary().title, QStringLiteral("Trail Running"));

    // The same record again loads nothing.
    card.setMatch(
        {.type = AgentEntityEmbedType::trainingSession, .reference = QStringLiteral("s1")});
    EXPECT_EQ(loads.started, 2);

    // A fresh card for x9 finds the empty answer stored above, so this covers the plain missing
    // case with no competing load.
    AgentEntityEmbedCard missing(
        {.type = AgentEntityEmbedType::trainingSession, .reference = QStringLiteral("x9")},
        loads.loader());
    tavrolo::testing::runFor(30);
    EXPECT_EQ(missing.summary().title, QStringLiteral("Training session"));
    EXPECT_EQ(missing.summary().subtitle, QStringLiteral("x9 · No data"));
    EXPECT_FALSE(static_cast<bool>(missing.summary().open));
}

TEST_F(EntityEmbedCardTest, OnlyAFailedLoadIsLoggedAndBothShowTheUnavailableCard)
{
    // Created before the cards so that it is already listening when their loads fail.
    tavrolo::testing::LogCapture log;
    AgentEntityEmbedCard missing(
        {.type = AgentEntityEmbedType::activity, .reference = QStringLiteral("2024-03-05")},
        [](AgentEntityEmbedMatch) -> QCoro::Task<EntityEmbedRecord> {
            co_return EntityEmbedRecord{};
        });
    AgentEntityEmbedCard failing(
        {.type = AgentEntityEmbedType::sleep, .reference = QStringLiteral("n1")},
        [](AgentEntityEmbedMatch) -> QCoro::Task<EntityEmbedRecord> {
            throw std::runtime_error("database is locked");
            // Never reached, but a co_return makes the lambda a coroutine. Without it the
            // exception would leave the call directly instead of being carried by the task to
            // whoever awaits it.
            co_return EntityEmbedRecord{};
        });
    tavrolo::testing::runFor(30);
    EXPECT_EQ(missing.summary().subtitle, QStringLiteral("2024-03-05 · No activity data found"));
    EXPECT_EQ(failing.summary().subtitle, QStringLiteral("n1 · No data available"));
    EXPECT_FALSE(failing.isLoading());
    // Comparing the whole list shows that two cards produced a single warning, so a record that is
    // merely missing stays out of the log.
    EXPECT_EQ(log.messages(logging::LogLevel::Warning),
              QStringList{QStringLiteral("Failed to load agent entity embed")});
    EXPECT_TRUE(log.errors().contains(QStringLiteral("database is locked")));
}

TEST_F(EntityEmbedCardTest, ATapOpensTheRecordsOwnPage)
{
    QStringList openedSessions;
    // This registry is shared by the whole process, and the openers put into it capture local
    // variables by reference, so they must be removed before the test returns.
    auto &registry = runtime::ServiceRegistry::instance();
    // Returning nullptr records the requested id without building a details page.
    navigation::registerTrainingSessionDetailsViews(
        registry, {.details = {}, .detailsById = [&](const QString &id) -> QWidget * {
                       openedSessions << id;
                       return nullptr;
                   }});
    QStringList sleepArguments;
    registry.put(std::make_shared<navigation::CommandEntryPoint>(navigation::CommandEntryPoint{
                     [&](QWidget *, QStringList arguments) -> QCoro::Task<void> {
                         sleepArguments = arguments;
                         co_return;
                     }}),
                 QString::fromLatin1(navigation::entry_points::sleepDetails));

    AgentEntityEmbedCard sessionCard(
        {.type = AgentEntityEmbedType::trainingSession, .reference = QStringLiteral("s1")},
        [](AgentEntityEmbedMatch) -> QCoro::Task<EntityEmbedRecord> {
            co_return EntityEmbedRecord{trailRun(45min, 5000, QString())};
        });
    // The record's id differs from the reference on the card, which is only the date. The tap has
    // to pass on the id and integration of the loaded record, as the arguments checked below show.
    sleep::SleepFields fields;
    fields.id = QStringLiteral("2024-02-01-polar");
    fields.integration = QStringLiteral("polar");
    fields.date = common::DateTime::local(2024, 2, 1);
    AgentEntityEmbedCard nightCard(
        {.type = AgentEntityEmbedType::sleep, .reference = QStringLiteral("2024-02-01")},
        [fields](AgentEntityEmbedMatch) -> QCoro::Task<EntityEmbedRecord> {
            co_return EntityEmbedRecord{sleep::Sleep(fields)};
        });
    // The loads must finish before the clicks, since a card without its record has no open action.
    tavrolo::testing::runFor(20);
    for (QWidget *card :
         {static_cast<QWidget *>(&sessionCard), static_cast<QWidget *>(&nightCard)}) {
        // The cards have no layout around them, so they get a size that contains the click point
        // at (20, 20).
        card->resize(400, 120);
        card->show();
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(20, 20));
    }
    // The sleep command is a coroutine, so the event loop gets time to run before the arguments
    // are read.
    tavrolo::testing::runFor(20);
    EXPECT_EQ(openedSessions, QStringList{QStringLiteral("s1")});
    EXPECT_EQ(sleepArguments,
              (QStringList{QStringLiteral("2024-02-01-polar"),
                           QStringLiteral("polar"),
                           QStringLiteral("Sleep")}));

    // The checks above use EXPECT, which lets the test go on after a mismatch, so this cleanup
    // still runs.
    registry.remove<navigation::TrainingSessionDetailsViews>();
    registry.remove<navigation::CommandEntryPoint>(
        QString::fromLatin1(navigation::entry_points::sleepDetails));
}

} // namespace
} // namespace tavrolo::agent_chat
