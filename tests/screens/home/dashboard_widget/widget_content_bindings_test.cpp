/*
 * Checks the functions that turn a widget spec into what a tile shows: its card, header and wheel
 * handling, the chart behind a table column, the table's texts, columns and tags, and the tag its
 * controller is bound under. They are called directly with plain values, without tiles, a registry
 * or an event loop. The first two tests loop over case tables, the others compare single results.
 */
#include "screens/home/dashboard_widget/widget_content_bindings.h"

#include "features/training/session_routes/tag_model.h"

#include <gtest/gtest.h>

namespace tavrolo::home {
namespace {

using widget_spec::TavroloWidgetSpecV2;
using widget_spec::WidgetPresentation;

// The id "w1" and the title are fixed, and ControllerTagTest relies on that id. The layout is
// changed through a callback on a copy, after the presentation has been moved in.
TavroloWidgetSpecV2 specOf(WidgetPresentation presentation, bool hideHeader = false)
{
    return TavroloWidgetSpecV2{}
        .copyWith({.id = QStringLiteral("w1"),
                   .title = QStringLiteral("Title"),
                   .presentation = std::move(presentation)})
        .copyWithLayout(
            [hideHeader](widget_spec::WidgetLayout &layout) { layout.hideHeader = hideHeader; });
}

// In these cases a header appears only together with a card, and wheel handoff is on only for the
// table and the chart.
TEST(TileChromeTest, CardHeaderAndWheelByViewAndLayout)
{
    // Same presentation type as the linear case; only this flag differs. It costs the tile its
    // header, so tileChrome() has to look at the value and not just at the type.
    widget_spec::ProgressBarPresentation gauge;
    gauge.circular = true;

    struct Case
    {
        const char *name;
        WidgetPresentation presentation;
        // Does not decide the card by itself: the performance and readiness cases have no
        // controller and still expect one.
        bool hasController;
        bool hideHeader;
        // Values are listed as card, header, wheelHandoff.
        TileChrome expected;
    };

    const Case cases[] = {
        {"table", widget_spec::TablePresentation{}, true, false, {true, true, true}},
        {"table hides header", widget_spec::TablePresentation{}, true, true, {true, false, true}},
        {"chart draws its own title",
         widget_spec::ChartPresentation{},
         true,
         false,
         {true, false, true}},
        {"linear progress",
         widget_spec::ProgressBarPresentation{},
         true,
         false,
         {true, true, false}},
        {"gauge shows its own title", gauge, true, false, {true, false, false}},
        {"stat card", widget_spec::StatCardPresentation{}, true, false, {true, true, false}},
        {"note has no card", widget_spec::NotePresentation{}, false, false, {false, false, false}},
        {"markdown has no card",
         widget_spec::MarkdownPresentation{},
         false,
         false,
         {false, false, false}},
        {"recent training",
         widget_spec::RecentTrainingPresentation{},
         false,
         false,
         {false, false, false}},
        {"recent sleep",
         widget_spec::RecentSleepPresentation{},
         false,
         false,
         {false, false, false}},
        {"samples",
         widget_spec::TrainingSessionSamplesPresentation{},
         false,
         false,
         {false, false, false}},
        {"performance: card, no header",
         widget_spec::PerformanceManagementPresentation{},
         false,
         false,
         {true, false, false}},
        {"readiness: card, no header",
         widget_spec::ReadinessPresentation{},
         false,
         false,
         {true, false, false}},
    };
    for (const Case &c : cases) {
        // The case's hideHeader goes in as an argument while the spec's own layout flag stays
        // false, so the argument alone must remove the header.
        const TileChrome chrome = tileChrome(specOf(c.presentation), c.hasController, c.hideHeader);
        EXPECT_EQ(chrome.card, c.expected.card) << c.name;
        EXPECT_EQ(chrome.header, c.expected.header) << c.name;
        EXPECT_EQ(chrome.wheelHandoff, c.expected.wheelHandoff) << c.name;
    }
}

// A column may come with or without its "training." prefix. "distance" gains it in the variable,
// and "training.duration" loses it in the field name and title. Columns that cannot be charted
// give nullopt.
TEST(ColumnChartTest, VariableFieldAndTitleByColumn)
{
    struct Case
    {
        const char *column;
        std::optional<ColumnChart> expected;
    };

    const Case cases[] = {
        {"distance", ColumnChart{"training.distance", "distance", "Graph: distance"}},
        {"training.duration", ColumnChart{"training.duration", "duration", "Graph: duration"}},
        {"tags", std::nullopt},
        {"position_samples", std::nullopt},
    };
    for (const Case &c : cases) {
        const auto chart = columnChartOf(QString::fromLatin1(c.column));
        // Stops the test on a mismatch, so past the check for an empty chart both optionals hold a
        // value and can be dereferenced.
        ASSERT_EQ(chart.has_value(), c.expected.has_value()) << c.column;
        if (!chart)
            continue;
        EXPECT_EQ(chart->variable, c.expected->variable);
        EXPECT_EQ(chart->fieldName, c.expected->fieldName);
        EXPECT_EQ(chart->title, c.expected->title);
    }
}

TEST(TableBindingsTest, EmptyTextsColumnsAndTags)
{
    // Only the training text depends on the second argument: false means nothing is stored yet, so
    // it suggests an import instead of other filters. The sleep text is the same either way.
    EXPECT_EQ(emptyTableText(metric_query::DomainType::Sleep), QStringLiteral("No sleep records"));
    EXPECT_EQ(emptyTableText(metric_query::DomainType::Training),
              QStringLiteral("No training sessions, try to change time range, filters or "
                             "columns to see data"));
    EXPECT_EQ(emptyTableText(metric_query::DomainType::Training, false),
              QStringLiteral("No training sessions stored yet. Import a training file (.tcx, "
                             ".fit) from the command palette or connect an integration."));
    EXPECT_EQ(emptyTableText(metric_query::DomainType::Sleep, false),
              QStringLiteral("No sleep records"));

    // With the flag on, "tags" is appended only when it is missing, so it is neither duplicated
    // nor moved from a place the user's list already gives it. With the flag off the list stays as
    // it is.
    EXPECT_EQ(tableColumns({QStringLiteral("date")}, true),
              (QStringList{QStringLiteral("date"), QStringLiteral("tags")}));
    EXPECT_EQ(tableColumns({QStringLiteral("tags"), QStringLiteral("date")}, true),
              (QStringList{QStringLiteral("tags"), QStringLiteral("date")}));
    EXPECT_EQ(tableColumns({QStringLiteral("date")}, false), QStringList{QStringLiteral("date")});

    session_routes::TagModel named;
    named.tagTypeCode = QStringLiteral("race");
    named.customName = QStringLiteral("Marathon");
    named.color = QStringLiteral("#ff0000");
    named.sessionId = QStringLiteral("s1");
    // Exercises the fallbacks: without a custom name the type code is shown, and a colour that
    // cannot be parsed becomes the grey 0x9E9E9E.
    session_routes::TagModel bare;
    bare.tagTypeCode = QStringLiteral("easy");
    bare.customName = QString();
    bare.color = QStringLiteral("not a colour");
    // The decimal text is one ARGB number: alpha FF, red F4, green 43, blue 36, which gives the
    // opaque colour expected below.
    session_routes::TagModel decimal;
    decimal.tagTypeCode = QStringLiteral("sauna");
    decimal.color = QStringLiteral("4294198070"); // 0xFFF44336, as Oura's tags store it
    const auto tags = tableTags({named, bare, decimal});
    // Must be an ASSERT, since the indexing below would run out of range on a shorter result. Tags
    // are expected in input order.
    ASSERT_EQ(tags.size(), 3U);
    EXPECT_EQ(tags[0].name, QStringLiteral("Marathon"));
    EXPECT_EQ(tags[0].color, QColor(255, 0, 0));
    EXPECT_EQ(tags[0].rowId, QStringLiteral("s1"));
    EXPECT_EQ(tags[1].name, QStringLiteral("easy"));
    EXPECT_EQ(tags[1].color, QColor(0x9E, 0x9E, 0x9E));
    EXPECT_EQ(tags[2].color, QColor(0xF4, 0x43, 0x36));
    // No session id was set on this tag, so its row id stays empty.
    EXPECT_EQ(tags[1].rowId, QString());
}

// An explicit tag replaces the spec's id, so the spec "w1" shown under "preview" gets an identity
// of its own. Without a tag the id is used and the spec comes back equal; with one, the title is
// kept.
TEST(ControllerTagTest, TagWinsOverIdAndBindsTheDefinition)
{
    const TavroloWidgetSpecV2 spec = specOf(widget_spec::TablePresentation{});
    EXPECT_EQ(widgetControllerTag(spec.id(), std::nullopt), QStringLiteral("w1"));
    EXPECT_EQ(widgetControllerTag(spec.id(), QStringLiteral("preview")), QStringLiteral("preview"));
    EXPECT_EQ(specUnderTag(spec, std::nullopt), spec);
    EXPECT_EQ(specUnderTag(spec, QStringLiteral("preview")).id(), QStringLiteral("preview"));
    EXPECT_EQ(specUnderTag(spec, QStringLiteral("preview")).title(), spec.title());
}

} // namespace
} // namespace tavrolo::home
