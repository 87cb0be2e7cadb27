/*
 * Checks the lenient reading of enum values from JSON and their text forms, along with two
 * predicates on graph types. Parsing tries the whole text and the part after the last dot against
 * the candidate values, and anything else yields the caller's default or no value.
 */
#include "core/widget_spec/attempt_to_parse_enum.h"

#include "core/widget_spec/graph_enums.h"
#include "core/widget_spec/tavrolo_time_range.h"

#include <gtest/gtest.h>

namespace tavrolo::widget_spec {
namespace {

TEST(AttemptToParseEnumTest, MatchesWholeQualifiedTextOrThePartAfterTheLastDot)
{
    struct Case
    {
        Json value;
        std::optional<GraphType> expected;
    };

    // Matching is case-sensitive and does not trim. "bar." leaves nothing after its last dot and
    // so falls back, and a number such as 2 is not taken as an enumerator index. Area is the
    // default because no successful case expects it, so a fallback cannot pass for a match.
    const Case cases[] = {
        {"bar", GraphType::Bar},
        {"GraphType.bar", GraphType::Bar},
        {"Anything.else.bar", GraphType::Bar},
        {"stackedArea100", GraphType::StackedArea100},
        {"Bar", GraphType::Area},
        {" bar", GraphType::Area},
        {"", GraphType::Area},
        {"bar.", GraphType::Area},
        {Json(2), GraphType::Area},
        {Json(true), GraphType::Area},
        {Json::array({"bar"}), GraphType::Area},
        {Json(nullptr), GraphType::Area},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value.dump());
        EXPECT_EQ(attemptToParseEnum(c.value, std::optional(GraphType::Area)), c.expected);
    }
}

TEST(AttemptToParseEnumTest, WithoutADefaultAnUnknownNameGivesNoValue)
{
    EXPECT_EQ(attemptToParseEnum<GraphType>(Json("columns")), std::nullopt);
    EXPECT_EQ(attemptToParseEnum<GraphType>(Json(nullptr)), std::nullopt);
    EXPECT_EQ(attemptToParseEnum<TavroloTimeRangeQuickSelection>(Json("allTime")),
              TavroloTimeRangeQuickSelection::AllTime);
}

TEST(AttemptToParseEnumTest, OnlyTheGivenValuesAreCandidates)
{
    const std::array<GraphType, 2> lines = {GraphType::Line, GraphType::SmoothLine};
    const auto parse = [&](const char *text) {
        return attemptToParseEnum<GraphType>(Json(text), lines, GraphType::Line);
    };
    EXPECT_EQ(parse("smoothLine"), GraphType::SmoothLine);
    // Bar is a real GraphType, but it is not among the candidates given, so the default is
    // returned.
    EXPECT_EQ(parse("bar"), GraphType::Line);
}

TEST(AttemptToParseEnumTest, TextFormsAreTypeQualified)
{
    EXPECT_EQ(enumTextForm(GraphType::Line), QStringLiteral("GraphType.line"));
    EXPECT_EQ(enumTextForm(GraphValueLabelMode::Extremes),
              QStringLiteral("GraphValueLabelMode.extremes"));
    EXPECT_EQ(enumName(XAxisType::IntraDay), "intraDay");
}

TEST(AttemptToParseEnumTest, CompositeGraphTypesAreTheLastFive)
{
    // Walks every enumerator, so a new composite type must be added to this list or the test
    // fails; parent-only overlays must be supported by exactly the types that are not composite.
    for (const GraphType type : enumValues<GraphType>()) {
        SCOPED_TRACE(enumTextForm(type).toStdString());
        const bool composite = type == GraphType::Range || type == GraphType::StackedBar
                               || type == GraphType::StackedBar100 || type == GraphType::StackedArea
                               || type == GraphType::StackedArea100;
        EXPECT_EQ(isComposite(type), composite);
        EXPECT_EQ(supportsParentOnlyOverlays(type), !composite);
    }
}

} // namespace
} // namespace tavrolo::widget_spec
