/*
 * Checks the JSON text in which dashboards are exported and imported: an object that maps each
 * dashboard name to an array of version 2 widgets. Parsing yields either name and widget pairs or
 * a message for the user, and the round trip feeds it the exporter's own output. Imported widgets
 * receive new ids, so they are compared after the old id is put back. File name suggestions for
 * exports are covered at the end.
 */
#include "features/home/dashboard_json.h"

#include "core/widget_spec/metrics_query_data.h"

#include <gtest/gtest.h>

namespace tavrolo::home {
namespace {

using widget_spec::TavroloWidgetSpecV2;

// Expected for a wrong version, for a version given as text and for a missing one alike.
const char *const versionMessage =
    "Unsupported widget schema version. Expected TavroloWidgetSpecV2 with version: 2.";

TEST(DashboardJson, ReadsDashboardsOrFailsWithTheMessageToShow)
{
    struct Case
    {
        const char *name;
        QString text;
        QString error;       // empty: it reads
        QStringList names{}; // the dashboards read
    };

    // The title is padded so that the cases using this widget also check that strings are trimmed,
    // here to "Pace".
    const QString widget = QStringLiteral(R"({"version": 2, "id": "w", "title": "  Pace  "})");
    // Values that are not arrays are skipped, while an empty array still makes a dashboard: B, x =
    // 3 and A read as B, A. That order is the text's own, which a sorted map would lose. The deep
    // case nests 200,000 arrays, enough to exhaust the stack of an unbounded recursive reader, and
    // has to end in a message instead.
    const Case cases[] = {
        {"blank", QStringLiteral("  \n "), QStringLiteral("Please enter JSON data")},
        {"not JSON", QStringLiteral("{\"a\": ["), QStringLiteral("parse error")},
        {"not an object", QStringLiteral("[]"), QStringLiteral("Invalid dashboard format")},
        {"empty object", QStringLiteral("{}"), {}, {}},
        {"only non-arrays", QStringLiteral(R"({"a": 1, "b": {}})"), {}, {}},
        {"byte-order mark",
         QChar(0xFEFF) + QStringLiteral(R"({"Run": [)") + widget + QStringLiteral("]}"),
         {},
         {QStringLiteral("Run")}},
        {"two in order",
         QStringLiteral(R"({"B": [], "x": 3, "A": [)") + widget + QStringLiteral("]}"),
         {},
         {QStringLiteral("B"), QStringLiteral("A")}},
        {"element not a map",
         QStringLiteral(R"({"A": [3]})"),
         QStringLiteral("Invalid widget payload")},
        {"version 1",
         QStringLiteral(R"({"A": [{"version": 1}]})"),
         QString::fromLatin1(versionMessage)},
        {"version as text",
         QStringLiteral(R"({"A": [{"version": "2"}]})"),
         QString::fromLatin1(versionMessage)},
        {"version missing",
         QStringLiteral(R"({"A": [{"id": "x"}]})"),
         QString::fromLatin1(versionMessage)},
        {"bad definition",
         QStringLiteral(R"({"A": [{"version": 2, "title": 5}]})"),
         QStringLiteral("title")},
        {"nested deeper than a widget may be",
         QStringLiteral(R"({"A": [{"version": 2, "id": "w", "extra": )") + QString(200'000, u'[')
             + QString(200'000, u']') + QStringLiteral("}]}"),
         QStringLiteral("JSON is nested deeper than 66 levels")},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.name);
        const auto read = parseDashboardJson(each.text);
        if (!each.error.isEmpty()) {
            ASSERT_FALSE(read);
            // A fragment is enough, as some cases name just the telling part of a longer message,
            // such as the field "title".
            EXPECT_TRUE(read.error().contains(each.error)) << read.error().toStdString();
            continue;
        }
        // The streamed error is evaluated only when the assertion fails, which is when there is an
        // error to read.
        ASSERT_TRUE(read) << read.error().toStdString();
        QStringList names;
        for (const auto &[name, widgets] : *read) {
            names << name;
            for (const auto &w : widgets)
                EXPECT_EQ(w.title(), QStringLiteral("Pace")) << "string values are trimmed";
        }
        EXPECT_EQ(names, each.names);
    }
}

TEST(DashboardJson, AnExportImportsAsTheSameWidgetsUnderFreshIds)
{
    widget_spec::MetricsQueryData query;
    query.dataset = QStringLiteral("training");
    // One widget carries a query and a title with non-ASCII letters, the other neither, so nested
    // data and encoding both go through the round trip.
    const std::vector<TavroloWidgetSpecV2> widgets = {
        TavroloWidgetSpecV2{}.copyWith(
            {.id = QStringLiteral("one"), .title = QStringLiteral("Päivä"), .data = query}),
        TavroloWidgetSpecV2{}.copyWith(
            {.id = QStringLiteral("two"), .title = QStringLiteral("Sleep")}),
    };
    const QString text = dashboardExportJson(QStringLiteral("Run / Ride"), widgets);
    // Fixes the layout at two spaces per level and shows that the name is written as it is, slash
    // included; only file names are altered.
    EXPECT_TRUE(text.contains(QStringLiteral("\n  \"Run / Ride\": [\n    {")));
    EXPECT_TRUE(text.contains(QStringLiteral("Päivä")));
    const auto read = parseDashboardJson(text);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 1U);
    EXPECT_EQ(read->front().first, QStringLiteral("Run / Ride"));
    const auto &imported = read->front().second;
    ASSERT_EQ(imported.size(), widgets.size());
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        EXPECT_NE(imported[i].id(), widgets[i].id());
        EXPECT_EQ(imported[i].id().size(), 36);
        // With the old id put back the widgets must be equal, so nothing but the id may change on
        // import.
        EXPECT_EQ(imported[i].copyWith({.id = widgets[i].id()}), widgets[i]);
    }
    // A single widget is exported as its bare map, without a dashboard name around it.
    EXPECT_EQ(widgetExportJson(widgets[1]), QString::fromStdString(widgets[1].toMap().dump(2)));
}

TEST(DashboardJson, FileNamesAreCleaned)
{
    // Names are lowercased. A run of whitespace becomes one underscore, and so does each forbidden
    // or control character: "Run / Ride" gives three in a row for space, slash and space, while
    // tab, space and newline together give one. A replaced last character stands next to the
    // suffix's own underscore, hence "bell_x__dashboard.json".
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("Run / Ride"), QStringLiteral("run___ride_dashboard.json")},
        {QStringLiteral("My Runs"), QStringLiteral("my_runs_dashboard.json")},
        {QStringLiteral("a<b>c:d\"e|f?g*h\\i"), QStringLiteral("a_b_c_d_e_f_g_h_i_dashboard.json")},
        {QStringLiteral("tab\t \nrun"), QStringLiteral("tab_run_dashboard.json")},
        {QStringLiteral("bell") + QChar(7) + QStringLiteral("x") + QChar(0x7F),
         QStringLiteral("bell_x__dashboard.json")},
    };
    for (const auto &[name, expected] : cases)
        EXPECT_EQ(suggestedDashboardFileName(name), expected) << name.toStdString();
    EXPECT_EQ(suggestedWidgetFileName(QStringLiteral("Weekly Load")),
              QStringLiteral("weekly_load_widget.json"));
}

} // namespace
} // namespace tavrolo::home
