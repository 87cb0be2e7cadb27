/*
 * Checks how the keys of a series tree are listed, derived and renewed. Trees are built with
 * series() and reduced by keysOf() to a plain list of keys, so one comparison covers both which
 * nodes came back and in what order. The cases go from picking query series and flattening a tree
 * to value keys and cloning, where the order that flattenTree gives is used to read off the fresh
 * keys.
 */
#include "core/widget_spec/tavrolo_variable_keys.h"

#include "support/texts_of.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace tavrolo::widget_spec {
namespace {

TavroloVariable series(const char *key, std::vector<TavroloVariable> children = {})
{
    return TavroloVariable{.key = QString::fromUtf8(key), .children = std::move(children)};
}

QStringList keysOf(const std::vector<TavroloVariable> &variables)
{
    return tavrolo::testing::textsOf(variables, &TavroloVariable::key);
}

TEST(TavroloVariableKeysTest, QueryVariablesAreTheChildrenOfACompositeSeriesOnly)
{
    // C sits below A to show that the stacked case stops at direct children: A and B come back,
    // without C or root.
    TavroloVariable stacked = series("root", {series("A", {series("C")}), series("B")});
    stacked.type = GraphType::StackedBar;
    EXPECT_EQ(keysOf(queryVariables(stacked)), QStringList({"A", "B"}));

    // The tree stays the same and only the type differs, so the change from A and B to root alone
    // comes from the type, not from having children.
    TavroloVariable line = stacked;
    line.type = GraphType::Line;
    EXPECT_EQ(keysOf(queryVariables(line)), QStringList({"root"}));
}

TEST(TavroloVariableKeysTest, FlattenTreeIsDepthFirstPreOrder)
{
    const TavroloVariable root = series("root", {series("A", {series("C")}), series("B")});
    EXPECT_EQ(keysOf(flattenTree(root)), QStringList({"root", "A", "C", "B"}));
}

TEST(TavroloVariableKeysTest, ValueKeysPreferTheKeyOnlyWhenAskedAndPresent)
{
    struct Case
    {
        const char *key = nullptr;
        CalculationType calculation{};
        bool preferKey = false;
        const char *raw = nullptr;
        const char *series = nullptr;
    };

    // An empty key falls back to the metric even when the key is preferred, as the second row
    // shows. A key that is used stands alone: k1 gets no calculation suffix, while the metric
    // becomes training.distance.sum for Sum.
    const Case cases[] = {
        {"", CalculationType::Average, false, "training.distance", "training.distance.average"},
        {"", CalculationType::Average, true, "training.distance", "training.distance.average"},
        {"k1", CalculationType::Average, true, "k1", "k1"},
        {"k1", CalculationType::Sum, false, "training.distance", "training.distance.sum"},
        {"k1",
         CalculationType::Cumulative,
         false,
         "training.distance",
         "training.distance.cumulative"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.preferKey ? " preferred" : ""));
        const TavroloVariable variable{.key = QString::fromUtf8(c.key),
                                       .metric = QStringLiteral("training.distance"),
                                       .calculationType = c.calculation};
        EXPECT_EQ(tavroloVariableRawValueKey(variable, c.preferKey), QString::fromUtf8(c.raw));
        // The suffix follows whatever the calculation is, and a preferred key gets it too: k1
        // gives k1.cumulative.
        EXPECT_EQ(tavroloVariableCumulativeRawValueKey(variable, c.preferKey),
                  QString::fromUtf8(c.raw) + QStringLiteral(".cumulative"));
        EXPECT_EQ(tavroloVariableSeriesValueKey(variable, c.preferKey),
                  QString::fromUtf8(c.series));
    }
}

TEST(TavroloVariableKeysTest, CloningGivesEverySeriesAFreshKeyRootFirst)
{
    TavroloVariable root = series("root", {series("A", {series("C")}), series("B")});
    root.position = 7;
    root.color = ArgbColor{0xFF111111U};
    root.name = QStringLiteral("kept");
    // Positions 5 and 9 differ from the indexes 0 and 1, so renumbering can be told from copying.
    root.children[0].position = 5;
    root.children[0].color = ArgbColor{0xFF222222U};
    root.children[1].position = 9;

    int calls = 0;
    // The counter is captured by reference, so keys are numbered in call order: root new1, A new2,
    // C new3, B new4.
    const auto generator = [&calls] { return QStringLiteral("new%1").arg(++calls); };
    const TavroloVariable clone =
        cloneTavroloVariableWithFreshKeys(root, generator, 3, ArgbColor{0xFFABCDEFU});

    EXPECT_EQ(calls, 4);
    EXPECT_EQ(keysOf(flattenTree(clone)), QStringList({"new1", "new2", "new3", "new4"}));
    EXPECT_EQ(clone.position, 3);
    EXPECT_EQ(clone.color, ArgbColor{0xFFABCDEFU});
    EXPECT_EQ(clone.name, QStringLiteral("kept"));
    EXPECT_EQ(clone.children[0].position, 0);
    EXPECT_EQ(clone.children[1].position, 1);
    EXPECT_EQ(clone.children[0].children[0].position, 0);
    EXPECT_EQ(clone.children[0].color, ArgbColor{0xFF222222U}) << "children keep their colours";
    EXPECT_EQ(root.key, QStringLiteral("root")) << "the original is untouched";

    // Without the last two arguments the root keeps its own position and colour.
    const TavroloVariable plain = cloneTavroloVariableWithFreshKeys(root, generator);
    EXPECT_EQ(plain.position, 7);
    EXPECT_EQ(plain.color, ArgbColor{0xFF111111U});
}

} // namespace
} // namespace tavrolo::widget_spec
