/*
 * Exercises the form behind the threshold dialog without any widgets: text filtering, defaults,
 * validation and submit. A form starts either from nothing or from an existing line, takes changes
 * through its setters, and yields a line from submit only when validation passes. Errors are
 * stored in the form, so the order of setter, validate and submit calls decides which ones are
 * present.
 */
#include "screens/training/charts/threshold_line_form.h"

#include <gtest/gtest.h>

namespace tavrolo::training_charts {
namespace {

// The line used by the editing tests. Its dotted style and enabled alert differ from what a new or
// saved line gets, so a value that was reset instead of kept would show up.
const ThresholdLine ftp{.id = QStringLiteral("17"),
                        .label = QStringLiteral("FTP"),
                        .value = 250.0,
                        .color = {0xFF123456U},
                        .variable = QStringLiteral("power"),
                        .isAlertEnabled = true,
                        .lineStyle = LineStyle::Dotted};

// The text is cut at the first character that cannot continue a number, and nothing after it is
// picked up: -5 becomes empty, not 5. A lone dot stays, as it may be the start of a number.
TEST(ThresholdLineFormTest, TheValueFieldKeepsTheLongestNumberPrefix)
{
    const struct
    {
        const char *typed;
        const char *kept;
    } cases[] = {
        {"12a", "12"},
        {"12.5.3", "12.5"},
        {"-5", ""},
        {".", "."},
        {"+3", ""},
        {"007.", "007."},
    };

    for (const auto &c : cases)
        EXPECT_EQ(filterThresholdValueText(QString::fromUtf8(c.typed)), QString::fromUtf8(c.kept))
            << c.typed;
}

TEST(ThresholdLineFormTest, ANewLineStartsOnTheFirstMetricOrHrWithDefaults)
{
    const ThresholdLineForm first(std::nullopt, {QStringLiteral("power"), QStringLiteral("hr")});
    EXPECT_EQ(first.variable(), QStringLiteral("power"));
    EXPECT_EQ(first.color(), kThresholdLineColors.front());
    EXPECT_EQ(first.lineStyle(), LineStyle::Dashed);
    EXPECT_FALSE(first.isEditing());

    // With no metrics to choose from the form falls back to hr, and the presets follow that
    // variable.
    ThresholdLineForm none(std::nullopt, {});
    EXPECT_EQ(none.variable(), QStringLiteral("hr"));
    EXPECT_EQ(thresholdLinePresets(none.variable()).first(), QStringLiteral("LT HR"));
    none.setLabelText(QStringLiteral("Max"));
    none.setValueText(QStringLiteral("181"));
    // The argument is the time in milliseconds, and its decimal text becomes the id of a new line.
    const auto line = none.submit(1'700'000'000'123);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->variable, QStringLiteral("hr"));
    EXPECT_EQ(line->id, QStringLiteral("1700000000123"));
}

TEST(ThresholdLineFormTest, EditingKeepsTheLineButTurnsItsAlertOff)
{
    ThresholdLineForm form(ftp, {QStringLiteral("power")});
    EXPECT_TRUE(form.isEditing());
    EXPECT_EQ(form.valueText(), QStringLiteral("250.0"));
    // The argument is not used as an id here: an edited line keeps 17, so the caller can match it
    // to the one it replaces.
    const auto saved = form.submit(1);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->id, ftp.id);
    EXPECT_EQ(saved->label, ftp.label);
    EXPECT_EQ(saved->value, ftp.value);
    EXPECT_EQ(saved->color, ftp.color);
    EXPECT_EQ(saved->lineStyle, ftp.lineStyle);
    EXPECT_FALSE(saved->isAlertEnabled);
}

TEST(ThresholdLineFormTest, BothErrorsShowAtOnceAndEachClearsWithItsField)
{
    ThresholdLineForm form(std::nullopt, {QStringLiteral("power")});
    // A label of blanks counts as missing.
    form.setLabelText(QStringLiteral("   "));
    EXPECT_FALSE(form.submit(1));
    EXPECT_EQ(form.labelError(), QStringLiteral("Please enter a label"));
    EXPECT_EQ(form.valueError(), QStringLiteral("Please enter a value"));

    // Setting the text clears the old value error without judging the new text. The lone dot is
    // rejected later, by validate, with a different message from the one for an empty field.
    form.setValueText(QStringLiteral("."));
    EXPECT_FALSE(form.valueError());
    EXPECT_EQ(form.labelError(), QStringLiteral("Please enter a label"));
    EXPECT_FALSE(form.validate());
    EXPECT_EQ(form.valueError(), QStringLiteral("Please enter a valid number"));

    form.setLabelText(QStringLiteral("x"));
    EXPECT_FALSE(form.labelError());
}

TEST(ThresholdLineFormTest, APresetReplacesOnlyTheLabel)
{
    ThresholdLineForm form(ftp, {QStringLiteral("power"), QStringLiteral("cadence")});
    EXPECT_EQ(thresholdLinePresets(form.variable()), (QStringList{"FTP", "MAP", "Sweet Spot"}));
    form.setLabelText(QStringLiteral("old"));
    form.choosePreset(QStringLiteral("MAP"));
    EXPECT_EQ(form.labelText(), QStringLiteral("MAP"));
    EXPECT_EQ(form.valueText(), QStringLiteral("250.0"));
    // Cadence has no presets, so the list is empty rather than falling back to those of another
    // variable.
    form.setVariable(QStringLiteral("cadence"));
    EXPECT_TRUE(thresholdLinePresets(form.variable()).isEmpty());
}

} // namespace
} // namespace tavrolo::training_charts
