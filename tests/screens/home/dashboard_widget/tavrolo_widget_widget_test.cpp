/*
 * Exercises a dashboard tile from its spec to what it shows: header, card, controller and content.
 * The fixture builds tiles against one shared registry, where a controller lives under the tile's
 * tag or, without a tag, under the widget's id; several tests rest on who shares that entry and
 * who must not. Tests that need a fixed query answer register their controller before they build
 * the tile, so that the tile picks it up. Content can also come from a content registry, which the
 * readiness and restyle tests use. Since loading and some cleaning up happen in later events, most
 * checks on shown content follow a settled event loop.
 */
#include "screens/home/dashboard_widget/tavrolo_widget_widget.h"

#include "common_components/widget_controllers/widget_controller_registry.h"
#include "data/database/tavrolo_database.h"
#include "features/home/widget_tile_notifier.h"
#include "screens/common_components/display_blocks/adaptive_card.h"
#include "screens/common_components/graph/graph_dashboard_card.h"
#include "screens/common_components/graph/graph_with_data_query.h"
#include "screens/common_components/graph/graph_with_data_query_controller.h"
#include "screens/common_components/query_widgets/data_table/data_table_with_data_query_controller.h"
#include "screens/common_components/query_widgets/data_table/list_widget_state_notifier.h"
#include "screens/home/dashboard_widget/graph_widget_content.h"
#include "screens/home/dashboard_widget/list_widget_content.h"
#include "screens/home/dashboard_widget/progress_bar_widget_content.h"
#include "screens/home/dashboard_widget/readiness_widget_content.h"
#include "screens/home/dashboard_widget/tavrolo_widget_content.h"
#include "screens/home/dashboard_widget/widget_content_bindings.h"
#include "screens/home/dashboard_widget/widget_content_registry.h"
#include "support/event_turns.h"
#include "support/temp_app_folder.h"
#include "tests/features/home/home_controller_fixture.h"
#include "ui_kit/chart_core/chart_inspect_controller.h"
#include "ui_kit/dashboard_cards/dashboard_widget_with_action_buttons.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QSignalSpy>
#include <QStyle>

namespace tavrolo::home::testing {
namespace {

using query_widgets::DataTableWithDataQueryController;
using widget_controllers::AbstractTavroloWidgetController;
using widget_spec::TavroloWidgetSpecV2;

// All widgets carry the same title and differ in id, view and dataset. The layout is changed in a
// second step on the copy, because it is edited in place through a callback.
TavroloWidgetSpecV2 widgetOf(const char *id,
                             widget_spec::WidgetPresentation presentation,
                             const char *dataset = "training",
                             bool hideHeader = false)
{
    widget_spec::MetricsQueryData data;
    data.dataset = QString::fromLatin1(dataset);
    return TavroloWidgetSpecV2{}
        .copyWith({.id = QString::fromLatin1(id),
                   .title = QStringLiteral("Weekly distance"),
                   .data = data,
                   .presentation = std::move(presentation)})
        .copyWithLayout(
            [hideHeader](widget_spec::WidgetLayout &layout) { layout.hideHeader = hideHeader; });
}

// start() from the base class comes first in tests that need the home page controller; without it
// a tile's content stays empty.
class DashboardTileTest : public HomePageControllerTest
{
protected:
    // Without a tag the controller is registered under the id of the spec. The environment points
    // to the fixture's registry, so all tiles of one test see the same controllers.
    std::unique_ptr<TavroloWidgetWidget> tile(const TavroloWidgetSpecV2 &spec,
                                              bool isFullScreen = false,
                                              std::optional<QString> tag = std::nullopt)
    {
        return std::make_unique<TavroloWidgetWidget>(
            spec, isFullScreen, std::move(tag), nullptr, TileEnvironment{.registry = &registry});
    }

    // The lookup goes through the abstract type, so tests cast the result when they care which
    // kind of controller it is.
    std::shared_ptr<AbstractTavroloWidgetController> registered(const char *tag)
    {
        return registry.find<AbstractTavroloWidgetController>(QString::fromLatin1(tag));
    }

    /// A table controller under tag whose query answers rows.
    void tableController(const char *tag,
                         const TavroloWidgetSpecV2 &spec,
                         metric_query::DomainType domain,
                         metric_query::Rows rows = {})
    {
        // An existing controller under the tag is kept, so this has to run before tile() builds
        // one with a real query.
        widget_controllers::getOrCreateWidgetController<DataTableWithDataQueryController>(
            QString::fromLatin1(tag),
            [&] {
                return std::make_shared<DataTableWithDataQueryController>(
                    domain, spec, registry, [rows](metric_query::MetricQueryParameters) {
                        // The rows are passed as an argument to the inner coroutine. Arguments are
                        // copied into the coroutine's frame, whereas a capture would belong to a
                        // temporary lambda that is gone once the task is returned.
                        return [](metric_query::Rows answer) -> QCoro::Task<metric_query::Rows> {
                            co_return answer;
                        }(rows);
                    });
            },
            registry);
    }
};

TEST_F(DashboardTileTest, HeaderFollowsTheViewAndTheLayout)
{
    start();
    // A table is the plain case: the header exists, is visible and shows the title of the spec.
    const auto table = tile(widgetOf("t", widget_spec::TablePresentation{}));
    ASSERT_NE(table->header(), nullptr);
    EXPECT_FALSE(table->header()->isHidden());
    EXPECT_EQ(table->header()->text(), QStringLiteral("Weekly distance"));

    const auto hidden =
        tile(widgetOf("h", widget_spec::TablePresentation{}, "training", /*hideHeader=*/true));
    // Hiding by layout leaves the header object in place. Tests and callers therefore have to tell
    // a hidden header from a null one, as the chart below has.
    EXPECT_TRUE(hidden->header()->isHidden());

    widget_spec::ProgressBarPresentation gauge;
    // A circular gauge hides the header without any layout setting.
    gauge.circular = true;
    const auto circular = tile(widgetOf("g", gauge));
    EXPECT_TRUE(circular->header()->isHidden());

    const auto chart = tile(widgetOf("c", widget_spec::ChartPresentation{}));
    // A chart tile has no header object at all but is still framed by a card.
    EXPECT_EQ(chart->header(), nullptr);
    EXPECT_TRUE(chart->chrome().card);

    const auto note = tile(widgetOf("n", widget_spec::NotePresentation{}));
    // A note has neither a card nor a controller, so code that reads controller() must expect
    // null.
    EXPECT_FALSE(note->chrome().card);
    EXPECT_EQ(note->controller(), nullptr);
}

// In the card of a one-cell tile the title ends before the card's actions button, which shows
// over the top right while the dashboard is edited; a short title stays centred.
TEST_F(DashboardTileTest, TheTitleStaysClearOfTheCardsActionsButton)
{
    start();

    // The same short title is centred at 200 but has to give way at 110, and the long title gets
    // its centred place back at 400. The outcome depends on the free width beside the button, not
    // on the text alone.
    const struct
    {
        const char *title;
        int width;
        bool centred;
    } cases[] = {
        {"Run", 200, true},
        {"Run", 110, false},
        {"New Widget", 110, false},
        {"Weekly distance covered this month", 110, false},
        {"Weekly distance covered this month", 400, true},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.title) + " at " + std::to_string(c.width));
        const TavroloWidgetSpecV2 spec = widgetOf("s", widget_spec::TablePresentation{})
                                             .copyWith({.title = QString::fromUtf8(c.title)});
        // The tile is built by the card through the content builder, under the parent the card
        // passes in. Editing is on so that the actions button is there to collide with.
        dashboard_cards::DashboardWidgetWithActionButtons card(
            {.spec = spec,
             .contentBuilder = [this](QWidget *parent,
                                      const TavroloWidgetSpecV2 &shown) -> QWidget * {
                 return new TavroloWidgetWidget(
                     shown, false, std::nullopt, parent, TileEnvironment{.registry = &registry});
             },
             .isEditing = true});
        card.resize(c.width, 72);
        card.show();
        // Positions are valid only after the layout has run, so nothing is measured before this.
        tavrolo::testing::settleEvents();
        QWidget *button = card.actionButton();
        ASSERT_NE(button, nullptr);
        auto *title = card.findChild<QLabel *>(QStringLiteral("widgetTileTitle"));
        ASSERT_NE(title, nullptr);
        const QFontMetrics metrics(title->font());
        // The label's own rectangle may be far wider than its text. The place where the text is
        // drawn is worked out from the font, the alignment and the contents rectangle, using the
        // text the label holds now.
        const QRect text =
            QStyle::alignedRect(title->layoutDirection(),
                                title->alignment(),
                                QSize(metrics.horizontalAdvance(title->text()), metrics.height()),
                                title->contentsRect());
        // Moved into the card's coordinates, so that it can be compared with the button and the
        // card's bounds.
        const QRect drawn(title->mapTo(&card, text.topLeft()), text.size());
        EXPECT_FALSE(drawn.intersects(button->geometry()))
            << title->text().toStdString() << " over the button";
        EXPECT_TRUE(card.rect().contains(drawn));
        if (c.centred) {
            // One pixel of tolerance absorbs the rounding of integer centres for odd and even
            // widths.
            EXPECT_NEAR(drawn.center().x(), title->mapTo(&card, title->rect().center()).x(), 1);
        }
    }
}

TEST_F(DashboardTileTest, ChangingChartToTableReplacesTheControllerUnderTheId)
{
    start();
    const auto shown = tile(widgetOf("w1", widget_spec::ChartPresentation{}));
    // The graph controller may be registered under its own type or under the abstract one; either
    // is accepted here.
    EXPECT_TRUE(
        registry.isRegistered<graph::GraphWithDataQueryController>(QStringLiteral("w1"))
        || std::dynamic_pointer_cast<graph::GraphWithDataQueryController>(registered("w1")));

    // The id stays the same while the view changes, so the old controller cannot serve any more.
    // The entry must be replaced with a table controller, and the tile must hold that same new
    // object.
    shown->setInputs(widgetOf("w1", widget_spec::TablePresentation{}), false, std::nullopt);
    EXPECT_TRUE(std::dynamic_pointer_cast<DataTableWithDataQueryController>(registered("w1")));
    EXPECT_EQ(shown->controller(), registered("w1"));
}

TEST_F(DashboardTileTest, DashboardAndFullScreenShareOneControllerAndPreviewsHaveTheirOwn)
{
    start();
    const auto spec = widgetOf("w1", widget_spec::TablePresentation{});
    const auto onDashboard = tile(spec);
    const auto fullScreen = tile(spec, true);
    // Full screen alone does not change the key in the registry; the explicit tag does. That is
    // what lets a preview be edited without touching the controller behind the dashboard.
    const auto preview = tile(spec, true, QStringLiteral("preview"));
    EXPECT_EQ(onDashboard->controller(), fullScreen->controller());
    EXPECT_NE(preview->controller(), onDashboard->controller());
    EXPECT_EQ(preview->controller(), registered("preview"));
}

TEST_F(DashboardTileTest, AnEqualDefinitionChangesNothing)
{
    start();
    const auto spec = widgetOf("w1", widget_spec::TablePresentation{});
    const auto shown = tile(spec);
    const auto controller = shown->controller();
    // The spy starts after the tile is built, so it counts just what the second, equal set of
    // inputs causes.
    QSignalSpy changed(&shown->notifier(), &WidgetTileNotifier::changed);
    shown->setInputs(spec, false, std::nullopt);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(shown->controller(), controller);
}

// A preview under its own tag must leave the dashboard's controller of the same id alone.
TEST_F(DashboardTileTest, PreviewContentBindsToItsTagNotToTheDashboardsController)
{
    start();
    const auto dashboardChart = tile(widgetOf("w1", widget_spec::ChartPresentation{}));
    const auto chartController = registered("w1");

    // Same id but another view. If the preview were keyed by its id, it would replace the chart's
    // controller in the way the test on changing a chart to a table shows.
    const auto preview =
        tile(widgetOf("w1", widget_spec::TablePresentation{}), true, QStringLiteral("preview"));
    EXPECT_EQ(registered("w1"), chartController);
    auto *list = qobject_cast<ListWidgetContent *>(preview->content()->content());
    ASSERT_NE(list, nullptr);
    // Both pointers are brought to the same abstract type so that they can be compared for
    // identity.
    EXPECT_EQ(
        std::static_pointer_cast<AbstractTavroloWidgetController>(list->adapter().controller()),
        registered("preview"));

    widget_spec::ProgressBarPresentation bar;
    // A second view under another tag repeats the check, since each kind of content creates its
    // own controller.
    const auto progressPreview = tile(widgetOf("w1", bar), true, QStringLiteral("preview-2"));
    EXPECT_EQ(registered("w1"), chartController);
}

TEST_F(DashboardTileTest, WithoutHomePageControllerTheContentIsEmpty)
{
    // The registry is left without a home page controller, and start() is not called. The content
    // must come out empty instead of failing.
    runtime::ServiceRegistry bare;
    TavroloWidgetContentV2 content(widgetOf("w1", widget_spec::TablePresentation{}),
                                   false,
                                   std::nullopt,
                                   nullptr,
                                   TileEnvironment{.registry = &bare});
    EXPECT_EQ(content.content(), nullptr);
    bare.deleteAll();
}

TEST_F(DashboardTileTest, EmptySleepTableShowsItsText)
{
    start();
    const auto spec = widgetOf("sleepTable", widget_spec::TablePresentation{}, "sleep");
    // The rows default to none, so the query succeeds with an empty answer. Registered first, this
    // controller is the one the tile finds under the id.
    tableController("sleepTable", spec, metric_query::DomainType::Sleep);
    const auto shown = tile(spec);
    // The query answers through a coroutine, and the list swaps its body for the text in a later
    // turn.
    settle();
    auto *list = qobject_cast<ListWidgetContent *>(shown->content()->content());
    ASSERT_NE(list, nullptr);
    auto *text = qobject_cast<QLabel *>(list->body());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), QStringLiteral("No sleep records"));
}

// On a home without any stored session an empty training table says so, instead of asking to
// change its range, filters or columns.
TEST_F(DashboardTileTest, EmptyTrainingTableOnAHomeWithoutSessionsSaysNoneAreStored)
{
    const tavrolo::testing::TempAppFolder folder;
    // Registered while it holds no session, so the tile can find out that nothing is stored at
    // all, as opposed to nothing in range.
    registry.put<database::TavroloDatabase>(std::make_shared<database::TavroloDatabase>());
    start();
    const auto spec = widgetOf("rides", widget_spec::TablePresentation{});
    tableController("rides", spec, metric_query::DomainType::Training);
    const auto shown = tile(spec);
    auto *list = qobject_cast<ListWidgetContent *>(shown->content()->content());
    ASSERT_NE(list, nullptr);
    const QString none = emptyTableText(metric_query::DomainType::Training, false);
    QString read;
    QElapsedTimer waited;
    waited.start();
    // The final text depends on a read of the store that ends at no fixed turn. The loop therefore
    // polls, and the limit of 10000 ms turns a text that never comes into a failed comparison
    // instead of a hang.
    while (read != none && waited.elapsed() < 10000) {
        settle();
        // The body is fetched again on every turn because it can be replaced, and it need not be a
        // label yet.
        const auto *text = qobject_cast<QLabel *>(list->body());
        read = text ? text->text() : QString();
    }
    EXPECT_EQ(read, none);
}

// On a home without any stored session an empty graph of training sessions (as the weekly
// goal) says so instead of asking for another range; a graph of other metrics keeps its text.
TEST_F(DashboardTileTest, EmptyTrainingGraphOnAHomeWithoutSessionsSaysNoneAreStored)
{
    const tavrolo::testing::TempAppFolder folder;
    registry.put<database::TavroloDatabase>(std::make_shared<database::TavroloDatabase>());
    start();

    // A metric counts as training when the training part follows another prefix as well. Sleep and
    // custom metrics must keep the graph's own text although the home is just as empty.
    const struct
    {
        const char *metric;
        bool saysNoneStored;
    } cases[] = {
        {"training.distance", true},
        {"garmin.training.ascent_total", true},
        {"sleep.duration", false},
        {"custom.my_metric", false},
    };

    // Every case gets its own id, from g0 to g3. With a shared id the second case would be handed
    // the controller of the first, with the wrong metric.
    int index = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.metric);
        widget_spec::MetricsQueryData data;
        data.metrics.push_back(
            {.key = QStringLiteral("m"), .metric = QString::fromLatin1(c.metric)});
        const auto spec =
            widgetOf(("g" + std::to_string(index++)).c_str(), widget_spec::ChartPresentation{})
                .copyWith({.data = data});
        // Its query answers no row, as on a home without sessions.
        widget_controllers::getOrCreateWidgetController<graph::GraphWithDataQueryController>(
            spec.id(),
            [&] {
                return std::make_shared<graph::GraphWithDataQueryController>(
                    spec,
                    registry,
                    graph::GraphQueryServices{.query = [](metric_query::MetricQueryParameters) {
                        // The coroutine is called on the spot and captures nothing, so the
                        // returned task depends on no lambda that has already gone.
                        return []() -> QCoro::Task<metric_query::Rows> { co_return {}; }();
                    }});
            },
            registry);
        const auto shown = tile(spec);
        auto *card = shown->findChild<graph::GraphDashboardCard *>();
        ASSERT_NE(card, nullptr);
        const QString noneStored = noTrainingSessionsStoredText();
        QElapsedTimer waited;
        waited.start();
        // The store is read after the graph shows it has nothing to chart: some turns more for
        // a graph that keeps its own text.
        int turnsShown = 0;
        // Fifty turns in the expected state are needed, not one. A graph that should keep its own
        // text would otherwise pass before the store has been read and the text could still
        // change.
        while (waited.elapsed() < 10000 && turnsShown < 50) {
            settle();
            // The inner comparison asks whether the none-stored text is shown, the outer one
            // whether that is what this case expects. One condition thus serves both kinds of
            // case.
            if (card->view().showsNoData()
                && (card->view().shownText() == noneStored) == c.saysNoneStored)
                ++turnsShown;
        }
        // The loop can also end by running out of time, so the state is checked again here,
        // outside it.
        EXPECT_TRUE(card->view().showsNoData());
        if (c.saysNoneStored)
            EXPECT_EQ(card->view().shownText(), noneStored);
        else
            EXPECT_NE(card->view().shownText(), noneStored);
        EXPECT_FALSE(card->view().shownText().isEmpty());
    }
}

TEST_F(DashboardTileTest, TrainingColumnOpensItsChart)
{
    start();
    const auto spec = widgetOf("runs", widget_spec::TablePresentation{});
    tableController("runs", spec, metric_query::DomainType::Training);
    QStringList opened;
    // The callback stands in for opening a page. It takes ownership of the chart page it is given,
    // so it has to delete it after noting the title.
    ListWidgetContent list(
        spec, std::nullopt, false, {}, registry, [&opened](QWidget *page, const QString &title) {
            opened << title;
            delete page;
        });
    list.openColumnChart(QStringLiteral("distance"));
    // Tags have no chart, so this call must not reach the callback; the list of titles keeps its
    // single entry from distance.
    list.openColumnChart(QStringLiteral("tags"));
    EXPECT_EQ(opened, QStringList{QStringLiteral("Graph: distance")});
}

TEST_F(DashboardTileTest, ReadinessShowsItsRegisteredContentInACardWithoutHeader)
{
    start();
    WidgetContentRegistry contents;
    const auto spec = widgetOf("r", widget_spec::ReadinessPresentation{});
    // The environment holds a pointer to the content registry and not a copy, so a registration
    // made later is seen by tiles built with it afterwards.
    const TileEnvironment environment{.registry = &registry, .contents = &contents};
    // The readiness content is there from the start.
    TavroloWidgetWidget builtIn(spec, false, std::nullopt, nullptr, environment);
    EXPECT_NE(qobject_cast<ReadinessWidgetContent *>(builtIn.content()->content()), nullptr);
    EXPECT_TRUE(builtIn.chrome().card);
    EXPECT_EQ(builtIn.header(), nullptr);

    // Registering for a view that already has content replaces it. The tile built before keeps
    // what it has, and the next one gets the label.
    contents.registerContent(widget_spec::WidgetView::Readiness, [](const WidgetContentInputs &) {
        return new QLabel(QStringLiteral("Readiness 82"));
    });
    TavroloWidgetWidget shown(spec, false, std::nullopt, nullptr, environment);
    auto *label = qobject_cast<QLabel *>(shown.content()->content());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Readiness 82"));
}

/// Counts the style changes a widget goes through.
class StyleChanges final : public QObject
{
public:
    // An event filter leaves the watched widget as it is, and Qt removes the filter when this
    // object is destroyed, so a counter can go before its widget.
    explicit StyleChanges(QWidget *watched) { watched->installEventFilter(this); }

    int count = 0;

protected:
    bool eventFilter(QObject * /*watched*/, QEvent *event) override
    {
        if (event->type() == QEvent::StyleChange)
            ++count;
        // Returning false lets the event go on to the widget, so watching does not change how it
        // is styled.
        return false;
    }
};

// Under the application's style sheet every move of a built subtree to another parent restyles
// each of its widgets, which made building a dashboard card slow. A content built where it is
// given to go is not moved at all; one built apart is moved once, into its place, whether the
// tile is framed by a card (the table) or not (the note).
TEST_F(DashboardTileTest, ATilesContentIsRestyledAtMostOnceAsItIsBuilt)
{
    start();
    auto *application = static_cast<QApplication *>(QCoreApplication::instance());
    // The sheet belongs to the application and outlasts this test, so the old one is kept here and
    // put back at the end.
    const QString sheet = application->styleSheet();
    application->setStyleSheet(QStringLiteral("QLabel { color: #123456; }"));
    WidgetContentRegistry contents;
    const TileEnvironment environment{.registry = &registry, .contents = &contents};
    std::unique_ptr<StyleChanges> watcher;
    // The builder captures this flag by reference, so one registered builder can serve both ways
    // of placing the content.
    bool underGivenParent = false;
    const auto content = [&](const WidgetContentInputs &in) {
        auto *box = new QWidget(underGivenParent ? in.parent : nullptr);
        auto *leaf = new QLabel(QStringLiteral("42 km"), box);
        // Watching begins once the leaf sits in its box, so what is counted comes from moves of
        // the finished subtree and not from building it.
        watcher = std::make_unique<StyleChanges>(leaf);
        return box;
    };
    contents.registerContent(widget_spec::WidgetView::Table, content);
    contents.registerContent(widget_spec::WidgetView::Note, content);

    const struct
    {
        widget_spec::WidgetPresentation presentation;
        bool underGivenParent;
        // 0 when the box is created under the parent it is given, and 1 when it starts without a
        // parent and is moved once into the tile.
        int restyles;
    } cases[] = {
        {widget_spec::TablePresentation{}, true, 0},
        {widget_spec::TablePresentation{}, false, 1},
        {widget_spec::NotePresentation{}, true, 0},
        {widget_spec::NotePresentation{}, false, 1},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.presentation.view()))
                     + " under the given parent " + std::to_string(c.underGivenParent));
        // Set before the tile is created, because the tile calls the builder while it is being
        // constructed.
        underGivenParent = c.underGivenParent;
        QWidget host;
        TavroloWidgetWidget shown(
            widgetOf("w", c.presentation), false, std::nullopt, &host, environment);
        // A null watcher would mean that the registered builder was never called and there is no
        // count to compare.
        ASSERT_NE(watcher, nullptr);
        EXPECT_EQ(watcher->count, c.restyles);
        // Dropped while the leaf still exists, and cleared so that the next case cannot pass with
        // the count of this one.
        watcher.reset();
    }
    application->setStyleSheet(sheet);
}

TEST_F(DashboardTileTest, AChartTileShowsTheDashboardGraphCardUnderItsTag)
{
    start();
    const auto dashboardChart = tile(widgetOf("c", widget_spec::ChartPresentation{}));
    auto *card = dashboardChart->findChild<graph::GraphDashboardCard *>();
    ASSERT_NE(card, nullptr);
    // The card takes the id of the widget as its chart id, the same key the controller is
    // registered under.
    EXPECT_EQ(card->chartId(), QStringLiteral("c"));
    EXPECT_TRUE(registry.isRegistered<AbstractTavroloWidgetController>(QStringLiteral("c")));

    const auto preview =
        tile(widgetOf("c", widget_spec::ChartPresentation{}), false, QStringLiteral("preview"));
    // The preview shows the same kind of card, but its controller is registered under the tag and
    // not under the shared id.
    ASSERT_NE(preview->findChild<graph::GraphDashboardCard *>(), nullptr);
    EXPECT_TRUE(registry.isRegistered<AbstractTavroloWidgetController>(QStringLiteral("preview")));
}

TEST_F(DashboardTileTest, RemovedChartClearsItsInspectFlagAfterTheFrame)
{
    HomePageController &home = start();
    auto chart = std::make_unique<GraphWidgetContent>(
        widgetOf("c", widget_spec::ChartPresentation{}), &home, std::nullopt, registry);
    // Activating the inspect controller of the content raises the flag on the home controller at
    // once, with no event turn in between.
    chart->inspectController().activate();
    EXPECT_TRUE(home.chartInspectActive());
    chart.reset();
    // Right after the chart is destroyed the flag is still up. It drops in a later event, so code
    // that runs directly after a removal still sees the old state.
    EXPECT_TRUE(home.chartInspectActive());
    settle();
    EXPECT_FALSE(home.chartInspectActive());
}

TEST_F(DashboardTileTest, DashboardTilesTakeThePhoneCardBelow600AndFullScreenNever)
{
    start();
    const auto spec = widgetOf("w1", widget_spec::TablePresentation{});

    struct Case
    {
        int width;
        bool isFullScreen;
        bool phoneStyle;
    };

    // 600 is the first width with the normal card. The third case has the phone width but is full
    // screen, which wins over the width.
    for (const Case c : {Case{599, false, true}, Case{600, false, false}, Case{599, true, false}}) {
        const auto shown = tile(spec, c.isFullScreen);
        // The size is set before the tile is shown, and the style is read after the events have
        // settled, as it follows from the width the tile really has.
        shown->resize(c.width, 400);
        shown->show();
        settle();
        auto *card = shown->findChild<display_blocks::TavroloAdaptiveCard *>();
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->isPhoneStyle(), c.phoneStyle) << c.width << " " << c.isFullScreen;
    }
}

TEST(ProgressContentTest, ShownByPrecedence)
{
    // Several arguments are true at once to prove the order. The first one wins over everything,
    // then the second; a false third means no data even though a gauge is wanted, and only when
    // none of these decide does the last one choose between gauge and bar.
    EXPECT_EQ(progressContent(true, true, true, true), ProgressContent::Spinner);
    EXPECT_EQ(progressContent(false, true, true, true), ProgressContent::Error);
    EXPECT_EQ(progressContent(false, false, false, true), ProgressContent::NoData);
    EXPECT_EQ(progressContent(false, false, true, true), ProgressContent::Gauge);
    EXPECT_EQ(progressContent(false, false, true, false), ProgressContent::Bar);
}

} // namespace
} // namespace tavrolo::home::testing
