// Series colours come from generated documents and are read generously; the kit's colour text
// reader (tag colours) is stricter on purpose. The rows marked "kit differs" are the inputs
// where the two readers give different answers.
#include "core/widget_spec/tavrolo_color.h"

#include "model_test_support.h"

#include <gtest/gtest.h>

namespace tavrolo::widget_spec {
namespace {

using testing::parseJson;

struct ColorCase
{
    const char *json;
    std::optional<std::uint32_t> expected;
};

TEST(TavroloColorTest, ReadsNumbersNamesAndHexTextTheGenerousWay)
{
    const ColorCase cases[] = {
        {R"("#2196F3")", 0xFF2196F3U},
        {R"("2196F3")", 0xFF2196F3U},
        {R"("0x2196F3")", 0xFF2196F3U},
        {R"("0xFF2196F3")", 0xFF2196F3U},
        {R"("  bLuE ")", 0xFF2196F3U},
        {R"(" Blue ")", 0xFF2196F3U},
        {"4280391411", 0xFF2196F3U},
        {R"("GRAY")", 0xFF9E9E9EU},
        {R"("transparent")", 0x00000000U},
        {R"("#abc")", 0xFFAABBCCU}, // kit differs: three digits are refused there
        {R"("8abc")", 0x88AABBCCU}, // four digits: alpha first, each doubled
        {R"("00000000")", 0x00000000U},
        {"4.0E9", 0xEE6B2800U},
        {"0", 0x00000000U},
        {R"("255")", 0xFF225555U},        // kit differs: no three-digit form there
        {R"("16777215")", 0x16777215U},   // eight characters read as hex in both
        {R"("4280391411")", 0xFF2196F3U}, // ten digits: the decimal ARGB value
        {R"("0x1")", 0x00000001U},        // kit differs: one digit after 0x is refused there
        {R"("1234567")", 0x0012D687U},    // seven characters: the decimal value
        {"1.5", std::nullopt},
        {"-1", std::nullopt},
        {"4294967296", std::nullopt},
        {R"("")", std::nullopt},
        {R"("   ")", std::nullopt},
        {R"("abcde")", std::nullopt},
        {R"("blurple")", std::nullopt},
        {R"("-12")", std::nullopt},
        {R"("0xfffffffff")", std::nullopt},
        {R"("99999999999999999999999")", std::nullopt},
        {"true", std::nullopt},
        {"null", std::nullopt},
        {"[1]", std::nullopt},
        {R"({"a": 1})", std::nullopt},
    };
    for (const ColorCase &c : cases) {
        SCOPED_TRACE(c.json);
        const std::optional<ArgbColor> color = tryParseTavroloColor(parseJson(c.json));
        ASSERT_EQ(color.has_value(), c.expected.has_value());
        if (c.expected) {
            EXPECT_EQ(color->argb, *c.expected);
        }
    }
}

} // namespace
} // namespace tavrolo::widget_spec
