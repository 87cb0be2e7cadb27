/*
 * Checks the sleep charts from their data up to their widgets: statistics rows, hypnogram minutes,
 * series and summaries of one night, the hover link between charts, and the graph that lays
 * several nights over each other. The plain TESTs call shaping functions with tables of inputs and
 * expected results and need no widget. The widget tests build real charts, send them clicks and
 * pointer events and let the event loop settle before they look. Charts of one night meet on a
 * hover bus through a shared controller, while the multi-night graph follows the selection held by
 * its provider.
 */
#include "features/sleep/sleep_multi_session_graph_provider.h"
#include "screens/common_components/graph/chart_hover_bus_service.h"
#include "screens/sleep/ui/sleep_chart_shaping.h"
#include "screens/sleep/ui/sleep_charts_controller.h"
#include "screens/sleep/ui/sleep_multi_session_graph_view.h"
#include "screens/sleep/ui/sleep_multi_type_chart.h"
#include "screens/sleep/ui/sleep_night_charts.h"
#include "support/event_turns.h"
#include "support/themed_test.h"
#include "tests/features/sleep/sleep_test_nights.h"
#include "ui_kit/chart_core/chart_hover_controller.h"
#include "ui_kit/charts/chart_canvas.h"
#include "ui_kit/charts/chart_trackball_overlay.h"
#include "ui_kit/charts/sleep_multi_type_graph_body.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavrolo::sleep_ui {
namespace {

using chart_core::SleepStage;
using common::DateTime;
using sleep::SleepFields;
using sleep::SleepMultiSessionPoint;
using sleep::SleepMultiSessionSeries;
using sleep::SleepPhase;
using sleep::testing::samplesOf;

// Late in the evening, so offsets of more than an hour cross midnight.
const DateTime nightStart = DateTime::local(2024, 3, 4, 23, 0);

DateTime minutesAfter(int minutes)
{
    return nightStart.add(std::chrono::minutes(minutes));
}

sleep::Sleep nightOf(SleepFields fields)
{
    // The tests mostly leave the id out; those that check chart ids set their own, as the id
    // becomes the end of a chart's id.
    if (fields.id.isEmpty())
        fields.id = QStringLiteral("n1");
    return sleep::Sleep(std::move(fields));
}

// --- the statistics table ---------------------------------------------------------------------

struct StatisticsCase
{
    // Used as the trace text, so a failure tells which row of the table it came from.
    const char *name;
    SleepFields fields;
    // The cells of a row are name, minimum, maximum, average and unit, with the average after the
    // extremes.
    std::vector<SleepStatisticRow> rows;
};

TEST(SleepStatisticRowsTest, SamplesWinOverStoredValuesAndMissingValuesGiveNoRowOrDashes)
{
    SleepFields samplesOverStored;
    // All three stored figures differ from what the samples give, so a row that mixed in a stored
    // one would show up.
    samplesOverStored.hrAvg = 60;
    samplesOverStored.hrMax = 90;
    samplesOverStored.hrMin = 40;
    samplesOverStored.hrSamples = samplesOf<int>({{nightStart, 50}, {minutesAfter(1), 51}});
    SleepFields dashes;
    // A value of 0 is present but not usable: the row appears, with a dash in each place. With no
    // field set at all there is no row.
    dashes.hrMin = 0;
    SleepFields breathingWithoutAverage;
    // Extremes alone don't bring up a breathing row; it takes an average or samples.
    breathingWithoutAverage.breathingMin = 12;
    breathingWithoutAverage.breathingMax = 16;
    SleepFields zeroSamples;
    zeroSamples.hrvAvg = 44;
    zeroSamples.hrvMax = 70;
    // Neither 0 nor -3 counts as a measurement, so the stored average and maximum are shown and
    // the minimum, which was never stored, becomes a dash.
    zeroSamples.hrvSamples = samplesOf<int>({{nightStart, 0}, {minutesAfter(1), -3}});
    zeroSamples.breathingAvg = 14.26;
    zeroSamples.breathingSamples = samplesOf<double>({{nightStart, 0.0}});
    SleepFields breathingSamples;
    // The stored 0 and 1 must give way to the samples. The sample of 0.0 is skipped, so the
    // minimum is 14.0 and the average (14.0 + 14.52) / 2 = 14.26, shown as 14.3.
    breathingSamples.breathingAvg = 0;
    breathingSamples.breathingMin = 1;
    breathingSamples.breathingSamples =
        samplesOf<double>({{nightStart, 14.0}, {minutesAfter(1), 0.0}, {minutesAfter(2), 14.52}});
    // The heart rate average of 50 and 51 is 50.5 and is cut to 50, not rounded to 51. Breathing
    // keeps one decimal and is rounded instead.
    const std::vector<StatisticsCase> cases{
        {"sample average truncated", samplesOverStored, {{"Heart rate", "50", "51", "50", "bpm"}}},
        {"zero minimum only", dashes, {{"Heart rate", "-", "-", "-", "bpm"}}},
        {"breathing without average", breathingWithoutAverage, {}},
        {"samples of 0 and below leave the stored values",
         zeroSamples,
         {{"HRV", "-", "70", "44", "ms"}, {"Breathing rate", "-", "-", "14.3", "bpm"}}},
        {"breathing samples as reals",
         breathingSamples,
         {{"Breathing rate", "14.0", "14.5", "14.3", "bpm"}}},
        {"nothing at all", SleepFields{}, {}},
    };
    for (const StatisticsCase &one : cases) {
        SCOPED_TRACE(one.name);
        EXPECT_EQ(sleepStatisticRows(nightOf(one.fields), false), one.rows);
    }
    // The flag switches the texts to Finnish.
    EXPECT_EQ(sleepStatisticRows(nightOf(samplesOverStored), true).front().metric,
              QStringLiteral("Syke"));
}

class SleepChartWidgetTest : public tavrolo::testing::ThemedTest
{};

TEST_F(SleepChartWidgetTest, TheTableShowsItsRowsUnderTheHeaderAndNoRowsTakeNoRoom)
{
    SleepFields fields;
    fields.hrAvg = 52;
    fields.hrMin = 44;
    fields.hrMax = 71;
    QWidget page;
    auto *column = new QVBoxLayout(&page);
    // The page owns the table through its parent, and the table can only report itself visible
    // because the page is shown.
    auto *table = new SleepMetricStatisticsTable(nightOf(fields), &page);
    column->addWidget(table);
    column->addStretch(1);
    page.resize(400, 300);
    page.show();
    tavrolo::testing::settleEvents();
    const QStringList header{QString(), "Min", "Max", "Avg", QString()};
    const QStringList row{"Heart rate", "44", "71", "52", "bpm"};
    // Row 0 is the header and the data starts at row 1. The first and last header cells are blank,
    // above the names and the units.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(table->cellText(0, i), header[i]);
        EXPECT_EQ(table->cellText(1, i), row[i]);
    }
    EXPECT_GT(table->height(), 0);

    // A night without values must hide the table, not leave a bare header, so even the header cell
    // reads as empty. Setting the first night again proves that the hiding can be undone.
    table->setNight(nightOf({}));
    tavrolo::testing::settleEvents();
    EXPECT_TRUE(table->rows().empty());
    EXPECT_FALSE(table->isVisible());
    EXPECT_TRUE(table->cellText(0, 1).isEmpty());
    table->setNight(nightOf(fields));
    tavrolo::testing::settleEvents();
    EXPECT_TRUE(table->isVisible());
    EXPECT_EQ(table->cellText(1, 3), QStringLiteral("52"));
}

// --- the hypnogram --------------------------------------------------------------------------

TEST(SleepHypnogramPointsTest, EntriesExpandIntoMinutesOfTheLatestStage)
{
    SleepFields fields;
    // The later entry is given first on purpose, so the result depends on the function sorting by
    // time. Points fall on whole minutes from the first entry: 0, 60 and 120 seconds. Deep starts
    // at 150 seconds, after the last of them, so it gets no point.
    fields.hypnogram =
        samplesOf<SleepPhase>({{nightStart.add(std::chrono::seconds(150)), SleepPhase::Deep},
                               {nightStart, SleepPhase::Light}});
    const auto points = sleepHypnogramPoints(nightOf(fields));
    ASSERT_EQ(points.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // Compared as instants, so how a time is represented doesn't matter.
        EXPECT_TRUE(points[static_cast<std::size_t>(i)].time.isAtSameMomentAs(minutesAfter(i)));
        EXPECT_EQ(points[static_cast<std::size_t>(i)].stage, SleepStage::Light);
    }
    // Here the last entry falls exactly on a minute, so it does get its point: an entry counts
    // from its own instant on.
    fields.hypnogram = samplesOf<SleepPhase>({{nightStart, SleepPhase::Rem},
                                              {minutesAfter(1), SleepPhase::Awake},
                                              {minutesAfter(2), SleepPhase::Deep}});
    std::vector<SleepStage> stages;
    for (const auto &point : sleepHypnogramPoints(nightOf(fields)))
        stages.push_back(point.stage);
    EXPECT_EQ(stages, (std::vector{SleepStage::Rem, SleepStage::Awake, SleepStage::Deep}));
    // No entries give no points, which is the state the chart answers with its empty text.
    EXPECT_TRUE(sleepHypnogramPoints(nightOf({})).empty());
    EXPECT_EQ(sleepStageLabels(true).awake, QStringLiteral("Valve"));
    EXPECT_EQ(sleepStageLabels(true).deep, QStringLiteral("Syvä"));
}

// --- the multi-type chart ----------------------------------------------------------------------

TEST(SleepMultiTypeDataTest, SummariesFormatEachVariableAndZeroCountsOnlyForBreathing)
{
    SleepFields fields;
    // Out of order and with a 0 at the end, so one list tests both the sorting and the dropping.
    // The remaining 50, 55 and 60 give the average of 55 in the pill below.
    fields.hrSamples = samplesOf<int>(
        {{minutesAfter(2), 60}, {nightStart, 50}, {minutesAfter(1), 55}, {minutesAfter(3), 0}});
    fields.breathingSamples = samplesOf<double>({{nightStart, 14.0}, {minutesAfter(1), 14.52}});
    const sleep::Sleep night = nightOf(fields);
    const QStringList all = sleepChartVariables;
    // The heart rate variability has no samples in this night and is therefore not offered, though
    // it was asked for.
    EXPECT_EQ(availableSleepChartVariables(night, all),
              (QStringList{QStringLiteral("hr"), QStringLiteral("breathing")}));
    const auto series =
        sleepChartSeries(night, availableSleepChartVariables(night, all), {}, false, false);
    ASSERT_EQ(series.size(), 2u);
    // The points come sorted by time, without the heart rate of 0.
    ASSERT_EQ(series[0].points.size(), 3u);
    EXPECT_EQ(series[0].points.front().value, 50.0);
    EXPECT_EQ(series[0].points.back().value, 60.0);
    EXPECT_EQ(sleepSeriesSummary(series[0], false).pills,
              (QStringList{"Max 60 bpm", "Avg 55 bpm", "Min 50 bpm"}));
    EXPECT_EQ(sleepSeriesSummary(series[1], false).pills,
              (QStringList{"Max 14.5 breath/min", "Avg 14.3 breath/min", "Min 14.0 breath/min"}));
    EXPECT_EQ(sleepSeriesSummary(series[1], true).pills[1], QStringLiteral("Ka 14.3 hengitys/min"));
    EXPECT_EQ(series[0].color, (widget_spec::ArgbColor{0xFFD32F2FU}));
    EXPECT_EQ(sleepVariableColor(QStringLiteral("hr"), true),
              (widget_spec::ArgbColor{0xFFF44336U}));

    // The chart keeps a breathing value of 0, so the average is (0 + 15) / 2 = 7.5 and the minimum
    // 0.0. The statistics table above skips such a sample, so the two can differ for the same
    // night.
    fields.breathingSamples = samplesOf<double>({{nightStart, 0.0}, {minutesAfter(1), 15.0}});
    const auto withZero =
        sleepChartSeries(nightOf(fields), {QStringLiteral("breathing")}, {}, false, false);
    ASSERT_EQ(withZero.size(), 1u);
    EXPECT_EQ(withZero[0].average, 7.5);
    EXPECT_EQ(sleepSeriesSummary(withZero[0], false).pills[2],
              QStringLiteral("Min 0.0 breath/min"));
}

TEST(SleepMultiTypeDataTest, ValuesAreKeptOrDroppedByTheirVariablesRule)
{
    struct Case
    {
        // What goes in; the empty optional in the third field means the sample is dropped.
        double value;
        const char *key;
        std::optional<double> kept;
    };

    // Heart rate and its variability must be above 0, while breathing may be 0 but not below. The
    // 5 for spo2 would pass either rule, so it is the unknown key that drops it.
    const std::vector<Case> cases{{0, "hr", std::nullopt},
                                  {-1, "hrv", std::nullopt},
                                  {0, "breathing", 0.0},
                                  {-0.1, "breathing", std::nullopt},
                                  {61, "hr", 61.0},
                                  {5, "spo2", std::nullopt}};
    for (const Case &one : cases) {
        SCOPED_TRACE(one.key);
        EXPECT_EQ(normalizeSleepSampleValue(one.value, QString::fromLatin1(one.key)), one.kept);
    }
    // Halves away from zero.
    EXPECT_EQ(formatSleepVariableValue(QStringLiteral("hr"), 54.5, false),
              QStringLiteral("55 bpm"));
    EXPECT_EQ(formatSleepVariableValue(QStringLiteral("hrv"), 44.49, false),
              QStringLiteral("44 ms"));
}

TEST_F(SleepChartWidgetTest, AMultiTypeChartShowsNoDataOrChipsThatHideItsSeries)
{
    // No hover is checked here, so the process-wide registry will do. The link tests below make
    // their own, because they count subscribers.
    const auto controller =
        std::make_shared<SleepChartsController>(runtime::ServiceRegistry::instance());
    SleepFields zeros;
    // Samples exist, but each is dropped as 0, so the chart has to judge by the values left over
    // and not by the list being empty.
    zeros.hrSamples = samplesOf<int>({{nightStart, 0}, {minutesAfter(1), 0}});
    SleepMultiTypeChart empty(nightOf(zeros), QStringLiteral("hr_chartn1"), controller, {"hr"});
    empty.resize(600, 360);
    empty.show();
    tavrolo::testing::settleEvents();
    auto *noData = empty.findChild<QLabel *>(QStringLiteral("sleepChartNoData"));
    ASSERT_NE(noData, nullptr);
    EXPECT_TRUE(noData->isVisible());
    EXPECT_EQ(noData->text(), QStringLiteral("No data available"));
    EXPECT_FALSE(empty.pointerRegion().isVisible());

    // No HRV samples at all.
    SleepMultiTypeChart noHrv(nightOf(zeros), QStringLiteral("hrv_chartn1"), controller, {"hrv"});
    // This chart is never shown, so isVisible would be false whatever its state. isHidden tells
    // whether the label itself was hidden.
    EXPECT_FALSE(noHrv.findChild<QLabel *>(QStringLiteral("sleepChartNoData"))->isHidden());

    SleepFields both;
    both.hrSamples = samplesOf<int>({{nightStart, 50}, {minutesAfter(1), 60}});
    both.hrvSamples = samplesOf<int>({{nightStart, 40}, {minutesAfter(1), 44}});
    SleepMultiTypeChart chart(
        nightOf(both), QStringLiteral("hr_chartn1"), controller, {"hr", "hrv"});
    chart.resize(600, 360);
    chart.show();
    tavrolo::testing::settleEvents();
    EXPECT_EQ(chart.body().series().size(), 2u);
    EXPECT_EQ(chart.findChildren<QWidget *>(QStringLiteral("sleepSeriesSummary")).size(), 2);
    for (const char *key : {"hr", "hrv"}) {
        // Each chip is looked up after the click before it has settled, so no pointer from an
        // earlier state of the chart is used.
        auto *chip = chart.findChild<QWidget *>(QStringLiteral("sleepVariableChip_") + key);
        ASSERT_NE(chip, nullptr) << key;
        QTest::mouseClick(chip, Qt::LeftButton);
        tavrolo::testing::settleEvents();
    }
    // Hiding each series is a choice and not a lack of data: the plot stays, empty, without
    // summaries and without the no-data text.
    EXPECT_EQ(chart.hiddenVariables(), (QStringList{"hr", "hrv"}));
    EXPECT_TRUE(chart.body().series().empty());
    EXPECT_EQ(chart.findChild<QWidget *>(QStringLiteral("sleepSeriesSummaries")), nullptr);
    EXPECT_FALSE(chart.findChild<QLabel *>(QStringLiteral("sleepChartNoData"))->isVisible());
    EXPECT_TRUE(chart.pointerRegion().isVisible());
    // Selecting a chip again shows its series.
    QTest::mouseClick(chart.findChild<QWidget *>(QStringLiteral("sleepVariableChip_hrv")),
                      Qt::LeftButton);
    tavrolo::testing::settleEvents();
    ASSERT_EQ(chart.body().series().size(), 1u);
    EXPECT_EQ(chart.body().series()[0].kind, QStringLiteral("hrv"));

    // One variable asked for: no chips.
    SleepMultiTypeChart single(nightOf(both), QStringLiteral("hrv_chartn1"), controller, {"hrv"});
    // Although the night has both variables, the chips depend on what was asked for; with a single
    // one there is nothing to switch.
    EXPECT_EQ(single.findChild<QWidget *>(QStringLiteral("sleepVariableChip_hrv")), nullptr);
}

// --- the link of a night's charts ----------------------------------------------------------------

// A night's charts linked by a controller over a hover bus of their own.
class SleepChartLinkTest : public SleepChartWidgetTest
{
protected:
    void SetUp() override
    {
        // The base fixture's setup would be skipped without this call, as the override replaces
        // it.
        SleepChartWidgetTest::SetUp();
        // The bus has to be in the registry before the controller is made from it.
        m_registry.put<training_providers::ChartHoverBus>(m_bus);
        m_controller = std::make_shared<SleepChartsController>(m_registry);
    }

    runtime::ServiceRegistry m_registry;
    // Initialised with the fixture, so it exists before SetUp runs. Each test gets a new fixture,
    // so subscriber counts start at 0.
    const std::shared_ptr<graph::ChartHoverBusService> m_bus =
        std::make_shared<graph::ChartHoverBusService>();
    std::shared_ptr<SleepChartsController> m_controller;
};

TEST_F(SleepChartLinkTest, HoveringTheEnteredChartMovesTheOtherChartsTrackballAndLeavingHidesBoth)
{
    SleepFields fields;
    fields.id = QStringLiteral("n7");
    // Both charts have samples at the same three times, so a hover at the half hour has an exact
    // counterpart in the other one.
    fields.hrSamples =
        samplesOf<int>({{nightStart, 50}, {minutesAfter(30), 55}, {minutesAfter(60), 52}});
    fields.hrvSamples =
        samplesOf<int>({{nightStart, 40}, {minutesAfter(30), 48}, {minutesAfter(60), 45}});
    const sleep::Sleep night = nightOf(fields);
    QWidget page;
    auto *column = new QVBoxLayout(&page);
    auto *hr = new SleepMultiTypeChart(
        night, sleepChartId(SleepChartKind::HeartRate, night->id), m_controller, {"hr"}, &page);
    auto *hrv = new SleepMultiTypeChart(
        night, sleepChartId(SleepChartKind::Hrv, night->id), m_controller, {"hrv"}, &page);
    column->addWidget(hr);
    column->addWidget(hrv);
    page.resize(600, 720);
    page.show();
    tavrolo::testing::settleEvents();
    // The charts subscribe by themselves, in the order they were made. An id is the kind's prefix
    // followed by the night's id.
    ASSERT_EQ(m_bus->subscribers().size(), 2u);
    EXPECT_EQ(m_bus->subscribers()[0].chartId, QStringLiteral("hr_chartn7"));
    EXPECT_EQ(m_bus->subscribers()[1].chartId, QStringLiteral("hrv_chartn7"));

    const double halfHour = static_cast<double>(minutesAfter(30).millisecondsSinceEpoch());
    const auto hoverHrAt = [&](double x) {
        // Read at the time of the hover, when the page has its final layout; an earlier frame
        // would place the pointer wrongly.
        const auto frame = hr->body().canvas().frame();
        QTest::mouseMove(&hr->body().canvas(),
                         QPointF(frame.xToPixel(x), frame.plot.center().y()).toPoint());
        tavrolo::testing::settleEvents();
    };
    // Entering comes first because it names the active chart, whose hover the others then follow.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&hr->pointerRegion(), &enter);
    EXPECT_EQ(m_bus->activeChartId(), QStringLiteral("hr_chartn7"));
    hoverHrAt(halfHour);
    ASSERT_TRUE(hrv->body().hoverController().hoveredX());
    // The samples are 30 minutes apart and the pointer is at most half a pixel off, so the nearest
    // sample is the half hour itself and the match is exact.
    EXPECT_EQ(*hrv->body().hoverController().hoveredX(), halfHour);
    EXPECT_TRUE(hrv->body().trackball().lineX());

    QEvent leave(QEvent::Leave);
    // Leaving must clear the charts on both sides; a line left standing in the other chart would
    // point at an instant nobody is hovering.
    QApplication::sendEvent(&hr->pointerRegion(), &leave);
    tavrolo::testing::settleEvents();
    EXPECT_FALSE(m_bus->activeChartId());
    EXPECT_FALSE(hr->body().hoverController().hoveredX());
    EXPECT_FALSE(hrv->body().hoverController().hoveredX());
    EXPECT_FALSE(hrv->body().trackball().lineX());

    // A chart removes its subscription when it is destroyed, so the bus doesn't keep an entry for
    // a widget that is gone. Qt also takes the deleted child off the page, so the page won't
    // delete it again.
    delete hrv;
    ASSERT_EQ(m_bus->subscribers().size(), 1u);
    EXPECT_EQ(m_bus->subscribers()[0].chartId, QStringLiteral("hr_chartn7"));
}

TEST_F(SleepChartLinkTest, TheHypnogramIsSubscribedUnderItsIdAndShowsTheEmptyText)
{
    SleepFields fields;
    fields.id = QStringLiteral("n2");
    fields.hypnogram = samplesOf<SleepPhase>(
        {{nightStart, SleepPhase::Light}, {minutesAfter(30), SleepPhase::Deep}});
    {
        SleepHypnogramChart chart(
            nightOf(fields), sleepChartId(SleepChartKind::Hypnogram, "n2"), m_controller);
        ASSERT_EQ(m_bus->subscribers().size(), 1u);
        EXPECT_EQ(m_bus->subscribers()[0].chartId, QStringLiteral("sleep_hypnogramn2"));
        EXPECT_EQ(m_bus->subscribers()[0].axisType, training_providers::ChartAxisType::DateTime);
        // Without stages there is nothing to hover, so the chart leaves the bus and comes back
        // with the next night that has some. Its id is given at construction, so the other id of
        // the empty night has no effect on it.
        chart.setNight(nightOf({}));
        EXPECT_TRUE(m_bus->subscribers().empty());
        auto *empty = chart.findChild<QLabel *>();
        ASSERT_NE(empty, nullptr);
        EXPECT_EQ(empty->text(), QStringLiteral("No sleep stage data available"));
        chart.setNight(nightOf(fields));
        EXPECT_EQ(m_bus->subscribers().size(), 1u);
    }
    // The chart ended with the block above, and its subscription with it.
    EXPECT_TRUE(m_bus->subscribers().empty());
}

// --- the multi-night graph ----------------------------------------------------------------------

SleepMultiSessionSeries
seriesOf(const char *label, std::vector<std::pair<double, double>> points, bool hypnogram = false)
{
    // Stages jump from level to level and are drawn as steps, values as a curve; the two flags are
    // kept opposite.
    SleepMultiSessionSeries series{.label = QString::fromLatin1(label),
                                   .color = {0xFF2196F3U},
                                   .isStepLine = hypnogram,
                                   .isCurved = !hypnogram};
    // Points carry no original time unless a test sets it.
    for (const auto &[x, y] : points)
        series.points.push_back({x, y});
    return series;
}

TEST(SleepMultiNightDataTest, YRangesCoverStagesOrValuesWithAMargin)
{
    struct Case
    {
        const char *name;
        std::vector<SleepMultiSessionSeries> series;
        // Tells that the hypnogram is selected somewhere, which is not the same as its being among
        // these series.
        bool hypnogram;
        SleepGraphRange range;
    };

    // Stages run from 1 to 4 and get the fixed range 0 to 5. Values get a margin of a tenth of
    // their span plus 1: for 48 to 60 that is 1.2 + 1 = 2.2, hence 45.8 to 62.2. A lower end
    // pushed below 0 is held at 0, as with 0.5 - 1.15, unless a value is itself negative. Without
    // points the range is 0 to 100.
    const std::vector<Case> cases{
        {"hypnogram", {seriesOf("Hypnogram", {{0, 1}, {60, 4}}, true)}, true, {0, 5}},
        {"hypnogram and heart rate on one side",
         {seriesOf("Hypnogram", {{0, 2}}, true), seriesOf("Hr", {{0, 48}, {60, 60}})},
         true,
         {0, 5}},
        {"heart rate", {seriesOf("Hr", {{0, 48}, {60, 60}})}, false, {45.8, 62.2}},
        {"heart rate with the hypnogram selected elsewhere",
         {seriesOf("Hr", {{0, 48}, {60, 60}})},
         true,
         {45.8, 62.2}},
        {"small values stay above 0",
         {seriesOf("Breathing", {{0, 0.5}, {60, 2}})},
         false,
         {0, 3.15}},
        {"negative values go below", {seriesOf("Hrv", {{0, -2}, {60, 8}})}, false, {-4, 10}},
        {"no points", {}, false, {0, 100}},
    };
    for (const Case &one : cases) {
        SCOPED_TRACE(one.name);
        const SleepGraphRange range = multiNightYRange(one.series, one.hypnogram);
        // Tenths have no exact binary form, so the ends are compared with a tolerance.
        EXPECT_NEAR(range.min, one.range.min, 1e-9);
        EXPECT_NEAR(range.max, one.range.max, 1e-9);
    }
}

TEST(SleepMultiNightDataTest, TimeIntervalsAimAtSixLabelsAndLabelsCountWholeHours)
{
    struct Interval
    {
        double maxX;
        std::optional<double> seconds;
    };

    // A sixth of the span is taken up to a round step: 28800 / 6 = 4800 becomes 7200, and 600 / 6
    // = 100 becomes 300. For three days and 30 seconds the sixth is 43205, which goes up to the
    // next whole minute, 43260. A span of 0 has no interval.
    for (const Interval &one : std::vector<Interval>{{28800, 7200},
                                                     {600, 300},
                                                     {172800, 28800},
                                                     {60, 60},
                                                     {86400 * 3 + 30, 43260},
                                                     {0, std::nullopt}}) {
        SCOPED_TRACE(one.maxX);
        EXPECT_EQ(multiNightTimeInterval(0, one.maxX), one.seconds);
    }

    struct Label
    {
        double x;
        const char *text;
    };

    // Hours run on past 24 and don't wrap into a day: 93784 is 26 · 3600 + 3 · 60 + 4. Fractions
    // of a second are cut, so 59.9 doesn't yet read as a minute.
    for (const Label &one : std::vector<Label>{{0, "00:00:00"},
                                               {7200, "02:00:00"},
                                               {5400, "01:30:00"},
                                               {93784, "26:03:04"},
                                               {59.9, "00:00:59"}}) {
        SCOPED_TRACE(one.text);
        EXPECT_EQ(elapsedTimeLabel(one.x), QString::fromLatin1(one.text));
    }
}

TEST(SleepMultiNightDataTest, NearestPointsAreFoundByBinarySearchTheFirstWinningATie)
{
    // The points must be in ascending x for a binary search. The two at 10 show what happens with
    // duplicates.
    std::vector<SleepMultiSessionPoint> points{{0, 1}, {10, 2}, {10, 3}, {20, 4}, {30, 5}};

    struct Case
    {
        double x;
        std::size_t index;
    };

    // 5 is as far from 0 as from 10 and gives the earlier point. 15 is midway between 10 and 20
    // and gives index 1, the first of the two at 10, not index 2. Values beyond either end give
    // the end point.
    for (const Case &one :
         std::vector<Case>{{-5, 0}, {4, 0}, {5, 0}, {6, 1}, {10, 1}, {15, 1}, {16, 3}, {99, 4}}) {
        SCOPED_TRACE(one.x);
        EXPECT_EQ(nearestPointIndex(points, one.x), one.index);
    }
    // No points give no index, so a caller has to check before it uses the result.
    EXPECT_FALSE(nearestPointIndex({}, 3));
}

TEST(SleepMultiNightDataTest, TheTooltipNamesStagesAndTheFirstSeriesSampleTime)
{
    SleepMultiSessionSeries hypnogram =
        seriesOf("04.03.2024 oura - Hypnogram", {{0, 2}, {60, 3}, {120, 4.4}}, true);
    hypnogram.points[1].originalTimestamp = DateTime::local(2024, 3, 4, 23, 11, 5);
    SleepMultiSessionSeries hr = seriesOf("04.03.2024 oura - Hr", {{0, 50}, {55, 52.26}});
    hr.opacity = 0.5;
    // The series without points comes first, so the tooltip must pass over it both for its entries
    // and for the time in the title.
    const std::vector<SleepMultiSessionSeries> series{
        SleepMultiSessionSeries{.label = "empty"}, hypnogram, hr};
    EXPECT_FALSE(multiNightTooltip(series, std::nullopt));
    const auto tooltip = multiNightTooltip(series, 62);
    ASSERT_TRUE(tooltip);
    // The elapsed time is the pointer's own 62 seconds, while the time in brackets belongs to the
    // nearest point, the one at 60.
    EXPECT_EQ(tooltip->title, QStringLiteral("00:01:02 (23:11:05)"));
    EXPECT_EQ(tooltip->cardStyle, chart_core::ChartTooltipCardStyle::PlainText);
    ASSERT_EQ(tooltip->entries.size(), 2u);
    EXPECT_EQ(tooltip->entries[0].value, QStringLiteral("REM"));
    // The nearest heart rate point is at 55, and its 52.26 is shown with one decimal.
    EXPECT_EQ(tooltip->entries[1].value, QStringLiteral("52.3"));
    // Half of 255 is 127.5, which rounds to 128: the entry takes on the opacity of its series.
    EXPECT_EQ(tooltip->entries[1].color.alpha(), 128);
    // Only the first series with points may add its time; a rounded 4.4 is awake.
    const auto later = multiNightTooltip(std::vector{hr, hypnogram}, 130);
    EXPECT_EQ(later->title, QStringLiteral("00:02:10"));
    EXPECT_EQ(later->entries[1].value, QStringLiteral("Awake"));
    EXPECT_EQ(multiNightStageName(0), QStringLiteral("Unknown"));
    EXPECT_EQ(multiNightChipLabel(QStringLiteral("hRV")), QStringLiteral("Hrv"));
}

TEST(SleepMultiNightDataTest, LayersLabelStagesOrValuesAndShareThePlotRoom)
{
    const std::vector<SleepMultiSessionSeries> left{
        seriesOf("Hypnogram", {{0, 1}, {28800, 4}}, true)};
    const auto data = multiNightLayer({left, {0, 28800}, true, true, false});
    EXPECT_EQ(data.minY, 0);
    EXPECT_EQ(data.maxY, 5);
    ASSERT_EQ(data.lineSeries.size(), 1u);
    EXPECT_TRUE(data.lineSeries[0].isStepLine);
    EXPECT_FALSE(data.lineSeries[0].showDots);
    ASSERT_TRUE(data.titles.left.shown);
    EXPECT_EQ(data.titles.left.interval, 1.0);
    QStringList levels;
    // The labels are asked for at the range's edges and between stages as well: 0, 5 and 2.5 stand
    // for no stage and stay blank.
    for (const double y : {0.0, 1.0, 2.0, 2.5, 3.0, 4.0, 5.0})
        levels.push_back(data.titles.left.labelBuilder(y, {}).text);
    EXPECT_EQ(levels, (QStringList{"", "Deep", "Light", "", "REM", "Awake", ""}));
    EXPECT_EQ(data.titles.bottom.interval, 7200.0);
    EXPECT_EQ(data.titles.left.fontSize, 10.0);
    EXPECT_EQ(data.titles.bottom.fontSize, 9.0);
    EXPECT_EQ(data.titles.bottom.labelBuilder(7200, {}).text, QStringLiteral("02:00:00"));
    EXPECT_FALSE(data.titles.right.shown);

    const std::vector<SleepMultiSessionSeries> values{seriesOf("Hr", {{0, 48}, {600, 60}})};
    // The two calls differ in the fourth value only, which decides the side: true gives the left
    // axis and the time labels, false the right axis without time labels.
    const auto first = multiNightLayer({values, {0, 600}, false, true, true});
    const auto second = multiNightLayer({values, {0, 600}, false, false, true});
    EXPECT_EQ(first.titles.left.labelBuilder(52.4, {}).text, QStringLiteral("52"));
    EXPECT_TRUE(first.lineSeries[0].curved);
    EXPECT_TRUE(second.titles.right.shown);
    EXPECT_FALSE(second.titles.left.shown);
    EXPECT_FALSE(second.titles.bottom.shown);
    // Both plots are the same rectangle.
    const QSizeF size(500, 300);
    // The layers lie on top of each other, so a time must fall on the same pixel in both. Each
    // layer therefore has to leave room for the titles that only the other one draws.
    EXPECT_EQ(chart_core::chartPlotRect(size, first.titles, first.padding),
              chart_core::chartPlotRect(size, second.titles, second.padding));
}

metric_query::Row nightRow(const QString &id, const DateTime &start, int offsetMinutes)
{
    metric_query::Row row;
    row.set(QStringLiteral("oura.sleep.id"), id);
    row.set(QStringLiteral("oura.sleep.integration"), QStringLiteral("oura"));
    row.set(QStringLiteral("oura.sleep.start_time"), start.millisecondsSinceEpoch());
    metric_query::Row hr;
    metric_query::Row hypnogram;
    for (int minute = 0; minute <= 60; minute += 10) {
        // The offset moves the samples against the night's start, so two nights needn't have
        // theirs at the same elapsed times.
        const QString key = QString::number(
            start.add(std::chrono::minutes(minute + offsetMinutes)).millisecondsSinceEpoch());
        // Runs 50, 51, 52 and starts over, giving seven samples from minute 0 to minute 60.
        hr.set(key, 50 + (minute / 10) % 3);
        hypnogram.set(key, QStringLiteral("SleepPhase.light"));
    }
    row.set(QStringLiteral("oura.sleep.hr_samples"), hr);
    row.set(QStringLiteral("oura.sleep.hypnogram"), hypnogram);
    return row;
}

TEST_F(SleepChartWidgetTest, TheMultiNightGraphFollowsTheSelection)
{
    sleep::SleepMultiSessionGraphProvider provider;
    // A night with an id and a start but no sample columns, so the provider finds no variable to
    // offer.
    metric_query::Row bare;
    bare.set(QStringLiteral("oura.sleep.id"), QStringLiteral("x"));
    bare.set(QStringLiteral("oura.sleep.integration"), QStringLiteral("oura"));
    bare.set(QStringLiteral("oura.sleep.start_time"), nightStart.millisecondsSinceEpoch());
    provider.initialize({bare});
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    auto *graph = new SleepMultiSessionGraph(provider, &window);
    column->addWidget(graph);
    window.resize(800, 500);
    window.show();
    tavrolo::testing::settleEvents();
    // No chips, no selection: the body, which has nothing to draw.
    ASSERT_NE(graph->body(), nullptr);
    EXPECT_TRUE(graph->body()->emptyText().isVisible());
    EXPECT_EQ(graph->body()->emptyText().text(),
              QStringLiteral("No data available for selected variables."));

    // Initialised again while the graph is alive: the graph has to pick up the new nights by
    // itself and starts with the heart rate selected.
    provider.initialize(
        {nightRow("a", nightStart, 0), nightRow("b", nightStart.addCalendarDays(1), 5)});
    tavrolo::testing::settleEvents();
    ASSERT_NE(graph->body(), nullptr);
    EXPECT_FALSE(graph->body()->emptyText().isVisible());
    ASSERT_EQ(graph->body()->layers().size(), 1u);
    QTest::mouseClick(graph->findChild<QWidget *>(QStringLiteral("sleepMultiSessionChip_hr")),
                      Qt::LeftButton);
    tavrolo::testing::settleEvents();
    EXPECT_TRUE(provider.selectedVariables().isEmpty());
    // Having variables but none selected is a different state from having none at all: the body is
    // gone and a hint takes its place, so body() must be checked for null after a change of
    // selection.
    EXPECT_EQ(graph->body(), nullptr);
    auto *select = graph->findChild<QLabel *>(QStringLiteral("sleepMultiSessionSelectVariables"));
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->text(), QStringLiteral("Select variables to display."));

    // The popover's checkbox selects the hypnogram; its axis reads stages.
    graph->toggleVisualizations();
    tavrolo::testing::settleEvents();
    ASSERT_NE(graph->visualizationsPopover(), nullptr);
    EXPECT_EQ(graph->visualizationsPopover()->width(), 288);
    auto *showHypnogram =
        graph->visualizationsPopover()->findChild<QWidget *>(QStringLiteral("sleepShowHypnogram"));
    ASSERT_NE(showHypnogram, nullptr);
    QTest::mouseClick(showHypnogram, Qt::LeftButton);
    tavrolo::testing::settleEvents();
    EXPECT_EQ(provider.selectedVariables(), QStringList{QStringLiteral("hypnogram")});
    ASSERT_NE(graph->body(), nullptr);
    ASSERT_EQ(graph->body()->layers().size(), 1u);
    const auto &layer = graph->body()->layers()[0]->data();
    // The stage range replaces the one for values, as the hypnogram is now the only variable
    // selected.
    EXPECT_EQ(layer.minY, 0);
    EXPECT_EQ(layer.maxY, 5);
    EXPECT_EQ(layer.titles.left.labelBuilder(1, {}).text, QStringLiteral("Deep"));
    graph->toggleVisualizations();
    tavrolo::testing::settleEvents();
    // A second toggle closes the popover, after which the accessor gives null.
    EXPECT_EQ(graph->visualizationsPopover(), nullptr);

    // The hover shows the line and the card at the nearest points.
    SleepMultiSessionGraphBody &body = *graph->body();
    // Ten minutes into the nights, in seconds from their start.
    body.hoverController().showAtX(600);
    tavrolo::testing::settleEvents();
    EXPECT_TRUE(body.trackball().lineX());
    EXPECT_TRUE(body.trackball().cardRect());
    // One legend entry for each of the two nights.
    EXPECT_EQ(body.findChildren<QWidget *>(QStringLiteral("sleepMultiSessionLegendEntry")).size(),
              2);
}

} // namespace
} // namespace tavrolo::sleep_ui
