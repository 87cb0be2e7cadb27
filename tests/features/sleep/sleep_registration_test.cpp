// The sleep feature's services as their users find them: the metric query engine's "sleep"
// domain and the date menu's nights.
#include "core/metric_query_engine/tavrolo_metric_query.h"
#include "features/sleep/sleep_domain_source.h"
#include "features/sleep/sleep_nights_access.h"
#include "runtime/service_registry.h"
#include "screens/common_components/display_blocks/date_menu.h"
#include "tests/features/sleep/sleep_store_fixture.h"
#include "tests/screens/common_components/display_blocks/date_menu_labels.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace tavrolo::sleep {
namespace {

using common::DateTime;
using tavrolo::testing::awaitTask;

using metric_query::Value;
using testing::ouraNight;
using testing::polarNight;

// Adds cleanup to the store fixture, because the date menu test registers its services in the
// process-wide registry, where they would outlast the test.
class SleepRegistrationTest : public testing::SleepStoreTest
{
protected:
    // Runs from the outside in: first the menu entry, then the registered services, and last the
    // base fixture. The registered SleepNightsAccess is built from services(), so it should be
    // gone before the base class takes down the store behind it.
    void TearDown() override
    {
        display_blocks::removeDateMenuEntry(runtime::ServiceRegistry::instance(),
                                            display_blocks::DateMenuEntry::sleepDetails);
        runtime::ServiceRegistry::instance().deleteAll();
        SleepStoreTest::TearDown();
    }
};

TEST_F(SleepRegistrationTest, TheMetricQueryAnswersSleepRowsThroughTheSleepSource)
{
    store(ouraNight(QStringLiteral("o1"),
                    QStringLiteral("2024-03-05"),
                    DateTime::local(2024, 3, 4, 22, 0),
                    DateTime::local(2024, 3, 5, 6, 30)));
    // A registry of its own keeps this test apart from the process-wide one, so nothing has to be
    // unregistered afterwards.
    runtime::ServiceRegistry registry;
    // The source is registered under the name that starts the metric: "sleep.duration" is looked
    // up in the domain "sleep".
    registry.put<metric_query_engine::MetricDomainSource>(
        std::make_shared<SleepDomainSource>(services()), QStringLiteral("sleep"));
    metric_query::MetricQueryParameters parameters;
    parameters.metrics = {QStringLiteral("sleep.duration")};
    parameters.range = {DateTime::local(2024, 3, 1), DateTime::local(2024, 3, 7)};
    // Makes the query read the stored night instead of an answer cached earlier.
    parameters.bypassCache = true;
    const metric_query::Rows rows =
        awaitTask(metric_query_engine::tavroloMetricQuery(parameters, registry));
    ASSERT_EQ(rows.size(), 1u);
    // From 22:00 to 06:30 is 8 h 30 min, or 30600 s.
    EXPECT_EQ(rows[0].value(u"sleep.duration"), Value(std::int64_t{30600}));
    EXPECT_EQ(rows[0].value(u"integration"), Value("oura"));
}

TEST_F(SleepRegistrationTest, TheDateMenuOffersToOpenTheDaysLongSleep)
{
    store(ouraNight(QStringLiteral("o1"),
                    QStringLiteral("2024-03-05"),
                    DateTime::local(2024, 3, 4, 22, 0),
                    DateTime::local(2024, 3, 5, 6, 30)));
    // A second Oura sleep on the same date, of type "rest", which must not earn a menu entry of
    // its own.
    store(ouraNight(QStringLiteral("nap"),
                    QStringLiteral("2024-03-05"),
                    DateTime::local(2024, 3, 5, 14, 0),
                    DateTime::local(2024, 3, 5, 14, 30),
                    QStringLiteral("rest")));
    runtime::ServiceRegistry::instance().put<health_services::SleepDataAccess>(
        std::make_shared<SleepNightsAccess>(services()));
    std::vector<health_services::SleepNight> opened;
    // The callback keeps a reference to a local vector, so it must not run after the test body
    // ends. Removing the entry in TearDown() keeps it from being offered to later tests.
    display_blocks::installSleepDetailsEntry(runtime::ServiceRegistry::instance(),
                                             [&opened](const health_services::SleepNight &night) {
                                                 opened.push_back(night);
                                                 return new QWidget;
                                             });
    const QStringList labels = tavrolo::testing::dateMenuLabels(
        DateTime::local(2024, 3, 5), runtime::ServiceRegistry::instance());
    // Two entries would mean that the nap was offered too. On failure the labels are printed to
    // show what the menu held.
    EXPECT_EQ(labels.count(QStringLiteral("Open Oura sleep")), 1)
        << labels.join(u',').toStdString();

    // Start and end are the same midnight, which still means the whole of that day. The last
    // argument asks for long sleeps, so the nap is left out here as well.
    const auto nights = awaitTask(
        std::make_shared<SleepNightsAccess>(services())
            ->getSleepForRange(DateTime::local(2024, 3, 5), DateTime::local(2024, 3, 5), true));
    ASSERT_EQ(nights.size(), 1u);
    EXPECT_EQ(nights[0].id, QStringLiteral("o1"));
    EXPECT_EQ(nights[0].integration, QStringLiteral("oura"));
    EXPECT_EQ(nights[0].providerLabel, QStringLiteral("Oura"));
    // The date is the day the night is filed under, not the evening of the 4th on which it began.
    EXPECT_EQ(nights[0].date, DateTime::local(2024, 3, 5));
}

// Each provider's night of a day is that day's, however its rows are read: a Polar night by
// its start the evening before, the others by their end.
TEST_F(SleepRegistrationTest, TheNightsOfADayAreThoseDatedThatDayForEveryProvider)
{
    store(ouraNight(QStringLiteral("o1"),
                    QStringLiteral("2024-03-05"),
                    DateTime::local(2024, 3, 4, 22, 0),
                    DateTime::local(2024, 3, 5, 6, 30)));
    // Two Polar nights on consecutive dates: the one dated the 5th begins on the 4th, and the one
    // dated the 6th begins on the 5th. Choosing by start day alone would return the wrong one for
    // each day asked.
    store(polarNight(QStringLiteral("2024-03-05"),
                     DateTime::local(2024, 3, 4, 23, 0),
                     DateTime::local(2024, 3, 5, 7, 0)));
    store(polarNight(QStringLiteral("2024-03-06"),
                     DateTime::local(2024, 3, 5, 23, 0),
                     DateTime::local(2024, 3, 6, 7, 0)));
    const auto access = std::make_shared<SleepNightsAccess>(services());

    const struct
    {
        // Both ends are included: 5 to 6 March covers the nights of both days, and equal ends
        // cover one day. A day with two nights lists its date twice, so a missing or repeated
        // night shows up. The 7th has none, which checks that the night dated the 6th does not
        // spill over.
        DateTime start;
        DateTime end;
        QStringList dated;
    } cases[] = {
        {DateTime::local(2024, 3, 5), DateTime::local(2024, 3, 5), {"2024-03-05", "2024-03-05"}},
        {DateTime::local(2024, 3, 6), DateTime::local(2024, 3, 6), {"2024-03-06"}},
        {DateTime::local(2024, 3, 5),
         DateTime::local(2024, 3, 6),
         {"2024-03-05", "2024-03-05", "2024-03-06"}},
        {DateTime::local(2024, 3, 7), DateTime::local(2024, 3, 7), {}},
    };

    for (const auto &range : cases) {
        QStringList dated;
        for (const auto &night : awaitTask(access->getSleepForRange(range.start, range.end, true)))
            dated << night.date.date().toString(Qt::ISODate);
        // ISO dates sort as text in calendar order, which makes the comparison independent of the
        // order in which providers are read.
        dated.sort();
        EXPECT_EQ(dated, range.dated)
            << range.start.toIso8601String().toStdString() << " to "
            << range.end.toIso8601String().toStdString() << ": " << dated.join(u',').toStdString();
    }
}

} // namespace
} // namespace tavrolo::sleep
