/*
 * Checks how the text typed so far decides which kind of suggestion to request, and how names and
 * values are then narrowed down before they are shown.
 */
#include "screens/common_components/filter_editor/filter_suggestions.h"

#include "core/metric_query/queryable_metric_catalogue.h"

#include <gtest/gtest.h>

namespace tavrolo::filter_editor {
namespace {

using Kind = SuggestionRequest::Kind;

TEST(SuggestionRequestFor, PicksNamesOperatorsOrValuesByTheText)
{
    struct Case
    {
        const char *text;
        Kind kind;
        const char *metric;
    };

    // The trailing space in "training.type " is what moves from names to operators. Spaces around
    // an operator are optional, so " training.type!=run" still yields the metric, while ">=" gets
    // no suggestions at all.
    const Case cases[] = {
        {"", Kind::MetricNames, ""},
        {"training.", Kind::MetricNames, ""},
        {"training.type ", Kind::Operators, ""},
        {"training.type = ", Kind::Values, "training.type"},
        {" training.type!=run", Kind::Values, "training.type"},
        {"x >= 5", Kind::Nothing, ""},
    };
    for (const Case &c : cases) {
        const SuggestionRequest request = suggestionRequestFor(QLatin1String(c.text));
        EXPECT_EQ(request.kind, c.kind) << c.text;
        EXPECT_EQ(request.metric, QLatin1String(c.metric)) << c.text;
    }
}

TEST(MatchingVariableNames, MatchesWithoutCaseInCatalogueOrder)
{
    const QStringList all = metric_query::kAllQueryableVariables();
    EXPECT_EQ(matchingVariableNames(QString(), all), withoutDuplicates(all));
    const QStringList training = matchingVariableNames(QStringLiteral("TRAINING."), all);
    ASSERT_FALSE(training.isEmpty());
    EXPECT_TRUE(training.contains(QStringLiteral("training.type")));
    EXPECT_TRUE(training.contains(QStringLiteral("training.tags")));
    for (const QString &name : training)
        EXPECT_TRUE(name.startsWith(QStringLiteral("training."))) << name.toStdString();
    // The query may match anywhere in a name and ignores case: "b" finds "a.b" and "B". The second
    // "a.b" is dropped, and the input order is kept.
    EXPECT_EQ(matchingVariableNames(QStringLiteral("b"), {"a.b", "B", "a.b", "c"}),
              (QStringList{"a.b", "B"}));
}

TEST(ShownSuggestions, DropsTheTextNull)
{
    // "null" here is ordinary text among the values, not a missing value.
    EXPECT_EQ(shownSuggestions({"running", "null", "cycling"}),
              (QStringList{"running", "cycling"}));
}

} // namespace
} // namespace tavrolo::filter_editor
