/*
 * Tests the JSON tree at two levels: jsonTreeRows() as a pure function from a value and a map of
 * open nodes to a flat list of rows, and JsonTreeWidget, which draws such rows and changes the
 * open nodes on clicks. The expansion map is keyed by a node's key and depth, not by its path, and
 * that explains both the shared opening of nodes and the expansion that survives a new value.
 */
#include "screens/custom_scripting/ui/json_tree_widget.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrolo::custom_scripting_ui {
namespace {

using Json = nlohmann::ordered_json;

// Turns rows into readable lines, two spaces for each depth. A row of depth 1 with key n and text
// null becomes "  n: null"; the root has an empty key and so gets no colon.
QStringList shown(const std::vector<JsonTreeRow> &rows)
{
    QStringList lines;
    for (const JsonTreeRow &row : rows) {
        lines << QString(row.depth * 2, u' ') + (row.key.isEmpty() ? QString() : row.key + u": ")
                     + row.valueText;
    }
    return lines;
}

TEST(JsonTreeRowsTest, EachValueKindReadsAsItsTextAndOnlyOpenNodesShowTheirChildren)
{
    const Json value = Json::parse(
        R"({"n": null, "yes": true, "no": false, "d": 2.5, "t": "hi", "list": [1], "map": {}})");
    // With an empty map even the root is closed, so its seven members stay hidden behind one row.
    EXPECT_EQ(shown(jsonTreeRows(value, {})), QStringList{"Object (7)"});
    // A map key is the node's key, an underscore and its depth. The root has no key and depth 0,
    // hence "_0"; map is open as well but has no children to add.
    const auto rows = jsonTreeRows(value, {{"_0", true}, {"list_1", true}, {"map_1", true}});
    EXPECT_EQ(shown(rows),
              (QStringList{"Object (7)",
                           "  n: null",
                           "  yes: true",
                           "  no: false",
                           "  d: 2.5",
                           "  t: \"hi\"",
                           "  list: Array (1)",
                           "    0: 1",
                           "  map: Object (0)"}));
    // Index 0 is the root, so the members start at 1, in the order of the source text, which
    // ordered_json keeps.
    EXPECT_EQ(rows[1].kind, JsonValueKind::Null);
    EXPECT_EQ(rows[2].kind, JsonValueKind::True);
    EXPECT_EQ(rows[3].kind, JsonValueKind::False);
    EXPECT_EQ(rows[4].kind, JsonValueKind::Number);
    EXPECT_EQ(rows[5].kind, JsonValueKind::Text);
}

TEST(JsonTreeRowsTest, NodesOfOneKeyAndDepthOpenTogether)
{
    const Json value = Json::parse(R"({"a": [[1]], "b": [[2], 3]})");
    // "0_2" names the element 0 at depth 2 under both a and b, so a single entry opens the two
    // arrays. The element 1 of b is a number and shows its value.
    const auto rows =
        jsonTreeRows(value, {{"_0", true}, {"a_1", true}, {"b_1", true}, {"0_2", true}});
    EXPECT_EQ(shown(rows),
              (QStringList{"Object (2)",
                           "  a: Array (1)",
                           "    0: Array (1)",
                           "      0: 1",
                           "  b: Array (2)",
                           "    0: Array (1)",
                           "      0: 2",
                           "    1: 3"}));
}

TEST(JsonTreeWidgetTest, AClickOnANodesRowOpensItAndItsLeavesShowTheirColours)
{
    JsonTreeWidget tree;
    tree.setValue(Json{{"a", 1}});
    tree.show();
    ASSERT_EQ(tree.rows().size(), 1U);
    EXPECT_EQ(tree.rows().front().valueText, u"Object (1)");
    auto *rows = tree.findChild<QWidget *>(QStringLiteral("jsonTreeRow"));
    ASSERT_NE(rows, nullptr);
    // Only the root is shown here, so the widget's height is the height of one row; the click
    // positions below are worked out from it.
    const int rowHeight = rows->height();
    QTest::mouseClick(rows, Qt::LeftButton, {}, QPoint(8, rowHeight / 2));
    QCoreApplication::processEvents();
    ASSERT_EQ(tree.rows().size(), 2U);
    EXPECT_EQ(tree.rows()[1].key, u"a");
    EXPECT_EQ(tree.rows()[1].valueText, u"1");
    EXPECT_EQ(JsonTreeWidget::colorOf(tree.rows()[1].kind), QColor(0x21, 0x96, 0xF3));
    // One widget holds all rows and grows with them, so the second row's middle lies at one and a
    // half row heights.
    EXPECT_EQ(rows->height(), 2 * rowHeight);
    // A leaf's row takes no click.
    QTest::mouseClick(rows, Qt::LeftButton, {}, QPoint(8, rowHeight + rowHeight / 2));
    QCoreApplication::processEvents();
    EXPECT_EQ(tree.rows().size(), 2U);
    // A new value keeps the expansion of the keys it still has.
    tree.setValue(Json{{"b", true}});
    // The root's entry "_0" still applies to the new object, so it stays open and shows b: two
    // rows again.
    EXPECT_EQ(tree.rows().size(), 2U);
}

} // namespace
} // namespace tavrolo::custom_scripting_ui
