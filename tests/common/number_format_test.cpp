/*
 * Checks the text formatDoubleShortest gives a double in its default form and with
 * ExponentForm::OutsidePlainRange. Both forms run over one table, so a row shows where they part.
 */
#include "common/number_format.h"

#include <gtest/gtest.h>

#include <limits>

namespace tavrolo::common {
namespace {

// One input with its expected text in both exponent forms.
struct RealCase
{
    double value;
    const char *whenShorter;
    const char *outsidePlainRange;
};

TEST(NumberFormatTest, RealsReadBackWithTheirShortestText)
{
    // By default the exponent is used when it is shorter: "1e+05" beats "100000", but 123456 stays
    // plain. The other form stays plain from 0.000001 up to 1e20 and pads no exponent digits.
    // Comparing texts also tells -0.0 from 0.0, which are equal as doubles.
    const RealCase cases[] = {
        {72.0, "72.0", "72.0"},
        {0.1, "0.1", "0.1"},
        {-2.5, "-2.5", "-2.5"},
        {0.0, "0.0", "0.0"},
        {-0.0, "-0.0", "-0.0"},
        {100000.0, "1e+05", "100000.0"},
        {123456.0, "123456.0", "123456.0"},
        {1e16, "1e+16", "10000000000000000.0"},
        {1e20, "1e+20", "100000000000000000000.0"},
        {1e21, "1e+21", "1e+21"},
        {1.5e-7, "1.5e-07", "1.5e-7"},
        {1e-6, "1e-06", "0.000001"},
        {1.7976931348623157e308, "1.7976931348623157e+308", "1.7976931348623157e+308"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN", "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity", "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity", "-Infinity"},
    };
    for (const RealCase &c : cases) {
        SCOPED_TRACE(c.whenShorter);
        EXPECT_EQ(formatDoubleShortest(c.value), QString::fromLatin1(c.whenShorter));
        EXPECT_EQ(formatDoubleShortest(c.value, ExponentForm::OutsidePlainRange),
                  QString::fromLatin1(c.outsidePlainRange));
    }
}

} // namespace
} // namespace tavrolo::common
