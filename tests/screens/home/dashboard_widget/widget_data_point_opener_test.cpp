/*
 * Checks what tapping a point of a home widget opens, and whether a tap is offered at all. The
 * fixture puts a fake night source into a registry of its own. Its open() sends a widget spec and
 * a JSON point through openWidgetSubDataPointInDetail with callbacks that only record titles,
 * messages and session ids. The tests then compare those records, and count captured warnings
 * where nothing is meant to open.
 */
#include "screens/home/dashboard_widget/widget_data_point_opener.h"

#include "navigation/session_openers.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/log_capture.h"

#include <QLabel>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tavrolo::home {
namespace {

using nlohmann::ordered_json;
using widget_spec::TavroloWidgetSpecV2;

// Knows one night, "night-1"; any other id gives nullopt, which is how the tests reach the error
// path.
class FakeSleepDetails final : public SleepDetailsSource
{
public:
    QCoro::Task<std::optional<Night>> loadNight(QString id) override
    {
        // Recorded before the lookup, so an unknown id still shows up in asked, while a point that
        // was never looked up leaves it empty.
        asked.push_back(id);
        if (id != QStringLiteral("night-1"))
            co_return std::nullopt;
        // The label is created without a parent, so whoever calls the builder has to own it.
        co_return Night{common::DateTime::local(2025, 3, 3, 22, 15),
                        [] { return new QLabel(QStringLiteral("details")); }};
    }

    QStringList asked;
};

// The dataset name is what tells a sleep table from a training table in these tests; id and
// presentation are the same for both.
TavroloWidgetSpecV2 tableOf(const char *dataset)
{
    widget_spec::MetricsQueryData data;
    data.dataset = QString::fromLatin1(dataset);
    return TavroloWidgetSpecV2{}.copyWith({.id = QStringLiteral("t"),
                                           .data = data,
                                           .presentation = widget_spec::TablePresentation{}});
}

class DataPointOpenerTest : public ::testing::Test
{
protected:
    // Registered under the interface type, which is also the type the tests remove it by. The
    // member initializers have run by now, so sleep is already set.
    DataPointOpenerTest() { registry.put<SleepDetailsSource>(sleep); }

    void open(const TavroloWidgetSpecV2 &spec, ordered_json point, double width = 1200)
    {
        DataPointOpening opening{
            .windowWidth = [width](QWidget *) { return width; },
            .pushPage =
                [this](QWidget *view, const QString &title, QWidget *) {
                    pushed.push_back(title);
                    // Nothing shows the view here, so it is deleted once its title is noted.
                    delete view;
                },
            .openInDetailView =
                [this](QWidget *view, const QString &title) {
                    windows.push_back(title);
                    delete view;
                },
            .showError = [this](QWidget *, const QString &message) { errors.push_back(message); },
            .openSession = [this](const QString &id) { sessions.push_back(id); },
        };
        // Waiting for the task means the record lists are complete when open() returns, and the
        // callbacks run while the width and the fixture they refer to still exist.
        tavrolo::testing::awaitTask(openWidgetSubDataPointInDetail(
            spec, std::move(point), QPointer<QWidget>(&context), std::move(opening), registry));
    }

    // Declared first, so the capture is in place before the other members are built and goes away
    // after them.
    tavrolo::testing::LogCapture log;
    runtime::ServiceRegistry registry;
    std::shared_ptr<FakeSleepDetails> sleep = std::make_shared<FakeSleepDetails>();
    QWidget context;
    QStringList pushed, windows, errors, sessions;
};

TEST_F(DataPointOpenerTest, SleepNightOpensInWindowOnWideAndAsPageOnPhoneSizedWindows)
{
    open(tableOf("sleep"), {{"id", "night-1"}}, 1200);
    EXPECT_EQ(windows, QStringList{QStringLiteral("Sleep 2025-03-03 22:15:00.000")});
    EXPECT_TRUE(pushed.isEmpty());

    // The same night at 800 instead of 1200 goes to pushPage.
    open(tableOf("sleep"), {{"id", "night-1"}}, 800);
    EXPECT_EQ(pushed, QStringList{QStringLiteral("Sleep 2025-03-03 22:15:00.000")});
    // The lists are not cleared between calls: a size still at 1 shows that the second call opened
    // no window.
    EXPECT_EQ(windows.size(), 1);
}

TEST_F(DataPointOpenerTest, UnknownNightShowsTheError)
{
    // The id is also read from "sleepId", and the error appears only after the source was asked
    // for it.
    open(tableOf("sleep"), {{"sleepId", "gone"}});
    EXPECT_EQ(sleep->asked, QStringList{QStringLiteral("gone")});
    EXPECT_EQ(errors, QStringList{QStringLiteral("Could not open sleep details")});
    EXPECT_TRUE(windows.isEmpty());
}

TEST_F(DataPointOpenerTest, TrainingRowsAndMapSessionsOpenTheSession)
{
    // The key "ID" in capitals counts as the id too, even when another field comes before it.
    open(tableOf("training"), {{"name", "Run"}, {"ID", "s-7"}}, 800);
    const auto map = TavroloWidgetSpecV2{}.copyWith(
        {.id = QStringLiteral("m"), .presentation = widget_spec::SessionMapPresentation{}});
    open(map, {{"id", "s-8"}});
    EXPECT_EQ(sessions, (QStringList{QStringLiteral("s-7"), QStringLiteral("s-8")}));
}

TEST_F(DataPointOpenerTest, PointWithoutIdOpensNothingAndWarns)
{
    // Neither point carries an id: the sleep source is not asked, no session opens, and each call
    // adds one warning, two in total.
    open(tableOf("sleep"), {{"date", "2025-03-03"}});
    open(tableOf("training"), {{"distance", 12}});
    EXPECT_TRUE(sleep->asked.isEmpty());
    EXPECT_TRUE(sessions.isEmpty());
    EXPECT_EQ(log.messages(logging::LogLevel::Warning).size(), 2);
}

TEST_F(DataPointOpenerTest, WithoutSleepDetailsViewNothingOpensAndOtherViewsIgnorePoints)
{
    registry.remove<SleepDetailsSource>();
    open(tableOf("sleep"), {{"id", "night-1"}});
    const auto chart = TavroloWidgetSpecV2{}.copyWith(
        {.id = QStringLiteral("c"), .presentation = widget_spec::ChartPresentation{}});
    open(chart, {{"id", "x"}});
    EXPECT_TRUE(windows.isEmpty());
    EXPECT_TRUE(pushed.isEmpty());
    EXPECT_TRUE(sessions.isEmpty());
    // Two points were sent but one warning is expected, so one of the two calls stays silent.
    EXPECT_EQ(log.messages(logging::LogLevel::Warning).size(), 1);
}

TEST_F(DataPointOpenerTest, APointOffersATapOnlyWhileWhatItOpensIsThere)
{
    const auto map = TavroloWidgetSpecV2{}.copyWith(
        {.id = QStringLiteral("m"), .presentation = widget_spec::SessionMapPresentation{}});
    // A night needs the sleep details; a session the installed session page.
    EXPECT_TRUE(canOpenWidgetSubDataPoint(tableOf("sleep"), registry));
    EXPECT_FALSE(canOpenWidgetSubDataPoint(tableOf("training"), registry));
    EXPECT_FALSE(canOpenWidgetSubDataPoint(map, registry));
    registry.remove<SleepDetailsSource>();
    EXPECT_FALSE(canOpenWidgetSubDataPoint(tableOf("sleep"), registry));
    // A page builder that returns null is enough, since the checks below ask whether a session
    // could be opened and open none.
    navigation::registerTrainingSessionDetailsViews(
        registry,
        {.details = {}, .detailsById = [](const QString &) -> QWidget * { return nullptr; }});
    EXPECT_TRUE(canOpenWidgetSubDataPoint(tableOf("training"), registry));
    EXPECT_TRUE(canOpenWidgetSubDataPoint(map, registry));
    // Registering the session page does not bring nights back; the two conditions are independent.
    EXPECT_FALSE(canOpenWidgetSubDataPoint(tableOf("sleep"), registry));
}

} // namespace
} // namespace tavrolo::home
