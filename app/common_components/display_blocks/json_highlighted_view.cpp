/*
 * Shows JSON as coloured, selectable, read-only text in a rounded frame. Each constructor makes
 * the display text and hands it to show, which computes the spans of the whole text once and then
 * builds the editor. The highlighter reads those spans through a reference and colours line by
 * line. All of this rests on one rule: a position in the spans is the same position in the
 * editor's document.
 */
#include "common_components/display_blocks/json_highlighted_view.h"

#include "tavrolo_ui_library/kit/kit_fonts.h"
#include "tavrolo_ui_library/kit/theme_service.h"

#include <QPainter>
#include <QPlainTextEdit>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrolo::display_blocks {
namespace {

constexpr int jsonViewDefaultMaxHeight = 200;
constexpr int jsonViewMargin = 12;
constexpr double jsonViewRadius = 8;

/// Colours each line from the spans of the whole text, so a key is told by what follows it
/// even past the line.
class JsonSpanHighlighter final : public QSyntaxHighlighter
{
public:
    JsonSpanHighlighter(QTextDocument *document, const std::vector<JsonSpan> &spans)
        : QSyntaxHighlighter(document)
        , m_spans(spans)
    {}

protected:
    void highlightBlock(const QString &text) override
    {
        // Spans count from the start of the document, setFormat from the start of the line. The
        // line's text comes without its line break, so blockEnd lies just before it.
        const qsizetype blockStart = currentBlock().position();
        const qsizetype blockEnd = blockStart + text.size();
        const QColor plain = kit::ThemeService::current().app.scheme.onSurface;
        // Finds the first span that starts after the line's start, then steps back to the one that
        // covers it. With spans starting at 0, 1, 4 and 6 and a line at 5, the search gives 6 and
        // the step back 4. The binary search needs the spans sorted by start.
        auto span = std::upper_bound(m_spans.begin(),
                                     m_spans.end(),
                                     blockStart,
                                     [](qsizetype at, const JsonSpan &s) { return at < s.start; });
        if (span != m_spans.begin())
            --span;
        for (; span != m_spans.end() && span->start < blockEnd; ++span) {
            // Clips a span that crosses lines: one from 10 to 20 on a line from 15 to 30 becomes
            // setFormat(0, 5). On an empty line both ends meet and nothing is set.
            const qsizetype from = std::max(span->start, blockStart);
            const qsizetype to = std::min(span->start + span->length, blockEnd);
            if (to > from)
                setFormat(
                    int(from - blockStart), int(to - from), jsonTokenColor(span->kind, plain));
        }
    }

private:
    // Refers to the view's own vector, which must be filled before the document gets its text.
    const std::vector<JsonSpan> &m_spans;
};

} // namespace

QColor jsonTokenColor(JsonTokenKind kind, const QColor &plain)
{
    // Without a default case, compilers can warn when a new kind is added but given no colour
    // here.
    switch (kind) {
    case JsonTokenKind::Key:
        return QColor(0x19, 0x76, 0xD2);
    case JsonTokenKind::String:
        return QColor(0x38, 0x8E, 0x3C);
    case JsonTokenKind::Number:
        return QColor(0xF5, 0x7C, 0x00);
    case JsonTokenKind::Boolean:
        return QColor(0xD3, 0x2F, 0x2F);
    case JsonTokenKind::Null:
        return QColor(0x75, 0x75, 0x75);
    case JsonTokenKind::Plain:
        break;
    }
    return plain;
}

JsonHighlightedView::JsonHighlightedView(const QString &json,
                                         std::optional<int> maxHeight,
                                         QWidget *parent)
    : QFrame(parent)
{
    show(jsonDisplayText(json), maxHeight);
}

JsonHighlightedView::JsonHighlightedView(const nlohmann::ordered_json &value,
                                         std::optional<int> maxHeight,
                                         QWidget *parent)
    : QFrame(parent)
{
    show(jsonDisplayText(value), maxHeight);
}

// Meant to run once per widget, from the constructor: it creates the editor and the layout, and a
// widget takes only one layout.
void JsonHighlightedView::show(const QString &text, std::optional<int> maxHeight)
{
    // The editor keeps lines apart by "\n" alone; the spans must count the same characters.
    QString shown = text;
    // Must come before the spans are computed. In "{\r\n1" the digit is at 3, but in the document
    // it is at 2, so every colour after the break would be shifted.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_spans = jsonHighlightSpans(shown);

    m_editor = new QPlainTextEdit(this);
    m_editor->setReadOnly(true);
    // Must follow setReadOnly, which sets these flags itself and would undo the choice made here.
    m_editor->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Hides the caret that keyboard selection would otherwise show in a text nobody can edit.
    m_editor->setCursorWidth(0);
    m_editor->setFrameShape(QFrame::NoFrame);
    m_editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The application's style sheet would give the editor its font, fill and focus frame.
    m_editor->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; border: none;"
                                           " font-family: \"%1\"; font-size: 12px; }")
                                .arg(kit::monoFamily));
    // The height estimate below is measured with this font.
    m_editor->setFont(kit::monoFont(12));
    // The document becomes the highlighter's parent and deletes it, so no pointer is kept.
    new JsonSpanHighlighter(m_editor->document(), m_spans);
    m_editor->setPlainText(shown);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(jsonViewMargin, jsonViewMargin, jsonViewMargin, jsonViewMargin);
    layout->addWidget(m_editor);
    // Without wrapping, one block is one visible line. Ten lines of 15 px give 165 + 24 + 8 = 197,
    // which becomes the minimum height; twenty give 362, which the default maximum cuts to 200,
    // and the editor scrolls.
    const int lines = m_editor->document()->blockCount();
    const int contentHeight =
        int(lines * QFontMetrics(m_editor->font()).lineSpacing() * 1.1) + 2 * jsonViewMargin + 8;
    // The maximum goes first because the minimum is capped by it on the next line.
    setMaximumHeight(maxHeight.value_or(jsonViewDefaultMaxHeight));
    setMinimumHeight(std::min(contentHeight, maximumHeight()));
}

QString JsonHighlightedView::shownText() const
{
    return m_editor->toPlainText();
}

// Reads the formats the highlighter laid over the line, which are not part of the document's own
// character formats. The position must lie within the shown text; a line break has no format and
// gives an invalid colour.
QColor JsonHighlightedView::colorAt(qsizetype position) const
{
    const QTextBlock block = m_editor->document()->findBlock(int(position));
    const int inBlock = int(position) - block.position();
    for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
        if (inBlock >= range.start && inBlock < range.start + range.length)
            return range.format.foreground().color();
    }
    return {};
}

void JsonHighlightedView::paintEvent(QPaintEvent *)
{
    const auto &scheme = kit::ThemeService::current().app.scheme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor border = scheme.outline;
    border.setAlphaF(0.2F);
    painter.setPen(QPen(border, 1));
    painter.setBrush(scheme.surface);
    // The half-pixel inset centres the 1 px pen on the outermost pixels: at a width of 100 the
    // line runs at 0.5 and 99.5, so it stays sharp and is not clipped.
    painter.drawRoundedRect(
        QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), jsonViewRadius, jsonViewRadius);
}

} // namespace tavrolo::display_blocks
