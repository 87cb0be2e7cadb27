/*
 * Pins the form categories with their number, colour and printed name, and the tsb limits that
 * select them. Both tests walk a table, and a trace shows the row that failed.
 */
#include "features/training/load/form_category.h"

#include <gtest/gtest.h>

#include <utility>

namespace tavrolo::load {
namespace {

TEST(FormCategoryTest, CategoriesInOrderWithTheirColoursAndNames)
{
    struct Case
    {
        FormCategory category;
        int index;
        std::uint32_t color;
        const char *text;
    };

    const Case cases[] = {
        {FormCategory::Overreached, 0, 0xFFD32F2F, "FormCategory.overreached"},
        {FormCategory::VeryFatigued, 1, 0xFFF44336, "FormCategory.veryFatigued"},
        {FormCategory::Fatigued, 2, 0xFFFF9800, "FormCategory.fatigued"},
        {FormCategory::Neutral, 3, 0xFF2196F3, "FormCategory.neutral"},
        {FormCategory::Fresh, 4, 0xFF8BC34A, "FormCategory.fresh"},
        {FormCategory::VeryFresh, 5, 0xFF4CAF50, "FormCategory.veryFresh"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // The cast pins each enumerator's number, so reordering the enum or inserting a category
        // in the middle fails here.
        EXPECT_EQ(static_cast<int>(c.category), c.index);
        EXPECT_EQ(formCategoryColor(c.category), c.color);
        EXPECT_EQ(toString(c.category), QString::fromLatin1(c.text));
    }
}

TEST(FormCategoryTest, TsbBoundsBelongToTheMoreFatiguedClass)
{
    // The bounds 15, 5, -5 and -30 are tried on the bound and 0.01 above it: 15.01 is VeryFresh
    // while 15.0 is already Fresh. The bound itself falls to the lower class, also below zero.
    const std::pair<double, FormCategory> cases[] = {
        {40.0, FormCategory::VeryFresh},
        {15.01, FormCategory::VeryFresh},
        {15.0, FormCategory::Fresh},
        {5.01, FormCategory::Fresh},
        {5.0, FormCategory::Neutral},
        {0.0, FormCategory::Neutral},
        {-4.99, FormCategory::Neutral},
        {-5.0, FormCategory::Fatigued},
        {-15.0, FormCategory::VeryFatigued},
        {-29.99, FormCategory::VeryFatigued},
        {-30.0, FormCategory::Overreached},
        {-80.0, FormCategory::Overreached},
    };
    for (const auto &[tsb, category] : cases) {
        SCOPED_TRACE(tsb);
        EXPECT_EQ(formCategoryForTsb(tsb), category);
    }
}

} // namespace
} // namespace tavrolo::load
