/*
 * Checks the editor for a graph's limit lines: adding, changing value, type and colour, and
 * removing, together with the text helpers for values and labels. The fixture writes each reported
 * change back into the editor, so later steps work on the updated list, and m_changes keeps every
 * reported list in order. Value edits wait on a clock the test advances, whereas type changes and
 * removals are reported at once.
 */
#include "screens/common_components/metric_picker/graph_limit_editor_controller.h"

#include "limit_editor_fixture.h"

#include <gtest/gtest.h>

#include <chrono>

namespace tavrolo::metric_picker {
namespace {

using std::chrono::milliseconds;

/// An editor whose embedding row writes every change back, as the series row does.
class GraphLimitEditorTest : public WrittenBackLimitsTest<GraphLimitEditorController>
{
protected:
    // Gives the ids in list order, so a test can check a reordering in one comparison.
    [[nodiscard]] QStringList ids() const
    {
        QStringList result;
        for (const GraphLimit &limit : m_editor->limits())
            result << limit.id;
        return result;
    }
};

TEST_F(GraphLimitEditorTest, AddingUsesBlueAccentFirstThenBlackAndLessThan)
{
    makeEditor({});
    m_editor->setNewValueText(QStringLiteral("150"));
    m_editor->addLimit();
    ASSERT_EQ(m_changes.size(), 1u);
    const GraphLimit &added = m_changes[0][0];
    EXPECT_EQ(added.value, 150.0);
    EXPECT_EQ(added.type, LimitType::LessThan);
    // The first limit gets this blue. Adding it resets the draft: the text is cleared and the
    // colour for the next limit is black.
    EXPECT_EQ(added.color, ArgbColor{0xFF448AFFU});
    // Thirty-six characters is the length of a UUID written without braces.
    EXPECT_EQ(added.id.size(), 36);
    EXPECT_TRUE(m_editor->newValueText().isEmpty());
    EXPECT_EQ(m_editor->newColor(), ArgbColor{0xFF000000U});
    EXPECT_EQ(m_editor->newType(), LimitType::LessThan);
}

TEST_F(GraphLimitEditorTest, EmptyAddIsRequiredUntilTheNextKeystroke)
{
    makeEditor({});
    m_editor->addLimit();
    EXPECT_EQ(m_editor->error(), QStringLiteral("Required"));
    EXPECT_TRUE(m_changes.empty());
    m_editor->setNewValueText(QStringLiteral("1"));
    EXPECT_TRUE(m_editor->error().isEmpty());
}

TEST_F(GraphLimitEditorTest, TextsThatAreNoFiniteNumberAddNothing)
{
    makeEditor({});
    // "nan" and "inf" can be read as floating-point values and "1e999" overflows a double, so a
    // successful parse is not enough; the value must also be finite. The rejected text stays in
    // the field for correction.
    for (const char *text : {"abc", "nan", "inf", "-Infinity", "1e999"}) {
        SCOPED_TRACE(text);
        m_editor->setNewValueText(QString::fromLatin1(text));
        m_editor->addLimit();
        EXPECT_TRUE(m_changes.empty());
        EXPECT_EQ(m_editor->newValueText(), QString::fromLatin1(text));
    }
}

TEST_F(GraphLimitEditorTest, ABurstOfValueEditsGivesOneChangeToTheLastText)
{
    makeEditor({blackMoreThanLimit("a", 100.0)});
    // The edits fall at 0, 200 and 400 ms, and each restarts the wait. At 600 ms nothing has been
    // reported, although 500 ms have passed since the first edit; the change comes at 900 ms, 500
    // ms after the last one.
    for (const char *text : {"1", "12", "120"}) {
        m_editor->changeValue(0, QString::fromLatin1(text));
        m_clock->advance(milliseconds(200));
    }
    EXPECT_TRUE(m_changes.empty());
    m_clock->advance(milliseconds(300));
    ASSERT_EQ(m_changes.size(), 1u);
    EXPECT_EQ(m_changes[0][0].value, 120.0);
    // A text that is no finite number is dropped when its wait ends, so no further change is
    // reported.
    m_editor->changeValue(0, QStringLiteral("nan"));
    m_clock->advance(milliseconds(500));
    EXPECT_EQ(m_changes.size(), 1u);
}

TEST_F(GraphLimitEditorTest, DebouncedValueFollowsItsLimitThroughARemovalOrIsDropped)
{
    makeEditor({blackMoreThanLimit("a", 1.0), blackMoreThanLimit("b", 2.0)});
    // The edit is aimed at b while b is at index 1. Removing a moves b to index 0, and the pending
    // 25 must still reach b, so it has to follow the limit and not the index.
    m_editor->changeValue(1, QStringLiteral("25"));
    m_editor->removeLimit(0);
    m_clock->advance(milliseconds(500));
    ASSERT_EQ(m_changes.size(), 2u);
    EXPECT_EQ(m_editor->limits().size(), 1u);
    EXPECT_EQ(m_editor->limits()[0].id, QStringLiteral("b"));
    EXPECT_EQ(m_editor->limits()[0].value, 25.0);

    m_editor->changeValue(0, QStringLiteral("30"));
    // Here the edited limit itself goes away. Its pending value is dropped, and the removal is the
    // only change added, the third in all.
    m_editor->removeLimit(0);
    m_clock->advance(milliseconds(500));
    EXPECT_TRUE(m_editor->limits().empty());
    EXPECT_EQ(m_changes.size(), 3u);
}

TEST_F(GraphLimitEditorTest, SavingTheFirstOfThreeColoursMovesItLast)
{
    makeEditor(
        {blackMoreThanLimit("a", 1.0), blackMoreThanLimit("b", 2.0), blackMoreThanLimit("c", 3.0)});
    // The picked colour is held back until it is saved. Saving puts the limit at the end of the
    // list, so a, b, c becomes b, c, a.
    m_editor->pickLimitColor(0, ArgbColor{0xFFFF0000U});
    m_editor->saveLimitBeingEdited();
    EXPECT_EQ(ids(), (QStringList{"b", "c", "a"}));
    EXPECT_EQ(m_editor->limits().back().color, ArgbColor{0xFFFF0000U});
    EXPECT_FALSE(m_editor->limitBeingEdited());
}

TEST_F(GraphLimitEditorTest, SavedColourKeepsTheCurrentValueAndCancelDiscardsTheEdit)
{
    makeEditor({blackMoreThanLimit("a", 1.0), blackMoreThanLimit("b", 2.0)});
    m_editor->pickLimitColor(0, ArgbColor{0xFFFF0000U});
    // The type changes between picking and saving. Saving must apply the colour to the limit as it
    // is now; a copy taken at picking time would bring back the old type.
    m_editor->changeType(0, LimitType::LessThan);
    m_editor->saveLimitBeingEdited();
    EXPECT_EQ(m_editor->limits().back().type, LimitType::LessThan);
    EXPECT_EQ(m_editor->limits().back().color, ArgbColor{0xFFFF0000U});

    m_editor->pickLimitColor(0, ArgbColor{0xFF00FF00U});
    m_editor->cancelLimitBeingEdited();
    const std::size_t before = m_changes.size();
    m_editor->saveLimitBeingEdited(); // the new-limit dialog's Save
    EXPECT_EQ(m_changes.size(), before);
}

TEST_F(GraphLimitEditorTest, TypeChangesAndRemovalsApplyAtOnce)
{
    makeEditor({blackMoreThanLimit("a", 1.0), blackMoreThanLimit("b", 2.0)});
    m_editor->changeType(1, LimitType::LessThan);
    EXPECT_EQ(m_editor->limits()[1].type, LimitType::LessThan);
    m_editor->removeLimit(0);
    EXPECT_EQ(ids(), QStringList{"b"});
    // An index outside the list is ignored and reports nothing, so the count stays at two: one
    // type change and one removal.
    m_editor->removeLimit(5);
    EXPECT_EQ(m_changes.size(), 2u);
}

TEST(GraphLimitTextTest, ValuesTypesAndTheNarrowButtonLabel)
{
    // Whole numbers keep a decimal ".0", negative zero keeps its sign, and very large or very
    // small values switch to an exponent.
    const std::pair<double, const char *> values[] = {{150.0, "150.0"},
                                                      {0.1, "0.1"},
                                                      {24.0, "24.0"},
                                                      {-0.0, "-0.0"},
                                                      {1.5e-7, "1.5e-7"},
                                                      {1e21, "1e+21"},
                                                      {100000.0, "100000.0"}};
    for (const auto &[value, text] : values)
        EXPECT_EQ(limitValueText(value), QString::fromLatin1(text));
    EXPECT_EQ(limitTypeText(LimitType::MoreThan), QStringLiteral("More than"));
    EXPECT_EQ(limitTypeText(LimitType::LessThan), QStringLiteral("Less than"));
    EXPECT_EQ(extraVisualizationsLabel(2), QStringLiteral("Extra visualizations (2)"));
    // Spaces around a number are accepted, while "NaN" gives no value.
    EXPECT_EQ(parseLimitValue(QStringLiteral(" 12.5 ")), 12.5);
    EXPECT_EQ(parseLimitValue(QStringLiteral("NaN")), std::nullopt);
}

} // namespace
} // namespace tavrolo::metric_picker
