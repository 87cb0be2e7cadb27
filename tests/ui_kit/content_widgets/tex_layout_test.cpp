/*
 * Checks that layoutTex turns TeX source into a measured box, or into nothing when the source is
 * malformed, unsupported or past the size limits. The golden test paints each box through render
 * and compares it with a stored PNG by the share of clearly different pixels. The other tests look
 * at whether a box exists and how large it is. All layouts take their font from mathFont, so their
 * sizes can be compared.
 */
#include "ui_kit/content_widgets/tex_layout.h"

#include "support/fixtures.h"
#include "ui_kit/kit/kit_fonts.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace tavrolo::content_widgets {
namespace {

// Registers the fonts before asking for one, so a test run on its own needs no other setup. This
// happens once per layout, so registering has to tolerate repeats.
QFont mathFont()
{
    kit::registerKitFonts();
    return kit::interFont(20);
}

/// The formula in black on white with 4 px around it.
QImage render(const TexBox &box)
{
    // Rounding up keeps a fractional last column or row inside the image: a box 10.2 wide gives 11
    // + 8 = 19 pixels.
    QImage image(static_cast<int>(std::ceil(box.width)) + 8,
                 static_cast<int>(std::ceil(box.height())) + 8,
                 QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so without the fill the comparison would read noise.
    image.fill(Qt::white);
    QPainter painter(&image);
    // The y given here is the baseline, margin plus ascent, which puts the top of the box at 4.
    paintTex(painter, box, QPointF(4, 4 + box.ascent), Qt::black);
    return image;
}

/// The share of pixels whose grey differs by more than a quarter.
double differingShare(const QImage &left, const QImage &right)
{
    // Both images must have the same non-zero size, because left's bounds drive the reads from
    // right and left's area is the divisor. A difference of exactly 64 does not count, 65 does.
    int differing = 0;
    for (int y = 0; y < left.height(); ++y)
        for (int x = 0; x < left.width(); ++x)
            differing += std::abs(qGray(left.pixel(x, y)) - qGray(right.pixel(x, y))) > 64;
    return static_cast<double>(differing) / (left.width() * left.height());
}

TEST(TexLayoutTest, MatchesTheGoldenImages)
{
    const QString folder = testing::carriedFixturesDir() + QStringLiteral("/tex");
    // When the variable is set, whatever its value, the test writes the golden files and compares
    // nothing.
    const bool update = qEnvironmentVariableIsSet("TAVROLO_UPDATE_GOLDEN");

    struct Case
    {
        const char *name;
        const char *tex;
    };

    for (const auto &[name, tex] : {Case{"frac", R"(\frac{a}{b})"},
                                    Case{"scripts", "x_i^2"},
                                    Case{"sqrt", R"(\sqrt{x})"},
                                    Case{"greek", R"(\alpha+\beta)"}}) {
        for (const MathStyle style : {MathStyle::Text, MathStyle::Display}) {
            const auto box = layoutTex(QString::fromLatin1(tex), style, mathFont());
            ASSERT_TRUE(box) << tex;
            const QImage image = render(*box);
            // Four formulas in two styles give eight files, such as frac-text.png and
            // frac-display.png.
            const QString path = QStringLiteral("%1/%2-%3.png")
                                     .arg(folder,
                                          QString::fromLatin1(name),
                                          style == MathStyle::Text ? u"text" : u"display");
            if (update) {
                QDir().mkpath(folder);
                ASSERT_TRUE(image.save(path));
                continue;
            }
            // A file that cannot be read stays null through the conversion and stops at the next
            // check.
            const QImage golden = QImage(path).convertToFormat(QImage::Format_RGB32);
            ASSERT_FALSE(golden.isNull()) << path.toStdString();
            // Has to stop the test on a mismatch, since differingShare would read outside the
            // smaller image.
            ASSERT_EQ(image.size(), golden.size()) << path.toStdString();
            // In a 50 by 40 image, 39 of the 2000 pixels may differ, but 40 fail.
            EXPECT_LT(differingShare(image, golden), 0.02) << path.toStdString();
        }
    }
}

TEST(TexLayoutTest, DisplayStyleIsLargerThanTextStyle)
{
    const auto text =
        layoutTex(QStringLiteral(R"(\sum_{i=1}^{n} \frac{a}{b})"), MathStyle::Text, mathFont());
    const auto display =
        layoutTex(QStringLiteral(R"(\sum_{i=1}^{n} \frac{a}{b})"), MathStyle::Display, mathFont());
    ASSERT_TRUE(text && display);
    EXPECT_GT(display->height(), text->height());
    // Limits stand above and below in display style, so it is narrower per glyph count.
    EXPECT_GT(display->ascent, text->ascent);
}

TEST(TexLayoutTest, ParsesTheSubsetAndRefusesTheRest)
{
    struct Case
    {
        const char *tex;
        bool parses;
    };

    // The refused rows break one rule each: an unknown command, a missing second argument, a
    // superscript without content, a brace open or closed too often, \left without \right, and two
    // superscripts on one base.
    for (const auto &[tex, parses] : {
             Case{R"(\left( \frac{1}{2} \right)^2)", true},
             Case{R"(\int_0^\infty e^{-x}\,dx)", true},
             Case{R"(\lim_{x \to 0} \frac{\sin x}{x} = 1)", true},
             Case{R"(\text{pace} = \frac{t}{d})", true},
             Case{R"(\hat{x} + \bar{y} + \vec{v} \cdot \dot{z})", true},
             Case{R"(\sqrt[3]{8} \leq \Delta \quad \pm 1)", true},
             Case{R"(x \rightarrow y)", true},
             Case{R"(\foo)", false},
             Case{R"(\frac{a})", false},
             Case{"x^", false},
             Case{"{a", false},
             Case{"a}", false},
             Case{R"(\left( a)", false},
             Case{"x^2^3", false},
             Case{"", true},
         }) {
        EXPECT_EQ(layoutTex(QString::fromLatin1(tex), MathStyle::Text, mathFont()).has_value(),
                  parses)
            << tex;
    }
    // The fallback needs no valid TeX: it trims the source and puts it between single dollars for
    // text style, double ones for display.
    EXPECT_EQ(texFallbackText(QStringLiteral(" \\foo "), MathStyle::Text),
              QStringLiteral("$\\foo$"));
    EXPECT_EQ(texFallbackText(QStringLiteral("\\foo"), MathStyle::Display),
              QStringLiteral("$$\\foo$$"));
}

TEST(TexLayoutTest, DeepOrLongInputFallsBackWithoutACrash)
{
    // The braces balance, so the refusal comes from a limit and not from the syntax.
    const QString deep =
        QString(10'000, QLatin1Char('{')) + QLatin1Char('x') + QString(10'000, QLatin1Char('}'));
    EXPECT_FALSE(layoutTex(deep, MathStyle::Display, mathFont()));
    // Each pass puts the previous text into a new numerator and adds 10 characters, so 200 passes
    // give 200 levels in 2001 characters.
    QString fractions = QStringLiteral("x");
    for (int index = 0; index < 200; ++index)
        fractions = QStringLiteral("\\frac{%1}{y}").arg(fractions);
    EXPECT_FALSE(layoutTex(fractions, MathStyle::Text, mathFont()));
    // One character over the limit and without nesting, so length alone decides.
    EXPECT_FALSE(
        layoutTex(QString(maxTexLength + 1, QLatin1Char('x')), MathStyle::Text, mathFont()));
    // Guards the other side: nesting to a quarter of the depth limit must still parse.
    const QString nested = QString(maxTexDepth / 4, QLatin1Char('{')) + QLatin1Char('x')
                           + QString(maxTexDepth / 4, QLatin1Char('}'));
    EXPECT_TRUE(layoutTex(nested, MathStyle::Text, mathFont()));
}

} // namespace
} // namespace tavrolo::content_widgets
