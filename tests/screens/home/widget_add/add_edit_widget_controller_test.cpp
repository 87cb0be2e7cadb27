/*
 * Drives the add and edit widget controller without any page, through the fixture's registry,
 * clipboard, saved list, query counter and hand-moved clock. open() yields a controller for a new
 * or a stored widget; a test then changes the type, edits, imports, saves or closes, and reads the
 * current widget and the registered controllers. While a stored widget is edited, its preview runs
 * under a prefixed tag that saving and copying take off again. Time moves only by
 * clock->advance(), and settle() lets the queued work run before a result is checked.
 */
#include "screens/common_components/filter_editor/note_widget_controller.h"
#include "screens/common_components/graph/multidata/graph_with_control_buttons_controller.h"
#include "screens/common_components/query_widgets/data_table/data_table_with_data_query_controller.h"
#include "screens/home/widget_add/widget_editor_extensions.h"
#include "screens/home/widget_add/widget_type_catalog.h"
#include "widget_add_fixture.h"

#include <nlohmann/json.hpp>

namespace tavrolo::home_widget_add::testing {
namespace {

using namespace std::chrono_literals;
using widget_controllers::AbstractTavroloWidgetController;

widget_spec::MetricsQueryData distanceQuery()
{
    widget_spec::MetricsQueryData data;
    data.metrics = {{.key = QStringLiteral("a"), .metric = QStringLiteral("training.distance")}};
    return data;
}

// A stored widget at column 3, row 5, titled "Mine", with a query of its own. The placement tests
// below count on these numbers, and the query differs from the view's default data so that a reset
// can be seen.
TavroloWidgetSpecV2 stored(const char *id, WidgetView view)
{
    return specOfView(newWidgetSpec(QString::fromLatin1(id), 3, 5), view, QStringLiteral("Mine"))
        .copyWith({.data = distanceQuery()});
}

TavroloWidgetSpecV2 titled(const TavroloWidgetSpecV2 &spec, const char *title)
{
    return spec.copyWith({.title = QString::fromLatin1(title)});
}

TEST_F(WidgetAddTest, AddingStartsANewQueryValueOverTheLastThirtyDays)
{
    // The lane becomes the column of the new widget: lane 2 gives x 2, with y 0 and a size of one
    // by one.
    auto &adding = open({.laneIndex = 2});
    const TavroloWidgetSpecV2 &widget = adding.currentWidget();
    EXPECT_TRUE(adding.isAdding());
    EXPECT_EQ(widget.id(), QStringLiteral("new-id"));
    EXPECT_EQ(widget.title(), QStringLiteral("New Widget"));
    EXPECT_EQ(widget.view(), WidgetView::StatCard);
    EXPECT_EQ(widget.kind(), widget_spec::WidgetKind::Visualization);
    EXPECT_EQ(widget.timeRange(), widget_spec::TavroloTimeRange::defaultTimeRange());
    EXPECT_EQ(widget.layout().x, 2);
    EXPECT_EQ(widget.layout().y, 0);
    EXPECT_EQ(widget.layout().width, 1);
    EXPECT_EQ(widget.layout().height, 1);
    EXPECT_EQ(adding.title(), QStringLiteral("New Widget"));
    // The new widget's controllers live under its own id.
    EXPECT_TRUE(hasWidgetController(QStringLiteral("new-id")));
}

TEST_F(WidgetAddTest, ThePageFormLeavesANewWidgetsNameToItsWizard)
{
    EXPECT_EQ(open({.isDialog = false}).title(), QStringLiteral("New Widget"));
    // The wizard returns no widget because its being registered is what matters. With it, the page
    // form starts with an empty title field although the widget itself is still called "New
    // Widget"; the dialog form keeps the name.
    registry.put(std::make_shared<WidgetEditorExtensions>(
        WidgetEditorExtensions{.creationWizard = [](AddEditWidgetController &,
                                                    QWidget *) -> QWidget * { return nullptr; }}));
    auto &adding = open({.isDialog = false});
    EXPECT_EQ(adding.currentWidget().title(), QStringLiteral("New Widget"));
    EXPECT_TRUE(adding.title().isEmpty());
    EXPECT_EQ(open({.isDialog = true}).title(), QStringLiteral("New Widget"));
}

TEST_F(WidgetAddTest, EditingPreviewsUnderThePreviewTagAndSavesUnderTheOwnId)
{
    auto &editing = open({.initialWidget = stored("abc", WidgetView::StatCard)});
    // The prefix keeps the preview's controllers apart from those a dashboard tile may hold under
    // "abc", so the two never share a registry entry.
    EXPECT_EQ(editing.previewTag(), QStringLiteral("preview_abc"));
    EXPECT_TRUE(hasWidgetController(QStringLiteral("preview_abc")));
    EXPECT_FALSE(hasWidgetController(QStringLiteral("abc")));

    editing.copyCurrentWidgetJson();
    const auto copied = nlohmann::ordered_json::parse(clipboard->text().toStdString());
    EXPECT_EQ(copied["id"], "abc");
    // Parsing ignores white space, so the raw text is checked as well to hold the two-space
    // indentation.
    EXPECT_TRUE(clipboard->text().contains(QStringLiteral("\n  \"id\": \"abc\"")));

    editing.handleSave();
    ASSERT_EQ(saved.size(), 1u);
    // The prefix is gone again: what was previewed as "preview_abc" is saved as "abc", so the
    // stored widget can be matched by its id.
    EXPECT_EQ(saved[0].id(), QStringLiteral("abc"));
    EXPECT_EQ(saved[0].title(), QStringLiteral("Mine"));
    editing.close();
    settle();
    EXPECT_FALSE(hasWidgetController(QStringLiteral("preview_abc")));
}

TEST_F(WidgetAddTest, OnlyThePrefixTheEditorAddedLeavesTheId)
{
    // This id contains the prefix's text in its middle. Its tag is "preview_my_preview_chart";
    // stripping every occurrence would leave "my_chart", while stripping the leading one gives the
    // id back.
    auto &editing = open({.initialWidget = stored("my_preview_chart", WidgetView::StatCard)});
    editing.copyCurrentWidgetJson();
    EXPECT_TRUE(clipboard->text().contains(QStringLiteral("\"id\": \"my_preview_chart\"")));
    editing.handleSave();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].id(), QStringLiteral("my_preview_chart"));
}

TEST_F(WidgetAddTest, ClosingRemovesThePreviewControllersUnderTheTagInUse)
{
    // One way of leaving the editor. `initial` is empty for a new widget, `tag` is the registry
    // key used meanwhile, and the last two fields tell which controllers must still be there after
    // closing.
    struct Case
    {
        const char *name;
        std::optional<TavroloWidgetSpecV2> initial;
        bool save;
        const char *tag;
        bool widgetControllerLeft;
        bool graphButtonsLeft;
    };

    const Case cases[] = {
        {"edited graph, cancelled",
         stored("abc", WidgetView::Chart),
         false,
         "preview_abc",
         false,
         false},
        {"edited graph, saved",
         stored("abc", WidgetView::Chart),
         true,
         "preview_abc",
         false,
         false},
        {"new graph, cancelled", std::nullopt, false, "new-id", false, false},
        // The dashboard's tile of the saved widget finds its graph buttons under the id.
        {"new graph, saved", std::nullopt, true, "new-id", false, true},
    };
    // The case that leaves a graph controller behind under "new-id" is the last one, so no later
    // case can find it and pass the assertions below by accident.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto &shown = open({.initialWidget = c.initial});
        // A new widget starts as a stat card, which has to become a chart before there are graph
        // buttons to look for.
        if (!c.initial)
            shown.handleTypeChanged(WidgetView::Chart);
        const QString tag = QString::fromLatin1(c.tag);
        // Both controllers must exist before closing, or their absence afterwards would say
        // nothing about the removal.
        ASSERT_TRUE(hasWidgetController(tag));
        ASSERT_TRUE(registry.isRegistered<graph::GraphWithControlButtonsController>(tag));
        if (c.save)
            shown.handleSave();
        shown.close();
        settle();
        EXPECT_EQ(hasWidgetController(tag), c.widgetControllerLeft);
        EXPECT_EQ(registry.isRegistered<graph::GraphWithControlButtonsController>(tag),
                  c.graphButtonsLeft);
        // Drops this case's editor, and runs what that queues, before the next one is opened.
        editor.reset();
        settle();
    }
}

TEST_F(WidgetAddTest, ABurstOfEditsFetchesOnce200MsAfterTheLast)
{
    auto &editing = open({.initialWidget = stored("abc", WidgetView::StatCard)});
    // Opening may have run queries of its own; from here on the counter holds those caused by the
    // edits.
    queries = 0;
    // A copy and not a reference, as the current widget changes with each edit below.
    const TavroloWidgetSpecV2 start = editing.currentWidget();
    // The edits fall at 0, 100 and 200 ms, and the loop ends at 300 ms. Each edit starts the wait
    // again: a wait counted from the first one would have fetched at 200 ms, inside the loop.
    for (const char *title : {"A", "AB", "ABC"}) {
        editing.onWidgetChanged(titled(start, title));
        settle();
        clock->advance(100ms);
        settle();
    }
    EXPECT_EQ(queries, 0);
    EXPECT_EQ(editing.title(), QStringLiteral("ABC"));
    // Now 199 ms after the last edit, one short of the limit; the next step reaches 200 and sets
    // off the single fetch.
    clock->advance(99ms);
    settle();
    EXPECT_EQ(queries, 0);
    clock->advance(1ms);
    settle();
    EXPECT_EQ(queries, 1);
    // A further second shows that no fetch of the earlier edits was merely late.
    clock->advance(1s);
    settle();
    EXPECT_EQ(queries, 1);
}

TEST_F(WidgetAddTest, ClosingWithAFetchPendingFetchesNothing)
{
    auto &editing = open({.initialWidget = stored("abc", WidgetView::StatCard)});
    queries = 0;
    editing.onWidgetChanged(titled(editing.currentWidget(), "Changed"));
    // Closed before the 200 ms wait is over. The clock then moves well past it, so a wait that had
    // survived closing would show up in the count.
    editing.close();
    clock->advance(1s);
    settle();
    EXPECT_EQ(queries, 0);
}

TEST_F(WidgetAddTest, GraphToDataTableSwapsTheControllersAndTakesTheTableSize)
{
    auto &editing = open({.initialWidget = stored("abc", WidgetView::Chart)});
    const QString tag = editing.previewTag();
    ASSERT_TRUE(registry.isRegistered<graph::GraphWithControlButtonsController>(tag));

    // The graph buttons must go with the chart, while the main controller is replaced under the
    // same tag. The cast below gives null if the chart's controller were still there.
    editing.handleTypeChanged(WidgetView::Table);
    EXPECT_FALSE(registry.isRegistered<graph::GraphWithControlButtonsController>(tag));
    EXPECT_TRUE(std::dynamic_pointer_cast<query_widgets::DataTableWithDataQueryController>(
        registry.find<AbstractTavroloWidgetController>(tag)));
    const widget_spec::WidgetLayout &layout = editing.currentWidget().layout();
    // The table's own default size replaces the one the chart had, on the wide and on the small
    // screen.
    EXPECT_EQ(layout.width, 4);
    EXPECT_EQ(layout.height, 4);
    EXPECT_EQ(layout.smallScreenWidth, 2);
    EXPECT_EQ(layout.smallScreenHeight, 2);
    EXPECT_FALSE(layout.hideHeader);
    EXPECT_EQ(editing.selectedView(), WidgetView::Table);
    // Changing the type leaves the widget under its preview tag; the plain id comes back on
    // saving.
    EXPECT_EQ(editing.currentWidget().id(), tag);
}

TEST_F(WidgetAddTest, SavingATrainingTableWithoutItsDateColumnPutsItFirst)
{
    auto &editing = open({.initialWidget = stored("abc", WidgetView::Table)});
    widget_spec::MetricsQueryData training;
    training.dataset = QStringLiteral("training");
    widget_spec::TablePresentation table;
    // The date column is left out on purpose. Saving turns {distance} into {start_time, distance},
    // adding it in front and keeping the chosen column.
    table.columns = {QStringLiteral("training.distance")};
    editing.onWidgetChanged(
        editing.currentWidget().copyWith({.data = training, .presentation = table}));
    editing.handleSave();
    ASSERT_EQ(saved.size(), 1u);
    const auto *columns = saved[0].presentation().as<widget_spec::TablePresentation>();
    ASSERT_NE(columns, nullptr);
    EXPECT_EQ(columns->columns,
              (std::vector<QString>{QStringLiteral("training.start_time"),
                                    QStringLiteral("training.distance")}));
}

TEST_F(WidgetAddTest, ChoosingTheSameViewResetsTheDefinitionButKeepsSizeAndController)
{
    auto &editing = open({.initialWidget = stored("abc", WidgetView::StatCard)});
    // Kept to compare identity afterwards: the same object must still be registered, holding the
    // reset definition.
    const auto controller = registry.find<AbstractTavroloWidgetController>(editing.previewTag());
    // Copied, since a reference would follow the change and compare the layout with itself.
    const widget_spec::WidgetLayout layout = editing.currentWidget().layout();
    queries = 0;
    editing.handleTypeChanged(WidgetView::StatCard);
    settle();
    EXPECT_EQ(registry.find<AbstractTavroloWidgetController>(editing.previewTag()), controller);
    EXPECT_EQ(editing.currentWidget().layout(), layout);
    // The distance query of the stored widget is gone in favour of the view's default, although
    // the view did not change.
    EXPECT_EQ(editing.currentWidget().data(), defaultWidgetData(WidgetView::StatCard));
    EXPECT_EQ(controller->spec(), editing.currentWidget());
}

TEST_F(WidgetAddTest, ANewWidgetTurnedIntoANoteStaysAVisualization)
{
    auto &adding = open();
    adding.handleTypeChanged(WidgetView::Note);
    const TavroloWidgetSpecV2 &note = adding.currentWidget();
    // The kind is not switched along with the view. The note gets content that is present but
    // empty, and its header is hidden.
    EXPECT_EQ(note.kind(), widget_spec::WidgetKind::Visualization);
    EXPECT_TRUE(note.layout().hideHeader);
    ASSERT_TRUE(note.content().has_value());
    EXPECT_TRUE(note.content()->text.isEmpty());
    EXPECT_TRUE(std::dynamic_pointer_cast<filter_editor::NoteWidgetController>(
        registry.find<AbstractTavroloWidgetController>(adding.previewTag())));
    // A view without a controller leaves none behind.
    adding.handleTypeChanged(WidgetView::RecentTraining);
    EXPECT_FALSE(hasWidgetController(adding.previewTag()));
}

TEST_F(WidgetAddTest, OpeningPlacesAndFramesTheEditedWidget)
{
    struct Case
    {
        const char *name;
        TavroloWidgetSpecV2 widget;
        std::optional<int> lane;
        int x, y;
        bool hideHeader;
    };

    // A lane replaces x alone: lane 2 turns (3, 5) into (2, 5), and without a lane both values
    // stay. Notes and circular progress bars come out with the header hidden, though the stat
    // cards do not.
    const Case cases[] = {
        {"lane only", stored("a", WidgetView::StatCard), 2, 2, 5, false},
        {"no lane", stored("b", WidgetView::StatCard), std::nullopt, 3, 5, false},
        {"note", stored("c", WidgetView::Note), std::nullopt, 3, 5, true},
        {"circular progress",
         stored("d", WidgetView::ProgressBar)
             .copyWith({.presentation = widget_spec::ProgressBarPresentation{.circular = true}}),
         std::nullopt,
         3,
         5,
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto &layout =
            open({.initialWidget = c.widget, .laneIndex = c.lane}).currentWidget().layout();
        EXPECT_EQ(layout.x, c.x);
        EXPECT_EQ(layout.y, c.y);
        EXPECT_EQ(layout.hideHeader, c.hideHeader);
    }
}

TEST_F(WidgetAddTest, TheHighlightEndsThreeSecondsAfterTheFirstOfTwoChanges)
{
    auto &editing = open();
    int restarts = 0;
    QObject::connect(&editing, &AddEditWidgetController::highlightRestarted, [&] { ++restarts; });
    // The first trigger fixes the end at 3 s. The second, at 2 s, announces a restart but does not
    // move that end: at 2.999 s the highlight is on, at 3 s it is off.
    editing.triggerHighlight();
    clock->advance(2s);
    editing.triggerHighlight();
    EXPECT_EQ(restarts, 2);
    clock->advance(999ms);
    EXPECT_TRUE(editing.showHighlight());
    clock->advance(1ms);
    EXPECT_FALSE(editing.showHighlight());
}

// A generated chart whose query names its own range imports with that range as the widget's; a
// table over sleep gets its date column first.
TEST_F(WidgetAddTest, AnImportedWidgetIsRepairedLikeAGeneratedOne)
{
    auto &editing = open({.initialWidget = stored("abc", WidgetView::StatCard)});
    // The query says this calendar year while the widget below says the past seven days. The two
    // differ so that the result shows which one wins.
    const widget_spec::TavroloTimeRange year{
        .type = widget_spec::TavroloTimeRangeQuickSelection::CurrentCalendarYear};
    widget_spec::MetricsQueryData query;
    query.timeRange = year;
    const TavroloWidgetSpecV2 chart =
        stored("chart", WidgetView::Chart)
            .copyWith({.data = query,
                       .presentation = widget_spec::ChartPresentation{},
                       .timeRange = widget_spec::TavroloTimeRange{
                           .type = widget_spec::TavroloTimeRangeQuickSelection::PastRolling7Days}});
    // An empty result means that the import worked; a value means that it failed.
    EXPECT_EQ(editing.importWidgetMap(chart.toMap()), std::nullopt);
    EXPECT_EQ(editing.currentWidget().timeRange(), year);

    widget_spec::MetricsQueryData nights;
    // A different dataset has a different date column: sleep gets its calendar date in front,
    // where a saved training table got its start time.
    nights.dataset = QStringLiteral("sleep");
    widget_spec::TablePresentation table;
    table.columns = {QStringLiteral("sleep.hr_min")};
    EXPECT_EQ(editing.importWidgetMap(stored("t", WidgetView::Table)
                                          .copyWith({.data = nights, .presentation = table})
                                          .toMap()),
              std::nullopt);
    EXPECT_EQ(editing.currentWidget().presentation().as<widget_spec::TablePresentation>()->columns,
              (std::vector<QString>{QStringLiteral("sleep.calendar_date"),
                                    QStringLiteral("sleep.hr_min")}));
}

TEST_F(WidgetAddTest, AnImportedWidgetTakesTheEditorsIdAndLane)
{
    auto &editing = open({.initialWidget = stored("abc", WidgetView::StatCard), .laneIndex = 1});
    // The id "other" and column 3 of this map must both give way to the editor's own: the tag
    // "preview_abc" and lane 1.
    auto map = stored("other", WidgetView::Note).toMap();
    EXPECT_EQ(editing.importWidgetMap(map), std::nullopt);
    EXPECT_EQ(editing.currentWidget().id(), QStringLiteral("preview_abc"));
    EXPECT_EQ(editing.currentWidget().view(), WidgetView::Note);
    EXPECT_EQ(editing.currentWidget().layout().x, 1);
    EXPECT_TRUE(editing.currentWidget().layout().hideHeader);
    EXPECT_TRUE(editing.showHighlight());

    // A copy taken before the failing import, to show that a rejected map leaves the current
    // widget wholly as it was.
    const TavroloWidgetSpecV2 before = editing.currentWidget();
    // Text where the layout should be an object makes the map unreadable. The import has to report
    // that to the caller and log it as an error.
    map["layout"] = "wide";
    EXPECT_TRUE(editing.importWidgetMap(map).has_value());
    EXPECT_EQ(editing.currentWidget(), before);
    EXPECT_TRUE(log.messages(logging::LogLevel::Error)
                    .join(u'\n')
                    .contains(QStringLiteral("Failed to import widget JSON")));
}

} // namespace
} // namespace tavrolo::home_widget_add::testing
