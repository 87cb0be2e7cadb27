/*
 * Checks the layout and input rules of form fields as plain functions and values, with no widget
 * on screen. The form factor picks a set of metrics, and the dense height is worked out from that
 * set plus what the field carries. The line rules, the two character filters and the outline
 * layout stand alone, so each test can fail without affecting another. Most tests walk a table.
 */
#include "ui_kit/kit/input/field_rules.h"

#include <gtest/gtest.h>

#include <array>

namespace tavrolo::kit {
namespace {

TEST(TextFieldMetrics, DesktopPhoneAndTabletSets)
{
    const auto desktop = TavroloTextFieldMetrics::forFormFactor(FormFactor::Desktop);
    const auto phone = TavroloTextFieldMetrics::forFormFactor(FormFactor::Phone);
    const auto tablet = TavroloTextFieldMetrics::forFormFactor(FormFactor::Tablet);
    // The numbers are given by position, so reordering the members of the metrics changes what
    // each one is compared with.
    EXPECT_EQ(desktop, (TavroloTextFieldMetrics{12, 12, 12, 36, 12, 16, 8, 12, 8}));
    EXPECT_EQ(phone, (TavroloTextFieldMetrics{14, 16, 16, 46, 20, 24, 12, 16, 12}));
    EXPECT_EQ(tablet, (TavroloTextFieldMetrics{15, 16, 16, 48, 22, 26, 14, 18, 14}));
}

TEST(DenseFieldHeight, SuffixRaisesItAndAnErrorFreesIt)
{
    struct Case
    {
        FormFactor formFactor;
        DenseFieldSizing sizing;
        std::optional<double> height;
    };

    // An empty height means that the field is not held to one. An explicit height wins over the
    // suffix: 30 stays 30 instead of rising to 48. A phone field goes from 46 to 48 with a suffix.
    const std::array cases{
        Case{FormFactor::Desktop, {}, 36.0},
        Case{FormFactor::Desktop, {.hasSuffix = true}, 48.0},
        Case{FormFactor::Desktop, {.hasSuffix = true, .hasError = true}, std::nullopt},
        Case{FormFactor::Desktop, {.hasError = true}, std::nullopt},
        Case{FormFactor::Desktop, {.height = 30.0, .hasSuffix = true}, 30.0},
        Case{FormFactor::Phone, {}, 46.0},
        Case{FormFactor::Phone, {.hasSuffix = true}, 48.0},
        Case{FormFactor::Tablet, {.hasSuffix = true}, 48.0},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const Case &c = cases[i];
        EXPECT_EQ(denseFieldHeight(TavroloTextFieldMetrics::forFormFactor(c.formFactor), c.sizing),
                  c.height);
    }
}

TEST(FieldLines, OneLineAndFocusRules)
{
    struct Case
    {
        FieldLines lines;
        bool oneLine, multilinePadding, releasesFocus;
    };

    // A maximum of 3 alone makes the field more than one line, yet it keeps the single-line
    // padding and still releases focus. A minimum of 2 is what changes both.
    const std::array cases{
        Case{{}, true, false, true},
        Case{{.minLines = 1, .maxLines = 1}, true, false, true},
        Case{{.maxLines = 3}, false, false, true},
        Case{{.minLines = 2}, false, true, false},
        Case{{.minLines = 2, .maxLines = 4}, false, true, false},
        Case{{.minLines = 0}, true, false, true},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cases[i].lines.isOneLine(), cases[i].oneLine);
        EXPECT_EQ(cases[i].lines.usesMultilinePadding(), cases[i].multilinePadding);
        EXPECT_EQ(cases[i].lines.releasesFocusOnOutsideTap(), cases[i].releasesFocus);
    }
}

TEST(LeadingDecimal, KeepsDigitsWithOneDecimalPoint)
{
    // Reading stops at the first character that does not fit and does not skip it: "12a4" gives
    // "12", not "124". A leading minus therefore leaves nothing.
    const std::array<std::pair<const char *, const char *>, 8> cases{{
        {"12.5.3", "12.5"},
        {"-", ""},
        {"-3", ""},
        {"42", "42"},
        {".5", ".5"},
        {"7.", "7."},
        {"12a4", "12"},
        {"", ""},
    }};
    for (const auto &[typed, kept] : cases) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(leadingDecimal(QString::fromLatin1(typed)), QString::fromLatin1(kept));
    }
}

TEST(DateCharacters, DigitsSeparatorsAndSpaceOnly)
{
    for (const QChar accepted : QStringLiteral("0123456789/-. "))
        EXPECT_TRUE(isDateCharacter(accepted)) << int(accepted.unicode());
    // The last character is an Arabic-Indic three, a digit to Unicode, so a general digit test
    // would wrongly let it in.
    for (const QChar refused : QStringLiteral("aZ,:+٣"))
        EXPECT_FALSE(isDateCharacter(refused)) << int(refused.unicode());
}

TEST(OutlineFieldLayout, LabelOnTheTopBorderAndErrorBelow)
{
    // The border starts at half the label's height, 14 / 2 = 7, and ends at 42. The error fills
    // the last 14 of the 60, from 46, which leaves a gap of 4.
    const auto layout =
        layoutOutlineField({200, 60}, {.labelHeight = 14, .labelWidth = 40, .errorHeight = 14});
    EXPECT_EQ(layout.border, QRectF(0, 7, 200, 35));
    EXPECT_EQ(layout.label, QRectF(16, 0, 40, 14));
    EXPECT_EQ(layout.error, QRectF(12, 46, 188, 14));

    const auto plain = layoutOutlineField({200, 36}, {});
    EXPECT_EQ(plain.border, QRectF(0, 0, 200, 36));
    EXPECT_TRUE(plain.label.isEmpty());
    EXPECT_TRUE(plain.error.isEmpty());
}

} // namespace
} // namespace tavrolo::kit
