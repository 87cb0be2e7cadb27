/*
 * Draws Markdown content as flowing text from a QTextDocument, as a table that scrolls sideways,
 * or as a single formula. Size queries, resizing and painting of the text set the wrap width of
 * one and the same document, so the last of them decides its current layout. Links are found by
 * asking that layout for the anchor under the mouse. The table area takes its size from the text
 * view inside it. The formula view measures and paints with matching sums, and both switch to a
 * plain text when there is no formula box.
 */
#include "tavrolo_ui_library/content_widgets/markdown_views.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextDocument>

#include <cmath>

namespace tavrolo::content_widgets {

MarkdownDocumentView::MarkdownDocumentView(std::unique_ptr<QTextDocument> document,
                                           MarkdownLinkHandler onLink,
                                           QWidget *parent)
    : QWidget(parent)
    , m_document(std::move(document))
    , m_onLink(std::move(onLink))
{
    // Without tracking, move events arrive only while a button is held, and the cursor would not
    // change when hovering over a link.
    setMouseTracking(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // A width of -1 turns wrapping off, so the ideal width is that of the longest line. Rounding
    // up keeps that line from wrapping at the natural width.
    m_document->setTextWidth(-1);
    m_naturalWidth = static_cast<int>(std::ceil(m_document->idealWidth()));
}

MarkdownDocumentView::~MarkdownDocumentView() = default;

QSize MarkdownDocumentView::sizeHint() const
{
    return {m_naturalWidth, heightForWidth(m_naturalWidth)};
}

int MarkdownDocumentView::heightForWidth(int width) const
{
    // A layout pass is costly, so it is skipped when the width is unchanged. The call is const but
    // still leaves the document wrapped at the width asked about.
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
    // A height query since the last resize may have left another wrap width behind; painting with
    // it would break lines in the wrong places.
    if (!qFuzzyCompare(m_document->textWidth(), static_cast<qreal>(width())))
        m_document->setTextWidth(width());
    QPainter painter(this);
    m_document->drawContents(&painter, rect());
}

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
    // The area does not resize its widget, so the table keeps the size given here, and sizeHint
    // and heightForWidth below rely on it.
    table->resize(table->sizeHint());
    setWidget(table);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QSize MarkdownTableView::sizeHint() const
{
    return m_table->size();
}

int MarkdownTableView::heightForWidth(int width) const
{
    // A table 500 wide in 410 pixels needs the bar's height on top of its own; at 500 or more it
    // does not.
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
    if (style == MathStyle::Display)
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    else
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

int TexView::margin() const
{
    return m_style == MathStyle::Display ? 8 : 0;
}

QSize TexView::sizeHint() const
{
    // The 2 extra pixels leave one on each side, which paintEvent skips with its + 1. A display
    // box 40.3 wide and 18.2 high asks for 41 + 2 = 43 by 19 + 2 + 16 = 37.
    if (m_box)
        return {static_cast<int>(std::ceil(m_box->width)) + 2,
                static_cast<int>(std::ceil(m_box->height())) + 2 + 2 * margin()};
    const QFontMetricsF metrics(m_font);
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(m_fallback))) + 2,
            static_cast<int>(std::ceil(metrics.height())) + 2 * margin()};
}

void TexView::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    const QSize wanted = sizeHint();
    // Spare width is halved only in display style; an inline formula stays at the left edge so
    // that it follows on from its text.
    const double left = m_style == MathStyle::Display ? (width() - wanted.width()) / 2.0 : 0.0;
    const double top = (height() - wanted.height()) / 2.0 + margin();
    if (m_box) {
        paintTex(painter, *m_box, QPointF(left + 1, top + 1 + m_box->ascent), m_text.style.color);
        return;
    }
    painter.setFont(m_font);
    painter.setPen(m_text.style.color);
    painter.drawText(QPointF(left + 1, top + QFontMetricsF(m_font).ascent()), m_fallback);
}

} // namespace tavrolo::content_widgets
