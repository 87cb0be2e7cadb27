/*
 * Drives the mobile limit editor without a user interface: the tests add, recolour, retype, open
 * and remove limits and read back the resulting list. A change leaves the editor through its
 * callback, which the fixture records in m_changes and writes back with setLimits, so a later step
 * works on the list the earlier one produced. Typed values take a slower path: they wait on the
 * manual clock, so a test must advance it before the change can be seen.
 */
#include "screens/common_components/metric_picker/graph_limit_editor_mobile_controller.h"

#include "limit_editor_fixture.h"

#include <gtest/gtest.h>

#include <chrono>

namespace tavrolo::metric_picker {
namespace {

using std::chrono::milliseconds;

/// The sheet writes every new list back into the editor, as the edit-metric sheet does.
class GraphLimitEditorMobileTest : public WrittenBackLimitsTest<GraphLimitEditorMobileController>
{
protected:
    // Takes the two steps of the add form in their needed order: the text must be in place before
    // addLimit reads it.
    void add(const char *text)
    {
        m_editor->list().setNewValueText(QString::fromLatin1(text));
        m_editor->list().addLimit();
    }
};

TEST_F(GraphLimitEditorMobileTest, EveryAddedLimitIsBlueAccentAndLessThan)
{
    makeEditor({});
    add("150");
    add("90");
    ASSERT_EQ(m_editor->limits().size(), 2u);
    for (const GraphLimit &limit : m_editor->limits()) {
        // Colour and type are checked on both limits although add passes nothing but a text, so
        // they come from the editor's own defaults.
        EXPECT_EQ(limit.color, ArgbColor{0xFF448AFFU});
        EXPECT_EQ(limit.type, LimitType::LessThan);
    }
    EXPECT_EQ(limitValueText(m_editor->limits()[0].value), QStringLiteral("150.0"));
    EXPECT_EQ(limitValueText(m_editor->limits()[1].value), QStringLiteral("90.0"));
    // Ids must differ because recolouring, opening and removing all find a limit by its id.
    EXPECT_NE(m_editor->limits()[0].id, m_editor->limits()[1].id);
    EXPECT_EQ(m_editor->list().newColor(), ArgbColor{0xFF448AFFU});
}

TEST_F(GraphLimitEditorMobileTest, ColourStepsApplyAtOnceAndTheLimitKeepsItsPlace)
{
    makeEditor(
        {blackMoreThanLimit("a", 1), blackMoreThanLimit("b", 2), blackMoreThanLimit("c", 3)});
    // The clock is never advanced here, so both colours must be reported straight away, as two
    // separate changes. The second starts from the list that the first one wrote back.
    m_editor->changeColor(QStringLiteral("a"), ArgbColor{0xFF112233U});
    m_editor->changeColor(QStringLiteral("a"), ArgbColor{0xFF445566U});
    ASSERT_EQ(m_changes.size(), 2u);
    EXPECT_EQ(m_changes[0][0].color, ArgbColor{0xFF112233U});
    EXPECT_EQ(m_changes[1][0].id, QStringLiteral("a"));
    EXPECT_EQ(m_changes[1][0].color, ArgbColor{0xFF445566U});
    m_editor->changeType(QStringLiteral("c"), LimitType::LessThan);
    EXPECT_EQ(m_editor->limits()[2].type, LimitType::LessThan);
    EXPECT_EQ(m_editor->limits()[2].id, QStringLiteral("c"));
}

TEST_F(GraphLimitEditorMobileTest, OneEntryOpensAtATimeAndKeepsItsTypedText)
{
    makeEditor({blackMoreThanLimit("a", 150), blackMoreThanLimit("b", 72.5)});
    m_editor->toggleOpen(QStringLiteral("b"));
    EXPECT_EQ(m_editor->openId(), QStringLiteral("b"));
    EXPECT_EQ(m_editor->rowText(QStringLiteral("b")), QStringLiteral("72.5"));
    // A second toggle of the same id closes the entry and leaves openId empty.
    m_editor->toggleOpen(QStringLiteral("b"));
    EXPECT_FALSE(m_editor->openId());
    m_editor->toggleOpen(QStringLiteral("a"));
    EXPECT_EQ(m_editor->rowText(QStringLiteral("a")), QStringLiteral("150.0"));
    // The clock stands still, so the 15 is typed text that is still waiting. The row must show it
    // as typed, not in the formatted style of 150.0.
    m_editor->editValue(QStringLiteral("a"), QStringLiteral("15"));
    // Opening another entry moves the open one; the first keeps what was typed in it.
    m_editor->toggleOpen(QStringLiteral("b"));
    EXPECT_EQ(m_editor->openId(), QStringLiteral("b"));
    EXPECT_EQ(m_editor->rowText(QStringLiteral("a")), QStringLiteral("15"));
}

TEST_F(GraphLimitEditorMobileTest, ABurstOfTypingGivesOneChangeAndEmptyTextsAreIgnored)
{
    makeEditor({blackMoreThanLimit("a", 150)});
    m_editor->toggleOpen(QStringLiteral("a"));
    // The texts arrive at 0, 100 and 200 ms. Each one restarts the wait, so 1 and 12 are never
    // reported.
    for (const char *text : {"1", "12", "120"}) {
        m_editor->editValue(QStringLiteral("a"), QString::fromLatin1(text));
        m_clock->advance(milliseconds(100));
    }
    // An emptied field neither cancels the pending change nor schedules one.
    m_editor->editValue(QStringLiteral("a"), QString());
    // Brings the clock to 800 ms, which is 600 ms after 120 was typed. One change proves that the
    // empty text at 300 ms neither dropped the 120 nor added a change of its own.
    m_clock->advance(milliseconds(500));
    ASSERT_EQ(m_changes.size(), 1u);
    EXPECT_EQ(m_changes[0][0].value, 120.0);
}

TEST_F(GraphLimitEditorMobileTest, ValueTextsThatAreNoFiniteNumberChangeNothing)
{
    makeEditor({blackMoreThanLimit("a", 150)});
    // Words for not-a-number and infinity can pass a number parser, and 1e999 is beyond the range
    // of a double, so the result has to be finite as well as parsed.
    for (const char *text : {"abc", "nan", "inf", "1e999"}) {
        SCOPED_TRACE(text);
        m_editor->editValue(QStringLiteral("a"), QString::fromLatin1(text));
        // Waits longer than a valid edit needs, so a wrongly scheduled change would have been
        // reported by now.
        m_clock->advance(milliseconds(600));
        // Sends the same text through the add form, the other way a value can enter the list.
        add(text);
    }
    EXPECT_TRUE(m_changes.empty());
}

TEST_F(GraphLimitEditorMobileTest, RemovalsFollowTheOpenLimitByItsId)
{
    struct Case
    {
        const char *name;
        const char *open;
        const char *removed;
        std::optional<QString> openAfter;
    };

    // In the second case b moves from index 1 to index 0 when a goes, so an editor that remembered
    // the open position instead of the id would now point at c.
    const std::vector<Case> cases{
        {"removing the open entry closes it", "b", "b", std::nullopt},
        {"removing an earlier entry keeps the open one", "b", "a", QStringLiteral("b")},
        {"removing a later entry keeps the open one", "a", "c", QStringLiteral("a")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_changes.clear();
        makeEditor(
            {blackMoreThanLimit("a", 1), blackMoreThanLimit("b", 2), blackMoreThanLimit("c", 3)});
        m_editor->toggleOpen(QString::fromLatin1(c.open));
        m_editor->removeLimit(QString::fromLatin1(c.removed));
        EXPECT_EQ(m_editor->openId(), c.openAfter);
        if (!c.openAfter)
            continue;
        // The open entry still shows and edits its own limit.
        const QString open = *c.openAfter;
        // Limits a and b were made with the values 1 and 2, so the text shows which limit the open
        // entry is bound to.
        EXPECT_EQ(m_editor->rowText(open), limitValueText(open == QStringLiteral("a") ? 1.0 : 2.0));
        m_editor->editValue(open, QStringLiteral("42"));
        m_clock->advance(milliseconds(500));
        // Compares two truths per limit: the open one must hold 42 and the others must not, which
        // also catches an edit that lands on a neighbour.
        for (const GraphLimit &limit : m_editor->limits())
            EXPECT_EQ(limit.value == 42.0, limit.id == open) << limit.id.toStdString();
    }
}

TEST_F(GraphLimitEditorMobileTest, PendingValueChangeIsDroppedWithTheEditor)
{
    makeEditor({blackMoreThanLimit("a", 150)});
    m_editor->editValue(QStringLiteral("a"), QStringLiteral("99"));
    // The editor goes while the 99 is still waiting. The recording callback uses m_editor, which
    // is null from here on, so a change that fired later would call through a null pointer.
    m_editor.reset();
    m_clock->advance(milliseconds(600));
    EXPECT_TRUE(m_changes.empty());
}

} // namespace
} // namespace tavrolo::metric_picker
