/*
 * Pins the exact ARGB values that two colour lookups return. getColorForVariable derives a colour
 * from the domain part of a metric name and the brightness, while getTrainingVariableColor needs
 * just a bare variable name. Both tests walk a table and put the current name into the trace, so a
 * failing row can be identified.
 */
#include "ui_kit/kit_core/domain_color_mapping.h"
#include "ui_kit/kit_core/variable_color_mapping.h"

#include <gtest/gtest.h>

namespace tavrolo::kit_core {
namespace {

using widget_spec::Brightness;

struct DomainCase
{
    const char16_t *metric;
    // Colours are written as alpha, red, green, blue, so the leading 0xFF makes them opaque.
    std::uint32_t dark;
    std::uint32_t light;
};

TEST(MetricColorsTest, AMetricTakesTheColourOfItsDomain)
{
    // Names outside the known domains, such as body.weight and the empty name, expect white on
    // dark and black on light. The name training_sleep.x contains two domain words and expects the
    // sleep colours, so sleep has to be matched before training.
    const DomainCase cases[] = {
        {u"sleep.deep_sleep_duration", 0xFF67E8F9U, 0xFF0E7490U},
        {u"training.hr_average", 0xFFFCA5A5U, 0xFFB91C1CU},
        {u"garmin.training.distance", 0xFFFCA5A5U, 0xFFB91C1CU}, // the second of three parts
        {u"activity.steps", 0xFFFDE047U, 0xFF854D0EU},
        {u"stress.stress_high", 0xFF86EFACU, 0xFF166534U},
        {u"sensing.spo2", 0xFFD8B4FEU, 0xFF6B21A8U},
        {u"continuous_hr.hr", 0xFFFDBA74U, 0xFF9A3412U},
        {u"garmin_sleep.score", 0xFF67E8F9U, 0xFF0E7490U}, // the domain contains the word
        {u"sleep", 0xFF67E8F9U, 0xFF0E7490U},
        {u"body.weight", 0xFFFFFFFFU, 0xFF000000U},
        {u"training_sleep.x", 0xFF67E8F9U, 0xFF0E7490U}, // the first row that matches wins
        {u"", 0xFFFFFFFFU, 0xFF000000U},
    };
    for (const DomainCase &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.metric).toStdString());
        EXPECT_EQ(getColorForVariable(c.metric, Brightness::Dark).argb, c.dark);
        EXPECT_EQ(getColorForVariable(c.metric, Brightness::Light).argb, c.light);
    }
}

TEST(MetricColorsTest, TrainingSampleVariablesHaveFixedColours)
{
    // The last two rows share one colour, the fallback for names that match nothing.
    const std::pair<const char16_t *, std::uint32_t> cases[] = {
        {u"hr", 0xFFB91C1CU},
        {u"speed", 0xFF1D4ED8U},
        {u"pace", 0xFF6D28D9U},
        {u"power", 0xFFBE185DU},
        {u"cadence", 0xFF0369A1U},
        {u"distance", 0xFF7E22CEU},
        {u"altitude", 0xFF334155U},
        {u"HR", 0xFF52525BU}, // names are compared exactly
        {u"temperature", 0xFF52525BU},
    };
    for (const auto &[name, colour] : cases) {
        SCOPED_TRACE(QString::fromUtf16(name).toStdString());
        EXPECT_EQ(getTrainingVariableColor(name).argb, colour);
    }
}

} // namespace
} // namespace tavrolo::kit_core
