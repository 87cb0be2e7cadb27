/*
 * Checks the form logic behind the visual filter editor without any widgets. The fixture wires the
 * controller to a fake lookup and collects the filters it creates. Tests choose a metric and a
 * comparison, edit the value and send keys, then read the state of the form. Unless the lookup is
 * held, it answers without suspending, so suggestions are there as soon as selectMetric returns
 * and no event loop has to run.
 */
#include "screens/common_components/filter_editor/filter_editor_visual_controller.h"

#include "fake_value_lookup.h"
#include "screens/common_components/filter_editor/filter_input_controller.h"
#include "screens/common_components/filter_editor/filter_text_syntax.h"
#include "support/event_turns.h"

#include <gtest/gtest.h>

namespace tavrolo::filter_editor {
namespace {

using widget_spec::TavroloFilter;
using C = widget_spec::QuerableItemFilterComparison;

// The form's callbacks point back into the fixture, so a fixture must not be moved. The form is
// declared last and is therefore destroyed first, while the values and the list it refers to still
// exist.
struct VisualFixture
{
    FakeValueLookup values;
    std::vector<TavroloFilter> created;
    std::unique_ptr<FilterEditorVisualController> form;

    explicit VisualFixture(std::optional<TavroloFilter> initial = {})
    {
        values.values.insert(QStringLiteral("training.type"), {"running", "cycling", "rowing"});
        QStringList many;
        // 120 values make two full pages of 50 and a rest of 20, enough to see paging stop in the
        // middle of a page.
        for (int i = 0; i < 120; ++i)
            many << QStringLiteral("value %1").arg(i);
        values.values.insert(QStringLiteral("training.distance"), many);
        form = std::make_unique<FilterEditorVisualController>(
            [this](const TavroloFilter &filter) { created.push_back(filter); },
            values.lookup(),
            std::move(initial));
    }
};

TEST(FilterEditorVisual, StartsEmptyWithMoreThanAndNoAddButton)
{
    VisualFixture fixture;
    EXPECT_TRUE(fixture.form->metric().isEmpty());
    EXPECT_EQ(fixture.form->comparison(), C::MoreThan);
    // Without a metric there is nothing to filter on, so adding is not offered.
    EXPECT_FALSE(fixture.form->canAddFilter());
    EXPECT_EQ(fixture.form->addTooltip(), QStringLiteral("Add filter"));
}

TEST(FilterEditorVisual, ChecksValuesAndNamesTheFault)
{
    struct Case
    {
        C comparison;
        const char *value;
        const char *error;
        QStringList values;
    };

    // Ordering comparisons take a number or a date, and a date may even mix its separators, as in
    // 31-12.2024. Equality takes any text and splits it at commas, so " , " leaves no value after
    // trimming. An empty error text means that a filter is created.
    const Case cases[] = {
        {C::MoreThan, "abc", "Value must be a number or date", {}},
        {C::MoreThan, "12.5", "", {"12.5"}},
        {C::LessThanOrEqual, "1.2.2024", "", {"1.2.2024"}},
        {C::MoreThanOrEqual, "31-12.2024", "", {"31-12.2024"}},
        {C::Equal, " , ", "At least one value is required", {}},
        {C::Equal, "Long run, cycling", "", {"Long run", "cycling"}},
        {C::NotEqual, "  ", "Value is required", {}},
    };
    for (const Case &c : cases) {
        // A new form for each case, so that no error text or created filter carries over.
        VisualFixture fixture;
        fixture.form->selectMetric(QStringLiteral("training.distance"));
        fixture.form->selectComparison(c.comparison);
        fixture.form->editValueText(QLatin1String(c.value));
        // No suggestion is highlighted at this point, so Enter submits the form; with a highlight
        // it would pick the value instead.
        fixture.form->handleKey(FilterFieldKey::Enter);
        EXPECT_EQ(fixture.form->errorText(), QLatin1String(c.error)) << c.value;
        EXPECT_EQ(fixture.created.size(), c.values.isEmpty() ? 0u : 1u) << c.value;
        if (!fixture.created.empty()) {
            EXPECT_EQ(filterValueTexts(fixture.created.front()), c.values);
            EXPECT_TRUE(fixture.form->metric().isEmpty()) << "a new filter clears the form";
        } else if (*c.error != 0) {
            EXPECT_FALSE(fixture.form->canAddFilter());
            // Any edit takes the old message away, even before the new value is checked again.
            fixture.form->editValueText(QStringLiteral("5"));
            EXPECT_TRUE(fixture.form->errorText().isEmpty());
        }
    }
}

TEST(FilterEditorVisual, ShowsSuggestionsFiftyAtATime)
{
    VisualFixture fixture;
    fixture.form->selectMetric(QStringLiteral("training.distance"));
    for (int shown : {50, 100, 120}) {
        EXPECT_EQ(fixture.form->shownValues().size(), shown);
        EXPECT_EQ(fixture.form->hasMore(), shown < 120);
        // On the last round nothing is left to load, and the call must do no harm.
        fixture.form->loadMoreSuggestions();
    }
    // Matching ignores case. The 31 hits fit into one page of 50, so there is no more to load
    // although the whole list had three pages.
    fixture.form->editValueText(QStringLiteral("VALUE 1"));
    EXPECT_EQ(fixture.form->shownValues().size(), 31); // 1, 10-19, 100-119
    EXPECT_FALSE(fixture.form->hasMore());
}

TEST(FilterEditorVisual, ASuggestionJoinsTheListOnlyForEqualityComparisons)
{
    VisualFixture fixture;
    fixture.form->selectMetric(QStringLiteral("training.type"));
    fixture.form->selectComparison(C::Equal);
    fixture.form->editValueText(QStringLiteral("run"));
    fixture.form->selectSuggestion(QStringLiteral("running"));
    // The typed "run" stays as a value of its own; the suggestion is added after it and does not
    // complete it.
    EXPECT_EQ(fixture.form->valueText(), QStringLiteral("run, running"));
    fixture.form->selectComparison(C::MoreThan);
    fixture.form->selectSuggestion(QStringLiteral("cycling"));
    // An ordering comparison has room for one value, so the pick replaces the whole text.
    EXPECT_EQ(fixture.form->valueText(), QStringLiteral("cycling"));
    // Choosing a metric, even the one already chosen, empties the value but keeps the comparison.
    fixture.form->selectMetric(QStringLiteral("training.type"));
    EXPECT_EQ(fixture.form->comparison(), C::MoreThan);
    EXPECT_TRUE(fixture.form->valueText().isEmpty());
}

TEST(FilterEditorVisual, EditingKeepsTheIdAndTheFormUntilTheOwnerLetsGo)
{
    const TavroloFilter edited{
        .metric = "training.type", .comparison = C::NotEqual, .values = {"running", "cycling"}};
    VisualFixture fixture(edited);
    EXPECT_EQ(fixture.form->valueText(), QStringLiteral("running, cycling"));
    EXPECT_EQ(fixture.form->comparison(), C::NotEqual);
    EXPECT_EQ(fixture.form->addTooltip(), QStringLiteral("Update filter"));
    fixture.form->validateAndCreateFilter();
    ASSERT_EQ(fixture.created.size(), 1u);
    // The same id tells the owner that this filter replaces the edited one rather than joining it
    // as a new one.
    EXPECT_EQ(fixture.created.front().id, edited.id);
    // Unlike after adding a new filter, the form stays filled here; the owner decides when the
    // editing ends.
    EXPECT_EQ(fixture.form->metric(), QStringLiteral("training.type"));

    // A changed version of the filter under edit must not overwrite what the form holds; passing
    // nullopt ends the editing and clears it.
    fixture.form->setInitialFilter(edited.copyWith([](TavroloFilter &f) { f.values = {"x"}; }));
    EXPECT_EQ(fixture.form->valueText(), QStringLiteral("running, cycling"));
    fixture.form->setInitialFilter(std::nullopt);
    EXPECT_TRUE(fixture.form->metric().isEmpty());
}

TEST(FilterEditorVisual, AnUnknownMetricFillsOnlyComparisonAndValue)
{
    VisualFixture fixture(
        TavroloFilter{.metric = "training.tags", .comparison = C::Equal, .values = {"race"}});
    EXPECT_TRUE(fixture.form->metric().isEmpty());
    EXPECT_EQ(fixture.form->valueText(), QStringLiteral("race"));
    // The value alone is not enough: until a metric is chosen, no filter can be made from it.
    EXPECT_FALSE(fixture.form->canAddFilter());
}

TEST(FilterEditorVisual, TheNewestLookupFillsTheLists)
{
    VisualFixture fixture;
    // Set after the form is built, so the lookups of the two selections below are the ones that
    // wait.
    fixture.values.held = true;
    fixture.form->selectMetric(QStringLiteral("training.distance"));
    fixture.form->selectMetric(QStringLiteral("training.type"));
    EXPECT_TRUE(fixture.form->isLoading());
    ASSERT_EQ(fixture.values.gates.size(), 2u);
    // The gates stand in the order of the questions, so the newer answer, for training.type, is
    // let through first.
    fixture.values.gates[1]->open();
    tavrolo::testing::settleEvents();
    // The older answer arrives last. If the form took whatever came in latest, it would now list
    // the values of training.distance.
    fixture.values.gates[0]->open();
    tavrolo::testing::settleEvents();
    EXPECT_EQ(fixture.form->shownValues(), (QStringList{"running", "cycling", "rowing"}));
    EXPECT_FALSE(fixture.form->isLoading());
}

TEST(FilterEditorVisual, ArrowsWrapOverTheShownValues)
{
    VisualFixture fixture;
    fixture.form->selectMetric(QStringLiteral("training.type"));
    // Nothing is highlighted yet, so going up enters the list from the end: index 2 of three
    // values. One step down from there wraps to 0.
    fixture.form->handleKey(FilterFieldKey::ArrowUp);
    EXPECT_EQ(fixture.form->highlightedIndex(), 2);
    fixture.form->handleKey(FilterFieldKey::ArrowDown);
    EXPECT_EQ(fixture.form->highlightedIndex(), 0);
    // With a highlight, Enter takes the value into the field.
    fixture.form->handleKey(FilterFieldKey::Enter);
    EXPECT_EQ(fixture.form->valueText(), QStringLiteral("running"));
}

} // namespace
} // namespace tavrolo::filter_editor
