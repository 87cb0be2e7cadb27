/*
 * Drives the JSON text view with synthetic mouse and key events and checks selection, copying and
 * scrolling. The fixture registers a fake clipboard before it builds the view, so copied text can
 * be read back from the fake. Pointer positions are worked out from the same line height that the
 * view is given, so test and view agree on where a line begins.
 */
#include "screens/common_components/display_blocks/internal/json_text_view.h"

#include "runtime/service_registry.h"
#include "support/fake_clipboard.h"
#include "ui_kit/kit/kit_fonts.h"

#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrolo::display_blocks {
namespace {

constexpr double testLineHeight = 16.8;

TEST(JsonLineStartsTest, EveryLineStartsAfterItsBreak)
{
    struct Case
    {
        const char *text;
        std::vector<qsizetype> starts;
    };

    // A break at the end opens one more, empty line. In the last case the breaks sit at 1, 2 and
    // 4, so lines start at 0, 2, 3 and 5, and 5 is also the text's length.
    const Case cases[] = {{"", {0}}, {"{}", {0}}, {"{\n}", {0, 2}}, {"a\n\nb\n", {0, 2, 3, 5}}};
    for (const Case &c : cases)
        EXPECT_EQ(jsonLineStarts(QString::fromLatin1(c.text)), c.starts) << c.text;
}

class JsonTextViewTest : public ::testing::Test
{
protected:
    JsonTextViewTest()
    {
        runtime::ServiceRegistry::instance().put<platform::Clipboard>(m_clipboard);
        const QString text = QStringLiteral("{\n  \"a\": 1,\n  \"b\": true\n}");
        m_view = std::make_unique<JsonTextView>(
            text, jsonHighlightSpans(text), kit::monoFont(12), testLineHeight);
        m_view->resize(300, 200);
        m_view->show();
    }

    ~JsonTextViewTest() override
    {
        // The registry is shared by the whole process, so an entry left here would still be found
        // by later tests.
        runtime::ServiceRegistry::instance().remove<platform::Clipboard>();
    }

    /// A point at the left edge of a line, halfway down it.
    static QPoint lineStart(int line) { return {0, int((line + 0.5) * testLineHeight)}; }

    std::shared_ptr<tavrolo::testing::FakeClipboard> m_clipboard =
        std::make_shared<tavrolo::testing::FakeClipboard>();
    std::unique_ptr<JsonTextView> m_view;
};

TEST_F(JsonTextViewTest, ADragSelectsWholeLinesAndCopyTakesThem)
{
    QWidget *viewport = m_view->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, lineStart(1));
    QTest::mouseMove(viewport, lineStart(2));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, lineStart(2));
    EXPECT_EQ(m_view->selectedText(), QStringLiteral("  \"a\": 1,\n"));
    QTest::keyClick(m_view.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(m_clipboard->text(), QStringLiteral("  \"a\": 1,\n"));
}

TEST_F(JsonTextViewTest, SelectAllCopiesTheShownText)
{
    QTest::keyClick(m_view.get(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m_view.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(m_clipboard->text(), m_view->text());
}

TEST_F(JsonTextViewTest, ADoubleClickSelectsTheTokenUnderThePointer)
{
    // Line 2 begins with two spaces and the key "b".
    const QPoint onKey(lineStart(2).x()
                           + 4 * QFontMetrics(kit::monoFont(12)).horizontalAdvance(u'M'),
                       lineStart(2).y());
    QTest::mouseDClick(m_view->viewport(), Qt::LeftButton, {}, onKey);
    EXPECT_EQ(m_view->selectedText(), QStringLiteral("\"b\""));
}

TEST(JsonTextViewScrollTest, TheLastLineCanBeScrolledIntoView)
{
    QString text;
    for (int i = 0; i < 1000; ++i)
        text += QStringLiteral("  %1,\n").arg(i);
    JsonTextView view(text, jsonHighlightSpans(text), kit::monoFont(12), testLineHeight);
    view.resize(300, 200);
    view.show();
    QScrollBar *bar = view.verticalScrollBar();
    // A thousand breaks make 1001 lines: 1001 * 16.8 = 16816.8, rounded up to 16817 so that the
    // last line is not cut off.
    EXPECT_EQ(bar->maximum(), int(std::ceil(1001 * testLineHeight)) - view.viewport()->height());
    bar->setValue(bar->maximum());
    const qsizetype last = view.positionAt(QPointF(0, view.viewport()->height() - 1));
    EXPECT_EQ(last, text.size()) << "the empty line after the last break";
}

} // namespace
} // namespace tavrolo::display_blocks
