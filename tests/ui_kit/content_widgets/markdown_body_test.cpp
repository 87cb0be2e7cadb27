/*
 * Covers markdown from source text to widgets. makeMarkdownDocument builds a styled text document,
 * MarkdownDocumentView shows it and passes link clicks on, and TavroloMarkdownBody splits a text
 * into segment views for text, formulas and tables. layoutFlow and placeInline hold the placement
 * arithmetic and are tested with plain numbers. The body tests use the themed fixture and reach
 * the widgets through segmentViews(), and those that check positions show the body and process
 * events first so that the layout has run.
 */
#include "core/widget_spec/widget_content.h"
#include "support/themed_test.h"
#include "ui_kit/content_widgets/markdown_document.h"
#include "ui_kit/content_widgets/markdown_flow.h"
#include "ui_kit/content_widgets/markdown_style_sheet.h"
#include "ui_kit/content_widgets/markdown_views.h"
#include "ui_kit/content_widgets/markdown_widget_display.h"
#include "ui_kit/content_widgets/tavrolo_markdown_body.h"
#include "ui_kit/kit/theme_tokens.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace tavrolo::content_widgets {
namespace {

// The sheet is built on the first call and then shared, so the returned reference stays valid for
// the documents and views that use it.
const TavroloMarkdownStyleSheet &lightSheet()
{
    static const TavroloMarkdownStyleSheet sheet =
        createTavroloMarkdownStyleSheet(kit::tavroloThemeLight());
    return sheet;
}

TEST(MarkdownDocumentTest, LoadsNoResource)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString imagePath = folder.filePath(QStringLiteral("dot.png"));
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The image has to exist and be readable, otherwise a null resource would prove nothing.
    ASSERT_TRUE(image.save(imagePath));
    const QUrl local = QUrl::fromLocalFile(imagePath);
    for (const QUrl &url :
         {local, QUrl(QStringLiteral("file:///dev/zero")), QUrl(QStringLiteral("dot.png"))}) {
        const auto document = makeMarkdownDocument(
            QStringLiteral("![](%1)").arg(url.toString()), lightSheet(), false);
        // The readable file comes first: a document that loads it stops the test before it
        // could read /dev/zero.
        ASSERT_TRUE(document->resource(QTextDocument::ImageResource, url).isNull())
            << url.toString().toStdString();
        // Setting a width forces a layout, which must still give the document a height when its
        // image has no data.
        document->setTextWidth(300);
        EXPECT_GT(document->size().height(), 0);
    }
}

TEST(MarkdownDocumentTest, RawHtmlShowsAsText)
{
    const auto document = makeMarkdownDocument(
        QStringLiteral("<b>bold</b> and <img src=\"x.png\">"), lightSheet(), false);
    const QString plain = document->toPlainText();
    EXPECT_TRUE(plain.contains(QStringLiteral("<b>bold</b>"))) << plain.toStdString();
    EXPECT_TRUE(plain.contains(QStringLiteral("<img"))) << plain.toStdString();
}

TEST(MarkdownDocumentTest, OpensOnlyWebAndMailLinks)
{
    // Pairs an address with whether it may reach the handler. Only http, https and mailto do; an
    // address without a scheme is refused like an unknown one.
    struct Case
    {
        const char *url;
        bool opens;
    };

    for (const auto &[url, opens] : {Case{"https://example.org/a", true},
                                     Case{"http://example.org", true},
                                     Case{"mailto:coach@example.org", true},
                                     Case{"javascript:alert(1)", false},
                                     Case{"file:///etc/passwd", false},
                                     Case{"tavrolo://settings", false},
                                     Case{"relative/page", false}}) {
        QList<QUrl> opened;
        const bool result = openMarkdownLink(QUrl(QString::fromLatin1(url)),
                                             [&](const QUrl &link) { opened.append(link); });
        EXPECT_EQ(result, opens) << url;
        // The return value alone is not enough: the handler must run exactly once for an accepted
        // link and not at all for a refused one.
        EXPECT_EQ(opened.size(), opens ? 1 : 0) << url;
    }
}

TEST(MarkdownDocumentTest, ClickedLinkReachesTheHandlerOnlyWhenSafe)
{
    // The https case also shows that the click position hits the link, so the refused case cannot
    // pass merely because the click missed.
    for (const auto &[href, opens] :
         {std::pair("javascript:alert(1)", false), std::pair("https://example.org", true)}) {
        QList<QUrl> opened;
        MarkdownDocumentView view(
            makeMarkdownDocument(QStringLiteral("[open me now](%1)").arg(QString::fromLatin1(href)),
                                 lightSheet(),
                                 false),
            [&](const QUrl &url) { opened.append(url); });
        view.resize(view.sizeHint());
        // The link is the whole document and the view has its preferred size, so a point near the
        // left edge at half height lies on the link text.
        QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(8, view.height() / 2));
        EXPECT_EQ(opened.size(), opens ? 1 : 0) << href;
    }
}

TEST(MarkdownDocumentTest, KeepLineBreaksMakesHardBreaksOutsideFences)
{
    // Two trailing spaces are markdown's hard break. They are added only where a text line follows
    // directly: a gets them, while b stands before a blank line and stays as it is.
    EXPECT_EQ(withHardLineBreaks(QStringLiteral("a\nb\n\nc")), QStringLiteral("a  \nb\n\nc"));
    // Spaces added inside a fence would become part of the code, so those lines pass through
    // unchanged.
    EXPECT_EQ(withHardLineBreaks(QStringLiteral("```\nx\ny\n```\nz")),
              QStringLiteral("```\nx\ny\n```\nz"));
    const auto kept = makeMarkdownDocument(QStringLiteral("one\ntwo"), lightSheet(), true);
    const auto joined = makeMarkdownDocument(QStringLiteral("one\ntwo"), lightSheet(), false);
    EXPECT_EQ(kept->toPlainText(), QStringLiteral("one\ntwo"));
    // Without the option a single line break is a soft one and reads as a space.
    EXPECT_EQ(joined->toPlainText(), QStringLiteral("one two"));
}

TEST(MarkdownDocumentTest, StylesHeadingsFromTheSheet)
{
    const auto document =
        makeMarkdownDocument(QStringLiteral("# Title\n\nbody"), lightSheet(), false);
    const QTextBlock heading = document->begin();
    const QTextBlock body = heading.next();
    // QFont holds pixel sizes as whole numbers, so the sheet's size is rounded for the comparison.
    EXPECT_EQ(heading.begin().fragment().charFormat().font().pixelSize(),
              qRound(lightSheet().heading1.style.pixelSize));
    EXPECT_EQ(body.begin().fragment().charFormat().foreground().color(),
              lightSheet().paragraph.style.color);
}

TEST(MarkdownFlowTest, PlacesItemsInCentredRuns)
{
    struct Case
    {
        const char *name;
        QList<FlowItemSize> items;
        double width;
        QList<QRectF> expected;
    };

    // Items stand 4 px apart, and so do runs. In the first case the x positions are 0, 20 + 4 = 24
    // and 24 + 30 + 4 = 58, and the 10 px items sit 5 px down in a 20 px run. In the second, 60 +
    // 4 + 60 exceeds 100, so the next run starts at 10 + 4 = 14.
    const std::vector<Case> cases{
        {"one row, centred vertically",
         {{20, 10}, {30, 20}, {10, 10}},
         100,
         {QRectF(0, 5, 20, 10), QRectF(24, 0, 30, 20), QRectF(58, 5, 10, 10)}},
        {"wraps with run spacing",
         {{60, 10}, {60, 12}},
         100,
         {QRectF(0, 0, 60, 10), QRectF(0, 14, 60, 12)}},
        {"too wide is clipped to the line", {{300, 10}}, 100, {QRectF(0, 0, 100, 10)}},
        {"nothing", {}, 100, {}},
    };
    for (const auto &[name, items, width, expected] : cases) {
        const QList<QRectF> placed = layoutFlow(items, width);
        EXPECT_EQ(placed, expected) << name;
    }
    // The height reaches to the bottom of the last run: 14 + 12 = 26.
    EXPECT_EQ(flowHeight(layoutFlow({{60, 10}, {60, 12}}, 100)), 26);
}

// The flow centres items vertically, so a formula lines up with the text only if its baseline is
// as far below its own middle as the text's. Its box is padded until that holds.
TEST(MarkdownFlowTest, InlineFormulaBaselineMeetsTheTextLine)
{
    const TextLine line{20, 14}; // baseline 4 px below the middle

    struct Case
    {
        const char *name;
        double ascent, descent;
        TexPlacement expected;
    };

    // The placement is baseline, then height. For the tall formula, 20 px of ascent minus the 4 px
    // offset gives a half height of 16, so 32 in all with the baseline at 20. For the deep one, 16
    // + 4 gives a half height of 20, so 40 with the baseline at 24. The small one needs less than
    // the line and takes the line's own 20.
    for (const auto &[name, ascent, descent, expected] :
         {Case{"small: padded to the line", 6, 2, {14, 20}},
          Case{"tall: padded below", 20, 10, {20, 32}},
          Case{"deep: padded above", 4, 16, {24, 40}}}) {
        const TexPlacement placed = placeInline(ascent, descent, line);
        EXPECT_EQ(placed, expected) << name;
        // Centred, the baseline lies as far below the middle as the line's.
        EXPECT_DOUBLE_EQ(placed.baseline - placed.height / 2, 4) << name;
    }
}

class MarkdownBodyTest : public testing::ThemedTest
{};

TEST_F(MarkdownBodyTest, InlineFormulaSharesTheRow)
{
    TavroloMarkdownBody body(QStringLiteral("a $x$ b"), lightSheet(), {});
    body.resize(400, body.heightForWidth(400));
    body.show();
    QApplication::processEvents();
    const QList<QWidget *> views = body.segmentViews();
    ASSERT_EQ(views.size(), 3);
    EXPECT_NE(qobject_cast<TexView *>(views[1]), nullptr);
    EXPECT_LT(views[0]->geometry().right(), views[1]->geometry().left());
    EXPECT_LT(views[1]->geometry().right(), views[2]->geometry().left());
    // Vertical overlap with the formula shows that the last text did not wrap to a new run.
    EXPECT_LT(views[2]->geometry().top(), views[1]->geometry().bottom());
}

TEST_F(MarkdownBodyTest, BrokenFormulaFallsBackOutsideTablesOnly)
{
    TavroloMarkdownBody body(
        QStringLiteral("$\\frac{a$\n\n| a | b |\n|---|---|\n| $\\frac{a$ | 2 |"), lightSheet(), {});
    const QList<QWidget *> views = body.segmentViews();
    ASSERT_EQ(views.size(), 3);
    auto *formula = qobject_cast<TexView *>(views[0]);
    ASSERT_NE(formula, nullptr);
    EXPECT_FALSE(formula->parsed());
    // The fallback keeps the dollar signs, so the reader sees the source as it was typed.
    EXPECT_EQ(formula->fallbackText(), QStringLiteral("$\\frac{a$"));
    // Inside a table the formula gets no view of its own; its source stays as text in the table's
    // document.
    auto *table = views[2]->findChild<MarkdownDocumentView *>();
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->document().toPlainText().contains(QStringLiteral("$\\frac{a$")));
}

TEST_F(MarkdownBodyTest, WideTableScrollsInsteadOfSqueezing)
{
    const QString wide = QStringLiteral("| %1 | %2 |\n|---|---|\n| 1 | 2 |")
                             .arg(QString(60, QLatin1Char('a')), QString(60, QLatin1Char('b')));
    TavroloMarkdownBody body(wide, lightSheet(), {});
    // value(0) yields null for an empty list, so a missing view fails the assertion below instead
    // of reading out of range.
    auto *scroll = qobject_cast<MarkdownTableView *>(body.segmentViews().value(0));
    ASSERT_NE(scroll, nullptr);
    auto *table = qobject_cast<MarkdownDocumentView *>(scroll->widget());
    ASSERT_NE(table, nullptr);
    // Taken before the body is resized, so that it is the width the content asks for.
    const int natural = table->width();
    EXPECT_GT(natural, 400);
    body.resize(300, body.heightForWidth(300));
    body.show();
    QApplication::processEvents();
    EXPECT_EQ(table->width(), natural);
    EXPECT_EQ(scroll->width(), 300);
    // When the table does not fit, the view asks for more height, which leaves room for a
    // horizontal scroll bar.
    EXPECT_GT(scroll->heightForWidth(300), scroll->heightForWidth(natural));
}

TEST_F(MarkdownBodyTest, StreamedTailKeepsTheLeadingViews)
{
    const QString head = QStringLiteral("Intro $a$ text\n\n$$b$$\n\nmore");
    TavroloMarkdownBody body(head, lightSheet(), {});
    const QList<QWidget *> before = body.segmentViews();
    body.setText(head + QStringLiteral(" words $c$"));
    const QList<QWidget *> after = body.segmentViews();
    // The appended words change only the last segment, "more", so the views before it are kept.
    // The new formula then adds one view to the count.
    EXPECT_EQ(body.keptSegments(), before.size() - 1);
    // Compares pointers, since keeping a view means the same widget and not an equal one. The last
    // old view is left out because it may have been replaced.
    for (qsizetype index = 0; index + 1 < before.size(); ++index)
        EXPECT_EQ(after[index], before[index]) << index;
    EXPECT_EQ(after.size(), before.size() + 1);
}

TEST_F(MarkdownBodyTest, WidgetRestylesOnThemeChange)
{
    MarkdownWidgetDisplay display(QStringLiteral("plain words"));
    // Looks the view up afresh on each call, because a restyle may replace views and leave an
    // earlier pointer dangling. A missing view gives an invalid colour, which matches neither
    // expectation.
    const auto colour = [&display] {
        auto *view = qobject_cast<MarkdownDocumentView *>(display.body().segmentViews().value(0));
        return view ? view->document().begin().begin().fragment().charFormat().foreground().color()
                    : QColor();
    };
    EXPECT_EQ(colour(), kit::tavroloThemeLight().scheme.onSurface);
    m_theme->setDarkMode(true);
    EXPECT_EQ(colour(), QColor(Qt::white));
}

TEST_F(MarkdownBodyTest, WidgetTexts)
{
    EXPECT_EQ(widgetCardText(std::nullopt), QStringLiteral("-"));
    EXPECT_EQ(widgetCardText(widget_spec::WidgetContent{QStringLiteral("x")}), QStringLiteral("x"));

    MarkdownWidgetDisplay empty(QString{});
    EXPECT_EQ(empty.body().text(), QStringLiteral("No content"));
    MarkdownWidgetDisplay missing(widgetCardText(std::nullopt));
    auto *dash = qobject_cast<MarkdownDocumentView *>(missing.body().segmentViews().value(0));
    ASSERT_NE(dash, nullptr);
    // In markdown a lone dash starts an empty list item, so this makes sure that the placeholder
    // still shows as a dash.
    EXPECT_EQ(dash->document().toPlainText(), QStringLiteral("-"));

    NoteWidget note(QStringLiteral("a **bold** $x$ word"));
    auto *label = note.findChild<QLabel *>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("a **bold** $x$ word"));
    // A QLabel left on automatic format could take a note that looks like HTML for rich text, so
    // the plain format is checked as well as the text.
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
}

} // namespace
} // namespace tavrolo::content_widgets
