/*
 * Lays out text blocks at chosen widths and checks line count, height and the shown text. Widths
 * are fractions of the block's natural width, so the tests don't depend on exact glyph sizes.
 */
#include "ui_kit/kit/text_block.h"

#include <gtest/gtest.h>

namespace tavrolo::kit {
namespace {

TEST(TextBlockTest, LinesAreTheStyleLineHeightApart)
{
    const TextStyle body{13, 400, 1.5, 0.0, QColor(Qt::black)};
    TextBlock block(QStringLiteral("Easy run with strides after the warm-up"), body);
    const QSizeF oneLine = block.layout(1000);
    EXPECT_EQ(block.lineCount(), 1);
    // The line height is a factor of the font size: 13 * 1.5 = 19.5, and two lines make 39.
    EXPECT_DOUBLE_EQ(oneLine.height(), 19.5);

    // Half the natural width would only just hold two lines; the extra 20 leaves room for breaking
    // between words.
    const QSizeF wrapped = block.layout(block.naturalWidth() / 2.0 + 20.0);
    EXPECT_EQ(block.lineCount(), 2);
    EXPECT_DOUBLE_EQ(wrapped.height(), 39.0);
}

TEST(TextBlockTest, WithoutALineHeightTheFontSpacingIsUsed)
{
    const TextStyle label{12, 500, std::nullopt, 0.0, QColor(Qt::black)};
    TextBlock block(QStringLiteral("Label"), label);
    EXPECT_GT(block.layout(500).height(), 12.0);
    EXPECT_DOUBLE_EQ(block.layout(500).height(), block.lineHeight());
}

TEST(TextBlockTest, TextBeyondTheLastAllowedLineEndsInAnEllipsis)
{
    const TextStyle body{13, 400, 1.4, 0.0, QColor(Qt::black)};
    TextBlock block(QStringLiteral("one two three four five six seven eight nine ten eleven"),
                    body,
                    TextBlock::Options{2, Qt::AlignLeft});
    // A third of the natural width can't hold this text in two lines, so the limit of two must cut
    // it.
    const QSizeF size = block.layout(block.naturalWidth() / 3.0);
    EXPECT_EQ(block.lineCount(), 2);
    EXPECT_NEAR(size.height(), 2 * 13 * 1.4, 1e-9);
    EXPECT_LE(size.width(), block.naturalWidth() / 3.0);
    EXPECT_TRUE(block.shownText().endsWith(QChar(0x2026)));
}

TEST(TextBlockTest, ASingleLineEndsInAnEllipsisInsteadOfRunningOver)
{
    const TextStyle label{11, 600, std::nullopt, 0.0, QColor(Qt::black)};
    TextBlock block(QStringLiteral("Synchronise every device now"),
                    label,
                    TextBlock::Options{1, Qt::AlignLeft});
    const double width = block.naturalWidth() / 2.0;
    const QSizeF size = block.layout(width);
    EXPECT_EQ(block.lineCount(), 1);
    EXPECT_LE(size.width(), width);
    EXPECT_TRUE(block.shownText().endsWith(QChar(0x2026)));
    // The cut belongs to one layout only: laid out wide again, the same block regains its full
    // width.
    EXPECT_NEAR(block.layout(1000).width(), block.naturalWidth(), 1.0);
}

} // namespace
} // namespace tavrolo::kit
