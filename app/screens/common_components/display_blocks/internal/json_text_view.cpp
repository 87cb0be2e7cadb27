/*
 * Shows a long text with coloured tokens in a scroll area, doing layout work only for the lines it
 * needs. The constructor indexes the line starts once, and the fixed line height then turns any
 * vertical offset into a line by division. Painting and hit testing share one routine that lays
 * out a single line, so drawn glyphs and mouse positions match. Mouse and keyboard handlers change
 * the selection through one clamping setter, which also asks for the repaint. Scroll bar values
 * are pixels of content.
 */
#include "screens/common_components/display_blocks/internal/json_text_view.h"

#include "platform/clipboard.h"
#include "screens/common_components/display_blocks/json_highlighted_view.h"
#include "ui_kit/kit/theme_service.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace tavrolo::display_blocks {
namespace {

// Wide enough that a line is not wrapped, since each text line must stay one layout line.
constexpr double unboundedLineWidth = 1e7;

} // namespace

// "a\nb\n" gives 0, 2 and 4: a final newline opens an empty last line. Empty text still gives one
// line, which the clamp in lineAt() relies on.
std::vector<qsizetype> jsonLineStarts(const QString &text)
{
    std::vector<qsizetype> starts{0};
    const QChar *chars = text.constData();
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (chars[at] == QLatin1Char('\n'))
            starts.push_back(at + 1);
    }
    return starts;
}

// `spans` must be sorted by start and must not overlap, because lookups are binary searches that
// check only the nearest span. `lineHeight` must be above zero, as it is a divisor. The line
// starts are computed from `m_text`, after the text has been moved into it.
JsonTextView::JsonTextView(
    QString text, std::vector<JsonSpan> spans, QFont font, double lineHeight, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_text(std::move(text))
    , m_spans(std::move(spans))
    , m_lineStarts(jsonLineStarts(m_text))
    , m_font(std::move(font))
    , m_lineHeight(lineHeight)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAutoFillBackground(false);
    // Monospaced: the longest line in characters gives the widest one.
    qsizetype longest = 0;
    for (int line = 0; line < lineCount(); ++line)
        longest = std::max(longest, lineEnd(line) - m_lineStarts[std::size_t(line)]);
    m_contentWidth = std::ceil(double(longest) * QFontMetricsF(m_font).horizontalAdvance(u'M'));
    updateScrollRanges();
}

JsonTextView::~JsonTextView() = default;

qsizetype JsonTextView::lineEnd(int line) const
{
    const auto next = std::size_t(line) + 1;
    return next < m_lineStarts.size() ? m_lineStarts[next] - 1 : m_text.size();
}

int JsonTextView::lineAt(double contentY) const
{
    return std::clamp(int(std::floor(contentY / m_lineHeight)), 0, lineCount() - 1);
}

// Finds the first span starting after the position, then steps back to the only one that can hold
// it. A span at 4 of length 3 colours 4 to 6; position 7 is past its end.
QColor JsonTextView::colorAt(qsizetype position) const
{
    const QColor plain = kit::ThemeService::current().app.scheme.onSurface;
    auto span = std::upper_bound(m_spans.begin(),
                                 m_spans.end(),
                                 position,
                                 [](qsizetype at, const JsonSpan &s) { return at < s.start; });
    if (span == m_spans.begin())
        return plain;
    --span;
    return position < span->start + span->length ? jsonTokenColor(span->kind, plain) : plain;
}

void JsonTextView::layoutLine(QTextLayout &layout, int line, bool withSelection) const
{
    const qsizetype start = m_lineStarts[std::size_t(line)];
    const qsizetype end = lineEnd(line);
    layout.setText(m_text.mid(start, end - start));
    layout.setFont(m_font);
    const QColor plain = kit::ThemeService::current().app.scheme.onSurface;
    QList<QTextLayout::FormatRange> formats;
    auto span = std::upper_bound(m_spans.begin(),
                                 m_spans.end(),
                                 start,
                                 [](qsizetype at, const JsonSpan &s) { return at < s.start; });
    // The span before may have begun on an earlier line and still reach into this one.
    if (span != m_spans.begin())
        --span;
    for (; span != m_spans.end() && span->start < end; ++span) {
        // Cuts the span to the line and makes it relative to the line's start: a span from 5 to 15
        // on a line from 10 to 20 becomes offset 0, length 5.
        const qsizetype from = std::max(span->start, start);
        const qsizetype to = std::min(span->start + span->length, end);
        if (to <= from)
            continue;
        QTextLayout::FormatRange range{int(from - start), int(to - from), {}};
        range.format.setForeground(jsonTokenColor(span->kind, plain));
        formats.append(range);
    }
    // The anchor may lie after the cursor, so the two are ordered before being cut to the line.
    // The selection sets only a background, which leaves the token colours in place.
    const qsizetype selectionFrom = std::max(std::min(m_anchor, m_cursor), start);
    const qsizetype selectionTo = std::min(std::max(m_anchor, m_cursor), end);
    if (withSelection && selectionTo > selectionFrom) {
        QTextLayout::FormatRange range{
            int(selectionFrom - start), int(selectionTo - selectionFrom), {}};
        range.format.setBackground(kit::ThemeService::current().app.textSelection);
        formats.append(range);
    }
    layout.setFormats(formats);
    layout.beginLayout();
    layout.createLine().setLineWidth(unboundedLineWidth);
    layout.endLayout();
}

// The viewport point is moved by the scroll offsets into content coordinates. The column is at
// most the line's length, so a click past the end lands before the newline.
qsizetype JsonTextView::positionAt(const QPointF &point) const
{
    const int line = lineAt(point.y() + verticalScrollBar()->value());
    QTextLayout layout;
    layoutLine(layout, line, false);
    const int column = layout.lineAt(0).xToCursor(point.x() + horizontalScrollBar()->value());
    return m_lineStarts[std::size_t(line)] + column;
}

QString JsonTextView::selectedText() const
{
    const qsizetype from = std::min(m_anchor, m_cursor);
    return m_text.mid(from, std::max(m_anchor, m_cursor) - from);
}

// The text size itself is a valid position, meaning after the last character.
void JsonTextView::select(qsizetype anchor, qsizetype cursor)
{
    m_anchor = std::clamp(anchor, qsizetype(0), m_text.size());
    m_cursor = std::clamp(cursor, qsizetype(0), m_text.size());
    viewport()->update();
}

void JsonTextView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    const double top = verticalScrollBar()->value();
    const int first = lineAt(top);
    const int last = lineAt(top + viewport()->height());
    for (int line = first; line <= last; ++line) {
        QTextLayout layout;
        layoutLine(layout, line, true);
        const double lineTop = line * m_lineHeight - top;
        // Centres the glyphs in the fixed line height: 20 against a layout height of 16 moves them
        // down by 2.
        const double inset = (m_lineHeight - layout.lineAt(0).height()) / 2;
        layout.draw(&painter, QPointF(-horizontalScrollBar()->value(), lineTop + inset));
    }
}

void JsonTextView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRanges();
}

// Must run again whenever the viewport changes size. Content of 20000 px in a view of 300 px
// scrolls from 0 to 19700; content that fits gets a range of 0.
void JsonTextView::updateScrollRanges()
{
    const int contentHeight = int(std::ceil(lineCount() * m_lineHeight));
    const QSize view = viewport()->size();
    verticalScrollBar()->setRange(0, std::max(0, contentHeight - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    verticalScrollBar()->setSingleStep(int(std::ceil(m_lineHeight)));
    horizontalScrollBar()->setRange(0, std::max(0, int(m_contentWidth) - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
}

void JsonTextView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    const qsizetype at = positionAt(event->position());
    // Shift keeps the old anchor and extends the selection; a plain click puts both ends at one
    // point, which clears it.
    select(event->modifiers() & Qt::ShiftModifier ? m_anchor : at, at);
}

void JsonTextView::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return QAbstractScrollArea::mouseMoveEvent(event);
    select(m_anchor, positionAt(event->position()));
}

void JsonTextView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mouseDoubleClickEvent(event);
    // The token under the pointer, or the run of plain text between tokens.
    const qsizetype at = std::min(positionAt(event->position()), m_text.size() - 1);
    auto span =
        std::upper_bound(m_spans.begin(), m_spans.end(), at, [](qsizetype p, const JsonSpan &s) {
            return p < s.start;
        });
    if (span != m_spans.begin() && (--span)->kind != JsonTokenKind::Plain)
        select(span->start, span->start + span->length);
}

void JsonTextView::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::SelectAll))
        selectAll();
    else if (event->matches(QKeySequence::Copy) && m_anchor != m_cursor)
        platform::clipboard()->setText(selectedText());
    else
        QAbstractScrollArea::keyPressEvent(event);
}

} // namespace tavrolo::display_blocks
