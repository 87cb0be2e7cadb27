/*
 * Turns a rich text document, a wide table and a TeX formula into widgets that paint themselves
 * and report their own size. The document view shares one QTextDocument between measuring and
 * painting, so its text width follows whichever asked last. The table view wraps such a view,
 * frozen at its natural size, in a sideways scroller. The formula view measures once in its
 * constructor and later paints from those numbers. An inline formula also measures a line of
 * paragraph text, so that its baseline meets the baseline of the words beside it.
 */
#include "ui_kit/content_widgets/markdown_views.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace tavrolo::content_widgets {

// Takes ownership of the document, which must not be null. The natural width is measured here
// once, so a later change to the document's content does not alter the size hint's width.
MarkdownDocumentView::MarkdownDocumentView(std::unique_ptr<QTextDocument> document,
                                           MarkdownLinkHandler onLink,
                                           QWidget *parent)
    : QWidget(parent)
    , m_document(std::move(document))
    , m_onLink(std::move(onLink))
{
    // Without tracking, move events arrive only while a button is held, and the link cursor would
    // not follow a plain hover.
    setMouseTracking(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // A text width of -1 turns wrapping off, which makes the ideal width that of the widest line.
    // It is rounded up so that this line still fits unbroken.
    m_document->setTextWidth(-1);
    m_naturalWidth = static_cast<int>(std::ceil(m_document->idealWidth()));
}

// Defined here because the header only forward-declares QTextDocument, while unique_ptr needs the
// complete type to delete it.
MarkdownDocumentView::~MarkdownDocumentView() = default;

QSize MarkdownDocumentView::sizeHint() const
{
    return {m_naturalWidth, heightForWidth(m_naturalWidth)};
}

// Although const, this lays the shared document out again at the width asked about. The paint and
// resize handlers set the real width back.
int MarkdownDocumentView::heightForWidth(int width) const
{
    if (!qFuzzyCompare(m_document->textWidth(), static_cast<qreal>(width)))
        m_document->setTextWidth(width);
    return static_cast<int>(std::ceil(m_document->size().height()));
}

void MarkdownDocumentView::resizeEvent(QResizeEvent * /*event*/)
{
    m_document->setTextWidth(width());
}

void MarkdownDocumentView::paintEvent(QPaintEvent * /*event*/)
{
    // A height query for another width may have come since the last resize, and the text would
    // then be drawn with the wrong line breaks.
    if (!qFuzzyCompare(m_document->textWidth(), static_cast<qreal>(width())))
        m_document->setTextWidth(width());
    QPainter painter(this);
    m_document->drawContents(&painter, rect());
}

// The document is drawn from the widget's top left corner, so widget and document coordinates
// agree. The result is empty where there is no link.
QString MarkdownDocumentView::anchorAt(QPoint point) const
{
    return m_document->documentLayout()->anchorAt(point);
}

void MarkdownDocumentView::mouseMoveEvent(QMouseEvent *event)
{
    const bool onLink = !anchorAt(event->position().toPoint()).isEmpty();
    setCursor(onLink ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void MarkdownDocumentView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QString anchor = anchorAt(event->position().toPoint());
    if (!anchor.isEmpty())
        openMarkdownLink(QUrl(anchor), m_onLink);
}

MarkdownTableView::MarkdownTableView(MarkdownDocumentView *table, QWidget *parent)
    : QScrollArea(parent)
    , m_table(table)
{
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(false);
    viewport()->setAutoFillBackground(false);
    // The area does not resize its content, so the table needs its full size before it is handed
    // over. From setWidget on, the scroll area owns it.
    table->resize(table->sizeHint());
    setWidget(table);
    // The table lies on the card: no fill of its own (setWidget turned one on).
    table->setAutoFillBackground(false);
    setAutoFillBackground(false);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QSize MarkdownTableView::sizeHint() const
{
    return m_table->size();
}

// Room for the scroll bar is added only when it will show: a table 500 px wide and 120 px high
// needs 120 px at width 500, but 120 px plus the bar at width 300.
int MarkdownTableView::heightForWidth(int width) const
{
    const bool scrolls = m_table->width() > width;
    return m_table->height() + (scrolls ? horizontalScrollBar()->sizeHint().height() : 0);
}

TexView::TexView(const QString &tex,
                 MathStyle style,
                 const MarkdownTextStyle &text,
                 QWidget *parent)
    : QWidget(parent)
    , m_style(style)
    , m_text(text)
    , m_font(text.style.font())
    , m_box(layoutTex(tex, style, m_font))
    , m_fallback(texFallbackText(tex, style))
{
    m_font.setFamily(text.family);
    const QFontMetricsF metrics(m_font);
    m_width = m_box ? m_box->width : metrics.horizontalAdvance(m_fallback);
    const double ascent = m_box ? m_box->ascent : metrics.ascent();
    const double descent = m_box ? m_box->descent : metrics.descent();
    // A display formula ignores the text line: with ascent 20 and descent 6 its baseline lies at
    // 28 in a height of 42.
    if (style == MathStyle::Display) {
        m_baseline = 8 + ascent;
        m_height = 16 + ascent + descent;
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        return;
    }
    const TexPlacement placement = placeInline(ascent, descent, paragraphLine(text));
    m_baseline = placement.baseline;
    m_height = placement.height;
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

TextLine paragraphLine(const MarkdownTextStyle &text)
{
    // Measured on a one-line document of the style, once per style.
    static QHash<QString, TextLine> measured;
    // A style without a line height counts as 0 in the key. The map is shared by all callers
    // without a lock, so calls belong on the GUI thread.
    const QString key =
        text.style.font().key() + QString::number(text.style.lineHeight.value_or(0));
    if (const auto found = measured.constFind(key); found != measured.cend())
        return *found;
    TavroloMarkdownStyleSheet sheet;
    sheet.paragraph = text;
    const auto document = makeMarkdownDocument(QStringLiteral("x"), sheet, false);
    document->setTextWidth(-1);
    // Asking for the size also makes the document lay itself out; before that the block has no
    // line to read.
    const double height = document->size().height();
    const QTextLine line = document->begin().layout()->lineAt(0);
    const TextLine result{height, line.isValid() ? line.y() + line.ascent() : height * 0.75};
    measured.insert(key, result);
    return result;
}

// Example for a line of height 20 with its baseline at 15, so 5 below the middle: ascent 10 and
// descent 4 give a shift of 4 and a height of 18, padded to 20 with the baseline at 15. Ascent 30
// and descent 10 give a shift of -10, so 10 go below: height 50, baseline 30, again 5 below the
// middle.
TexPlacement placeInline(double ascent, double descent, TextLine line)
{
    // Centred in a run, the formula's baseline must fall where a text line's does: as far
    // from its middle as the line's baseline is from the line's middle.
    const double offset = line.baseline - line.height / 2;
    // The space above minus the space below that puts the baseline at the offset. Only one side
    // gets it, which keeps the view as low as possible.
    const double shift = 2 * offset - ascent + descent;
    double top = std::max(0.0, shift);
    double bottom = std::max(0.0, -shift);
    const double height = top + ascent + descent + bottom;
    // Equal halves leave the difference between top and bottom, and so the baseline's distance
    // from the middle, unchanged.
    if (height < line.height) {
        top += (line.height - height) / 2;
        bottom += (line.height - height) / 2;
    }
    return {top + ascent, top + ascent + descent + bottom};
}

QSize TexView::sizeHint() const
{
    // The 2 px are one on each side, matching the left edge of 1 that painting uses for inline
    // formulas.
    return {static_cast<int>(std::ceil(m_width)) + 2, static_cast<int>(std::ceil(m_height))};
}

void TexView::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    const double left = m_style == MathStyle::Display ? (width() - m_width) / 2.0 : 1.0;
    // Height beyond the measured one, if only from rounding up, is split evenly to keep the
    // formula centred.
    const double baseline = (height() - m_height) / 2.0 + m_baseline;
    if (m_box) {
        paintTex(painter, *m_box, QPointF(left, baseline), m_text.style.color);
        return;
    }
    painter.setFont(m_font);
    painter.setPen(m_text.style.color);
    painter.drawText(QPointF(left, baseline), m_fallback);
}

} // namespace tavrolo::content_widgets
