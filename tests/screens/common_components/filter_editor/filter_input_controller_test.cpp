/*
 * Drives the filter editor's controller without any widgets: the tests set the whole field text,
 * send keys or direct calls, and read back the text, the suggestions and the filter list. The
 * fixture keeps two records beside the controller, the filter lists it published through its
 * callback and a fake lookup that supplies a metric's values. Several tests count the published
 * lists, so a change that publishes twice, or not at all, shows up. Removal goes by id, and a
 * copied filter carries the id of its source, so a test can hold its own copy and still point at
 * the stored one.
 */
#include "screens/common_components/filter_editor/filter_input_controller.h"

#include "fake_value_lookup.h"
#include "screens/common_components/filter_editor/filter_text_syntax.h"
#include "support/event_turns.h"

#include <gtest/gtest.h>

namespace tavrolo::filter_editor {
namespace {

using widget_spec::QuerableItemFilterComparison;
using widget_spec::TavroloFilter;
using C = QuerableItemFilterComparison;

// The publish callback captures this, so a fixture must stay where it was built. The editor is
// declared last and is therefore destroyed first, while the lookup and the published lists that it
// uses still exist.
struct EditorFixture
{
    FakeValueLookup values;
    std::vector<std::vector<TavroloFilter>> published;
    std::unique_ptr<FilterInputController> editor;

    explicit EditorFixture(std::vector<TavroloFilter> initial = {})
    {
        // "running" is listed twice on purpose: the suggestion test expects it once, which shows
        // that repeated values are dropped.
        values.values.insert(QStringLiteral("training.type"), {"running", "cycling", "running"});
        editor = std::make_unique<FilterInputController>(
            std::move(initial),
            [this](const std::vector<TavroloFilter> &filters) { published.push_back(filters); },
            values.lookup());
    }

    void type(const char *text) { editor->setText(QString::fromUtf8(text)); }
};

TEST(FilterInputController, EnterAddsOnlyWhatTheSyntaxAllows)
{
    struct Case
    {
        const char *text;
        bool added;
        C comparison;
        QStringList values;
    };

    // For rows that are not added, the comparison and values columns are not read. Enter takes
    // "training.distance > 5" although its value has one character, while "training.type = a" is
    // refused. A comma splits values after "=", but "x > 10,5" keeps "10,5" as a single value.
    const Case cases[] = {
        {"training.distance > 5", true, C::MoreThan, {"5"}},
        {"training.type = a", false, C::Equal, {}},
        {"training.type = ab", true, C::Equal, {"ab"}},
        {"training.type = running, cycling", true, C::Equal, {"running", "cycling"}},
        {"training.type = running,,cycling", false, C::Equal, {}},
        {"x > 10,5", true, C::MoreThan, {"10,5"}},
        {"x <= 5", false, C::LessThanOrEqual, {}},
        {"x <= 50", false, C::LessThanOrEqual, {}},
        {"training.type = Long run", true, C::Equal, {"Long run"}},
        {"training distance > 5", false, C::MoreThan, {}},
    };
    for (const Case &c : cases) {
        EditorFixture fixture;
        fixture.type(c.text);
        fixture.editor->onEnterPressed();
        ASSERT_EQ(fixture.editor->filters().size(), c.added ? 1u : 0u) << c.text;
        ASSERT_EQ(fixture.published.size(), c.added ? 1u : 0u) << c.text;
        // A refused line stays in the field so that it can be corrected; an accepted one empties
        // the field.
        if (!c.added) {
            EXPECT_EQ(fixture.editor->text(), QString::fromUtf8(c.text));
            continue;
        }
        const TavroloFilter &filter = fixture.editor->filters().front();
        EXPECT_EQ(filter.comparison, c.comparison) << c.text;
        EXPECT_EQ(filterValueTexts(filter), c.values) << c.text;
        EXPECT_TRUE(fixture.editor->text().isEmpty());
    }
}

TEST(FilterInputController, SaveButtonFollowsTheSyntaxAndTheEditState)
{
    EditorFixture fixture(
        {TavroloFilter{.metric = "x", .comparison = C::MoreThan, .values = {"10"}}});
    // Saving is stricter than Enter here: the same text is added by Enter in the test above, yet
    // the save button stays off until the value has two characters, as in "50".
    fixture.type("training.distance > 5");
    EXPECT_FALSE(fixture.editor->canSave());
    fixture.type("training.distance > 50");
    EXPECT_TRUE(fixture.editor->canSave());
    EXPECT_EQ(fixture.editor->saveTooltip(), QStringLiteral("Save filter"));
    fixture.editor->editFilter(fixture.editor->filters().front());
    EXPECT_EQ(fixture.editor->saveTooltip(), QStringLiteral("Update filter"));
}

TEST(FilterInputController, OffersNamesThenOperatorsThenTheMetricsValues)
{
    EditorFixture fixture;
    EXPECT_FALSE(fixture.editor->suggestions().isEmpty());
    fixture.type("training.type ");
    EXPECT_EQ(fixture.editor->suggestions(), (QStringList{"=", "!=", "<", ">"}));
    // Choosing the operator writes a space on both sides of it, and the finished "training.type =
    // " is what starts the value lookup. The lookup is asked once, and not while the operators are
    // still on offer.
    fixture.editor->chooseSuggestion(QStringLiteral("="));
    EXPECT_EQ(fixture.editor->text(), QStringLiteral("training.type = "));
    EXPECT_EQ(fixture.values.asked, QStringList{"training.type"});
    EXPECT_EQ(fixture.editor->suggestions(), (QStringList{"running", "cycling"}));
    EXPECT_FALSE(fixture.editor->suggestsVariableNames());

    fixture.type("unknown.metric = ");
    EXPECT_TRUE(fixture.editor->suggestions().isEmpty());
}

TEST(FilterInputController, ArrowsWrapAndEnterUsesTheHighlight)
{
    EditorFixture fixture;
    fixture.type("training.type ");
    // With nothing highlighted, ArrowUp goes to the last entry, index 3 of the four operators, and
    // ArrowDown from there wraps to 0.
    EXPECT_TRUE(fixture.editor->handleKey(FilterFieldKey::ArrowUp));
    EXPECT_EQ(fixture.editor->highlightedIndex(), 3);
    fixture.editor->handleKey(FilterFieldKey::ArrowDown);
    EXPECT_EQ(fixture.editor->highlightedIndex(), 0);
    // Setting the text clears the highlight, even when the text is the same. Had index 0 survived,
    // the next ArrowDown would give 1 instead of 0.
    fixture.type("training.type ");
    fixture.editor->handleKey(FilterFieldKey::ArrowDown);
    EXPECT_EQ(fixture.editor->highlightedIndex(), 0);
    fixture.editor->handleKey(FilterFieldKey::Enter);
    EXPECT_EQ(fixture.editor->text(), QStringLiteral("training.type = "));
    // Enter has two meanings. With a highlight it completes the text, so "cyc" becomes "cycling"
    // and no filter is added; the highlight is then gone, and the second Enter adds the filter.
    fixture.type("training.type = running, cyc");
    fixture.editor->handleKey(FilterFieldKey::ArrowUp);
    fixture.editor->handleKey(FilterFieldKey::Enter);
    EXPECT_EQ(fixture.editor->text(), QStringLiteral("training.type = running, cycling"));
    EXPECT_TRUE(fixture.editor->filters().empty());
    fixture.editor->handleKey(FilterFieldKey::Enter);
    ASSERT_EQ(fixture.editor->filters().size(), 1u);
}

TEST(FilterInputController, TheNewestValueLookupFillsTheList)
{
    EditorFixture fixture;
    fixture.values.values.insert(QStringLiteral("training.sport"), {"road"});
    // Held lookups wait at their gates, so the test can finish them in reverse order. The answer
    // for training.sport comes first, and the older answer for training.type must not replace it
    // when it arrives later.
    fixture.values.held = true;
    fixture.type("training.type = ");
    fixture.type("training.sport = ");
    ASSERT_EQ(fixture.values.gates.size(), 2u);
    fixture.values.gates[1]->open();
    tavrolo::testing::settleEvents();
    fixture.values.gates[0]->open();
    tavrolo::testing::settleEvents();
    EXPECT_EQ(fixture.editor->suggestions(), QStringList{"road"});
}

TEST(FilterInputController, EditingAChipKeepsItsIdAndPlace)
{
    const TavroloFilter first{.metric = "a", .comparison = C::Equal, .values = {"x1"}};
    const TavroloFilter edited{
        .metric = "training.type", .comparison = C::Equal, .values = {"running", "cycling"}};
    const TavroloFilter last{.metric = "c", .comparison = C::LessThan, .values = {"5", "10"}};
    EditorFixture fixture({first, edited, last});
    // The local copy has the same id as the one in the fixture, and that id has to survive the
    // edit together with the middle position, even though the operator and the values change.
    fixture.editor->editFilter(edited);
    EXPECT_EQ(fixture.editor->text(), QStringLiteral("training.type = running,cycling"));
    fixture.type("training.type != running");
    fixture.editor->onEnterPressed();
    ASSERT_EQ(fixture.editor->filters().size(), 3u);
    const TavroloFilter &updated = fixture.editor->filters()[1];
    EXPECT_EQ(updated.id, edited.id);
    EXPECT_EQ(updated.comparison, C::NotEqual);
    EXPECT_FALSE(fixture.editor->editedFilter());
    // The text form of a "<" filter holds just the first value, so {"5", "10"} is shown as "c <
    // 5".
    fixture.editor->editFilter(last);
    EXPECT_EQ(fixture.editor->text(), QStringLiteral("c < 5"));
}

TEST(FilterInputController, VisualDraftBecomesTextAndEnterAddsItAsNew)
{
    EditorFixture fixture;
    fixture.editor->toggleFilterMode();
    EXPECT_FALSE(fixture.editor->isTextMode());
    const TavroloFilter draft{.metric = "training.type", .comparison = C::Equal, .values = {"run"}};
    // Leaving visual mode with a draft writes the draft into the field but marks no filter as
    // edited. Enter therefore adds a filter instead of looking for one to update.
    fixture.editor->toggleFilterMode(draft);
    EXPECT_TRUE(fixture.editor->isTextMode());
    EXPECT_EQ(fixture.editor->text(), QStringLiteral("training.type = run"));
    EXPECT_FALSE(fixture.editor->editedFilter());
    fixture.type("training.type = running");
    fixture.editor->onEnterPressed();
    EXPECT_EQ(fixture.editor->filters().size(), 1u);
}

TEST(FilterInputController, RemovingTheEditedFilterEndsEditing)
{
    // The value is a number, not text, and "x <= 5" can be opened for editing although the same
    // line is refused when typed.
    const TavroloFilter filter{.metric = "x", .comparison = C::LessThanOrEqual, .values = {5}};
    EditorFixture fixture({filter});
    fixture.editor->editFilter(filter);
    EXPECT_EQ(fixture.editor->text(), QStringLiteral("x <= 5"));
    fixture.editor->removeFilter(filter.id);
    EXPECT_TRUE(fixture.editor->filters().empty());
    EXPECT_FALSE(fixture.editor->editedFilter());
    EXPECT_TRUE(fixture.editor->text().isEmpty());
    // One publication belongs to the removal; opening the filter for editing publishes nothing.
    EXPECT_EQ(fixture.published.size(), 1u);
}

TEST(FilterInputController, ASavedSetAppliedTwiceGetsFreshIds)
{
    const TavroloFilter mine{.metric = "x", .comparison = C::MoreThan, .values = {"10"}};
    const TavroloFilter saved{.metric = "y", .comparison = C::Equal, .values = {"a"}};
    EditorFixture fixture({mine});
    // Applying a set appends copies under new ids. If both copies kept the saved id, removing by
    // id could not tell them apart; here one removal takes the list from 3 to 2.
    fixture.editor->applySavedFilters({saved});
    fixture.editor->applySavedFilters({saved});
    const auto &filters = fixture.editor->filters();
    ASSERT_EQ(filters.size(), 3u);
    EXPECT_EQ(filters[0].id, mine.id);
    EXPECT_NE(filters[1].id, saved.id);
    EXPECT_NE(filters[1].id, filters[2].id);
    fixture.editor->removeFilter(filters[1].id);
    EXPECT_EQ(fixture.editor->filters().size(), 2u);
}

TEST(FilterInputController, TheAddChipClosesTheSectionWithoutChangingTheEditedFilter)
{
    const TavroloFilter filter{.metric = "x", .comparison = C::MoreThan, .values = {"10"}};
    EditorFixture fixture({filter});
    fixture.editor->editFilter(filter);
    EXPECT_TRUE(fixture.editor->isMobileInputOpen());
    // Editing opened the section, so this toggle closes it. Closing discards the edit: the text is
    // cleared, the stored filter stays equal to the original, and nothing is published.
    fixture.editor->toggleMobileInput();
    EXPECT_FALSE(fixture.editor->isMobileInputOpen());
    EXPECT_FALSE(fixture.editor->editedFilter());
    EXPECT_TRUE(fixture.editor->text().isEmpty());
    EXPECT_EQ(fixture.editor->filters().front(), filter);
    EXPECT_TRUE(fixture.published.empty());
}

} // namespace
} // namespace tavrolo::filter_editor
