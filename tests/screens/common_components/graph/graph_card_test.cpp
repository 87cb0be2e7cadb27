#include "common_components/widget_controllers/widget_controller_registry.h"
#include "l10n/l10n.h"
#include "runtime/service_registry.h"
#include "screens/common_components/display_blocks/date_menu.h"
#include "screens/common_components/graph/chart_hover_bus_service.h"
#include "screens/common_components/graph/graph_context_menu.h"
#include "screens/common_components/graph/graph_correlation_input.h"
#include "screens/common_components/graph/graph_dashboard_card.h"
#include "screens/common_components/graph/graph_widget_state_notifier.h"
#include "screens/common_components/graph/graph_with_data_query.h"
#include "screens/common_components/graph/mobile_graph_stats_table.h"
#include "tests/screens/common_components/graph/daily_chart_rows.h"
#include "ui_kit/chart_core/chart_inspect_controller.h"
#include "ui_kit/charts/chart_inspect_scope.h"
#include "ui_kit/charts/graph_floating_title.h"
#include "ui_kit/charts/multi_type_graph_widget.h"
#include "ui_kit/dashboard_cards/dashboard_widget_with_action_buttons.h"

#include <QAbstractButton>
#include <QDate>
#include <QLabel>
#include <qcoro/qcorotask.h>
#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

#include <memory>

namespace tavrolo::graph {
namespace {

using chart_core::TavroloVariableWithData;
using widget_spec::Json;
using widget_spec::XAxisType;

TEST(GraphCorrelationInputTest, HandsOnTheOverlayFieldsWithDefaults)
{
    EXPECT_FALSE(graphCorrelationInput(Json::object()));

    const Json full{
        {"correlationMatrix", {{"HR", {{"HR", 1.0}, {"Pace", -0.5}}}, {"Pace", {{"HR", -0.5}}}}},
        {"selectedMetrics", {"HR"}},
        {"mode", "heatmap"},
        {"variableColors", {{"HR", 0xFFFF0000U}}},
        {"allVariableNames", {"HR", "Pace"}},
        {"variableDataPoints", {{"HR", {1.0, 2.0}}}},
    };
    const auto input = graphCorrelationInput(full);
    ASSERT_TRUE(input);
    ASSERT_EQ(input->correlationMatrix.at(QStringLiteral("HR")).size(), 2u);
    // Each row keeps the order it was built in.
    EXPECT_EQ(input->correlationMatrix.at(QStringLiteral("HR"))[1],
              std::make_pair(QStringLiteral("Pace"), -0.5));
    EXPECT_EQ(input->selectedMetrics, QStringList{QStringLiteral("HR")});
    EXPECT_EQ(input->variableColors.at(QStringLiteral("HR")).argb, 0xFFFF0000U);
    EXPECT_EQ(input->allVariableNames, (QStringList{QStringLiteral("HR"), QStringLiteral("Pace")}));
    EXPECT_TRUE(input->hasValidData());

    // Any other key present: every field takes its empty default.
    const auto sparse = graphCorrelationInput(Json{{"mode", "none"}});
    ASSERT_TRUE(sparse);
    EXPECT_TRUE(sparse->correlationMatrix.empty());
    EXPECT_TRUE(sparse->selectedMetrics.isEmpty());
    EXPECT_TRUE(sparse->variableColors.empty());
    EXPECT_TRUE(sparse->allVariableNames.isEmpty());
}

// One entry that comes after a wait, as entries read from the stores do.
QCoro::Task<std::vector<kit::TavroloMenuItem>> menuEntryLater(QString label)
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(5));
    std::vector<kit::TavroloMenuItem> items(1);
    items.front().label = label;
    co_return items;
}

std::vector<kit::TavroloMenuItem>
menuAt(Json x, std::vector<Json> rows, XAxisType axis, runtime::ServiceRegistry &registry)
{
    QWidget context;
    return QCoro::waitFor(graphContextMenuItems(
        {.xValue = std::move(x), .rows = std::move(rows)}, axis, &context, registry));
}

TEST(GraphContextMenuTest, SessionRowsDatesAndNothing)
{
    runtime::ServiceRegistry registry;
    const Json session{{"id", "s1"}, {"training.distance", 5000}};
    EXPECT_TRUE(menuAt(1, {session}, XAxisType::Record, registry).empty());

    // Each owner's entries, in the order installed; one owner's install keeps the others'.
    installTrainingSessionMenuItems(registry, QStringLiteral("page"), [](QWidget *, Json) {
        return menuEntryLater(QStringLiteral("Open session"));
    });
    installTrainingSessionMenuItems(registry, QStringLiteral("tags"), [](QWidget *, Json) {
        return menuEntryLater(QStringLiteral("Tag session"));
    });
    Json seenRow;
    installTrainingSessionMenuItems(
        registry, QStringLiteral("page"), [&seenRow](QWidget *, Json row) {
            seenRow = row;
            return menuEntryLater(QStringLiteral("Open session again"));
        });
    const auto sessionItems = menuAt(1, {session}, XAxisType::Record, registry);
    removeTrainingSessionMenuItems(registry, QStringLiteral("tags"));
    const auto withoutTags = menuAt(1, {session}, XAxisType::Record, registry);
    installTrainingSessionMenuItems(registry, QStringLiteral("page"), {});
    ASSERT_EQ(sessionItems.size(), 2u);
    EXPECT_EQ(sessionItems[0].label, QStringLiteral("Open session again"));
    EXPECT_EQ(sessionItems[1].label, QStringLiteral("Tag session"));
    EXPECT_EQ(seenRow, session);
    ASSERT_EQ(withoutTags.size(), 1u);
    EXPECT_TRUE(menuAt(1, {session}, XAxisType::Record, registry).empty());

    // A day's menu holds the date menu's installed entries; none installed, no menu.
    EXPECT_TRUE(menuAt("2024-06-03", {session}, XAxisType::Date, registry).empty());
    display_blocks::installAssignTagEntry(registry, [](QWidget *, common::DateTime) {});
    const auto dayItems = menuAt("2024-06-03", {session}, XAxisType::Date, registry);
    display_blocks::removeDateMenuEntry(registry, display_blocks::DateMenuEntry::assignTag);
    ASSERT_EQ(dayItems.size(), 2u);
    EXPECT_FALSE(dayItems.front().enabled) << "the date heading";
    EXPECT_TRUE(menuAt("2024-06-03", {session}, XAxisType::Week, registry).empty());
    EXPECT_TRUE(
        menuAt(1, {Json{{"id", "n"}, {"sleep.duration", 1}}}, XAxisType::Record, registry).empty());
}

// The chart goes while the first owner's entries are read: the next owner is handed no chart
// (a null context), never the gone one.
TEST(GraphContextMenuTest, AnOwnerReadAfterTheChartWentGetsNoChart)
{
    runtime::ServiceRegistry registry;
    auto context = std::make_unique<QWidget>();
    installTrainingSessionMenuItems(registry, QStringLiteral("first"), [&context](QWidget *, Json) {
        context.reset();
        return menuEntryLater(QStringLiteral("Open session"));
    });
    std::vector<QWidget *> handed;
    installTrainingSessionMenuItems(
        registry, QStringLiteral("second"), [&handed](QWidget *at, Json) {
            handed.push_back(at);
            return menuEntryLater(QStringLiteral("Tag session"));
        });
    const Json session{{"id", "s1"}, {"training.distance", 5000}};
    const auto items = QCoro::waitFor(graphContextMenuItems(
        {.xValue = 1, .rows = {session}}, XAxisType::Record, context.get(), registry));
    EXPECT_EQ(items.size(), 2u);
    EXPECT_EQ(handed, (std::vector<QWidget *>{nullptr}));
}

TavroloVariableWithData dailySeries(const char *metric, int days, double base)
{
    TavroloVariableWithData series;
    series.variable.key = QString::fromLatin1(metric);
    series.variable.metric = series.variable.key;
    series.variable.name = series.variable.key;
    for (int day = 0; day < days; ++day)
        appendDayRows(series, QDate(2024, 6, 3).addDays(day), base + day);
    return series;
}

class GraphCardTest : public ::testing::Test
{
protected:
    void TearDown() override { l10n::L10n::setActive(std::nullopt); }

    /// No chart presentation: the controller's first update leaves the state the test sets.
    static widget_spec::TavroloWidgetSpecV2 chartSpec(const QString &id)
    {
        return widget_spec::TavroloWidgetSpecV2{}.copyWith(
            {.id = id, .title = QStringLiteral("Riding")});
    }

    std::shared_ptr<GraphWithDataQueryController> controllerFor(const QString &id)
    {
        return widget_controllers::getOrCreateWidgetController<GraphWithDataQueryController>(
            id,
            [this, id] {
                return std::make_shared<GraphWithDataQueryController>(chartSpec(id), m_registry);
            },
            m_registry);
    }

    /// Loaded with three daily series on a date axis.
    static void showData(GraphWithDataQueryController &controller, bool correlations)
    {
        controller.isLoading.set(false);
        auto config = controller.graphConfig();
        config.xAxisType = XAxisType::Date;
        config.showLegend = true;
        config.showCorrelations = correlations;
        config.correlationMode = widget_spec::CorrelationMode::Heatmap;
        controller.graphConfig.set(config);
        controller.seriesData.set({dailySeries("training.distance", 7, 10),
                                   dailySeries("sleep.hr_resting", 7, 50),
                                   dailySeries("sleep.hrv_average", 7, 60)});
        controller.hasData.set(true);
        if (correlations) {
            controller.correlationData.set(Json{
                {"correlationMatrix",
                 {{"Distance", {{"Distance", 1.0}, {"HR", 0.4}}}, {"HR", {{"Distance", 0.4}}}}},
                {"allVariableNames", {"Distance", "HR"}},
            });
        }
    }

    runtime::ServiceRegistry m_registry;
};

TEST_F(GraphCardTest, ChartGetsCorrelationsInspectAndHooks)
{
    auto controller = controllerFor(QStringLiteral("g"));
    showData(*controller, true);
    GraphWidgetStateNotifier adapter(controller->spec(), QStringLiteral("g"), m_registry);
    chart_core::ChartInspectController inspect;
    chart_core::ChartHoverController *created = nullptr;
    GraphWithDataQuery view(
        {.widgetId = QStringLiteral("g"),
         .onHoverControllerCreated =
             [&created](chart_core::ChartHoverController &hover) { created = &hover; },
         .inspectController = &inspect,
         .useMobileInspect = true},
        &adapter,
        m_registry);
    ASSERT_EQ(view.state(), GraphViewState::Chart);
    ASSERT_NE(view.chart(), nullptr);
    EXPECT_EQ(created, &view.chart()->hoverController());
    EXPECT_EQ(view.chart()->chart().inspectController(), &inspect);
    EXPECT_NE(view.chart()->chart().correlationOverlay(), nullptr);

    // Correlations off: the chart is built again, without the card.
    showData(*controller, false);
    controller->correlationData.set(Json::object());
    EXPECT_EQ(view.chartBuilds(), 2);
    EXPECT_EQ(view.chart()->chart().correlationOverlay(), nullptr);
}

TEST_F(GraphCardTest, WithoutAdapterFollowsTheControllerOfItsWidget)
{
    auto controller = std::make_shared<GraphWithDataQueryController>(
        chartSpec(QStringLiteral("own")), m_registry);
    m_registry.put<GraphWithDataQueryController>(controller, QStringLiteral("own"));
    GraphWithDataQuery view({.widgetId = QStringLiteral("own")}, nullptr, m_registry);
    controller->isLoading.set(false);
    EXPECT_EQ(view.state(), GraphViewState::Empty);
    showData(*controller, false);
    EXPECT_EQ(view.state(), GraphViewState::Chart);
    EXPECT_EQ(view.findChild<QWidget *>(QStringLiteral("editWidgetButton")), nullptr);
}

TEST_F(GraphCardTest, TextsFollowTheLanguage)
{
    l10n::L10n::setActive(l10n::AppLocalizations::finnish());
    auto controller = controllerFor(QStringLiteral("fi"));
    controller->isLoading.set(false);
    GraphWidgetStateNotifier adapter(controller->spec(), QStringLiteral("fi"), m_registry);
    GraphWithDataQuery view(
        {.widgetId = QStringLiteral("fi"), .onEditWidget = [] {}}, &adapter, m_registry);
    EXPECT_EQ(
        view.shownText(),
        QStringLiteral(
            "Ei tietoja tälle ajanjaksolle. Kokeile toista aikaväliä tai muokkaa widgettiä."));
    auto *edit = view.findChild<QAbstractButton *>(QStringLiteral("editWidgetButton"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("Muokkaa widgettiä"));

    showData(*controller, false);
    ASSERT_NE(view.statsFrame(), nullptr);
    MobileGraphStatsTable &table = view.statsFrame()->table();
    EXPECT_EQ(table.toggleText(), QStringLiteral("Näytä lisää sarjoja"));
    QStringList headers;
    for (const QLabel *label : table.findChildren<QLabel *>()) {
        if (table.layout()->indexOf(label) >= 0 && headers.size() < 4)
            headers.append(label->text());
    }
    EXPECT_EQ(headers,
              (QStringList{QStringLiteral("Sarja"),
                           QStringLiteral("Min"),
                           QStringLiteral("Ka."),
                           QStringLiteral("Maks")}));
    table.setExpanded(true);
    EXPECT_EQ(table.toggleText(), QStringLiteral("Näytä vähemmän sarjoja"));
}

TEST(GraphEmptyPictureTest, FortyPercentWithinFortyToEighty)
{
    EXPECT_EQ(graphEmptyPictureSide(50), 40);
    EXPECT_EQ(graphEmptyPictureSide(150), 60);
    EXPECT_EQ(graphEmptyPictureSide(400), 80);
}

TEST_F(GraphCardTest, CardMakesItsControllerAndFollowsTheBusAndTheFrame)
{
    auto bus = std::make_shared<ChartHoverBusService>();
    m_registry.put<training_providers::ChartHoverBus>(bus);
    const auto spec = chartSpec(QStringLiteral("card"));
    int edits = 0;
    auto *card = new GraphDashboardCard(
        spec, {.followHoverBus = true, .onEditWidget = [&edits] { ++edits; }}, m_registry);
    ASSERT_TRUE(m_registry.isRegistered<widget_controllers::AbstractTavroloWidgetController>(
        QStringLiteral("card")));
    EXPECT_NE(card->findChild<QWidget *>(QStringLiteral("editWidgetButton")), nullptr);
    EXPECT_EQ(charts::ChartInspectScope::maybeOf(&card->view()), &card->inspectController());

    auto controller = controllerFor(QStringLiteral("card"));
    showData(*controller, false);
    ASSERT_NE(card->view().chart(), nullptr);
    ASSERT_EQ(bus->subscribers().size(), 1u);
    EXPECT_EQ(bus->subscribers().front().chartId, QStringLiteral("card"));
    EXPECT_EQ(bus->subscribers().front().axisType, training_providers::ChartAxisType::DateTime);

    dashboard_cards::DashboardWidgetWithActionButtons frame(
        {.spec = spec, .contentBuilder = [card](QWidget *, const auto &) { return card; }});
    const charts::GraphFloatingTitle &title = card->view().chart()->floatingTitle();
    const double resting = title.targetOpacity();
    frame.setHovered(true);
    EXPECT_NE(title.targetOpacity(), resting);
    frame.setHovered(false);
    EXPECT_EQ(title.targetOpacity(), resting);

    // While the chart inspects, a long press stays with it.
    card->inspectController().activate();
    frame.longPress(card->view().chart());
    EXPECT_FALSE(frame.revealed());
}

TEST_F(GraphCardTest, CardWithItsOwnTagOffersNoEditor)
{
    GraphDashboardCard card(chartSpec(QStringLiteral("w")),
                            {.controllerTag = QStringLiteral("editor-w"), .onEditWidget = [] {}},
                            m_registry);
    EXPECT_TRUE(m_registry.isRegistered<widget_controllers::AbstractTavroloWidgetController>(
        QStringLiteral("editor-w")));
    EXPECT_FALSE(m_registry.isRegistered<widget_controllers::AbstractTavroloWidgetController>(
        QStringLiteral("w")));
    EXPECT_EQ(card.findChild<QWidget *>(QStringLiteral("editWidgetButton")), nullptr);
}

} // namespace
} // namespace tavrolo::graph
