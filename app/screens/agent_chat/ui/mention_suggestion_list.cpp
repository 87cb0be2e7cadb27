/*
 * Paints the mention suggestions as rows of fixed height inside a scrolling card. New results go
 * in through the card, which hands them to the rows and scrolls back to the top. A highlight moved
 * with moveHighlight is signalled, and the card answers by scrolling that row into view. A left
 * click reports its row through chosen, as an index into the list that was set last.
 */
#include "screens/agent_chat/ui/mention_suggestion_list.h"

#include "screens/agent_chat/ui/internal/composer_colors.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/theme_service.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrolo::agent_chat {

namespace {

constexpr int rowTextPadding = 12;
constexpr int tileInset = 4;

QFont sizedFont(const QFont &base, int pixels)
{
    QFont font = base;
    font.setPixelSize(pixels);
    return font;
}

} // namespace

MentionSuggestionRows::MentionSuggestionRows(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("agent_chat_mention_rows"));
    // Without tracking, move events arrive only while a button is down, and hovering would not
    // move the highlight.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

void MentionSuggestionRows::setSuggestions(std::vector<global_search::SearchResult> suggestions)
{
    m_suggestions = std::move(suggestions);
    // The old index could lie past the end of a shorter list, so the highlight restarts at the
    // first row.
    m_highlighted = 0;
    updateGeometry();
    // Takes the new height at once instead of waiting for the layout pass that updateGeometry asks
    // for.
    resize(width(), sizeHint().height());
    update();
}

void MentionSuggestionRows::moveHighlight(int step)
{
    const int count = int(m_suggestions.size());
    if (count == 0)
        return;
    // Adding count before the second remainder handles negative steps: with five rows, -1 from row
    // 0 gives (-1 + 5) % 5 = 4.
    m_highlighted = ((m_highlighted + step) % count + count) % count;
    emit highlightMoved(m_highlighted);
    update();
}

QRect MentionSuggestionRows::rowRect(int index) const
{
    // Painting, hit testing and scrolling all use this geometry. Row 2 starts at 8 + 2 * 40 = 88,
    // and a width of 400 leaves it 392 wide. The index isn't checked against the list.
    return {tileInset, verticalPadding + index * rowHeight, width() - 2 * tileInset, rowHeight};
}

QSize MentionSuggestionRows::sizeHint() const
{
    return {MentionSuggestionCard::maxWidth,
            2 * verticalPadding + int(m_suggestions.size()) * rowHeight};
}

int MentionSuggestionRows::rowAt(QPoint point) const
{
    for (int i = 0; i < int(m_suggestions.size()); ++i) {
        if (rowRect(i).contains(point))
            return i;
    }
    // The padding above and below the rows and the inset at their sides belong to no row.
    return -1;
}

void MentionSuggestionRows::mouseMoveEvent(QMouseEvent *event)
{
    const int row = rowAt(event->position().toPoint());
    // Hovering doesn't emit highlightMoved, so the card doesn't scroll the list under the pointer.
    if (row >= 0 && row != m_highlighted) {
        m_highlighted = row;
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void MentionSuggestionRows::mouseReleaseEvent(QMouseEvent *event)
{
    const int row = rowAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && row >= 0) {
        emit chosen(row);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void MentionSuggestionRows::paintEvent(QPaintEvent *)
{
    const auto &tokens = kit::ThemeService::current();
    const auto &scheme = tokens.app.scheme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont title = sizedFont(tokens.app.text.bodyMedium.font(), 12);
    const QFont preview = sizedFont(tokens.app.text.bodySmall.font(), 10);
    for (int i = 0; i < int(m_suggestions.size()); ++i) {
        const QRect row = rowRect(i);
        if (i == m_highlighted) {
            QPainterPath tile;
            tile.addRoundedRect(QRectF(row), 8, 8);
            painter.fillPath(tile, kit::withOpacity(scheme.primary, 0.12));
        }
        const global_search::SearchResult &item = m_suggestions[size_t(i)];
        const int textWidth = row.width() - 2 * rowTextPadding;
        const int left = row.left() + rowTextPadding;
        const bool hasPreview = !item.previewText.isEmpty();
        const QFontMetricsF titleMetrics(title);
        const QFontMetricsF previewMetrics(preview);
        // Height of the text as one block, with a one-pixel gap if there is a preview. Centring
        // the block puts a lone title in the middle of its row.
        const double block = titleMetrics.height() + (hasPreview ? previewMetrics.height() + 1 : 0);
        double top = row.top() + (row.height() - block) / 2;
        painter.setFont(title);
        painter.setPen(scheme.onSurface);
        painter.drawText(QRectF(left, top, textWidth, titleMetrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         titleMetrics.elidedText(item.displayName, Qt::ElideRight, textWidth));
        if (!hasPreview)
            continue;
        top += titleMetrics.height() + 1;
        painter.setFont(preview);
        painter.setPen(kit::withOpacity(scheme.onSurface, 0.6));
        painter.drawText(QRectF(left, top, textWidth, previewMetrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         previewMetrics.elidedText(item.previewText, Qt::ElideRight, textWidth));
    }
}

MentionSuggestionCard::MentionSuggestionCard(QWidget *parent)
    : QWidget(parent)
    , m_rows(new MentionSuggestionRows)
    , m_scroll(new QScrollArea(this))
{
    setObjectName(QStringLiteral("agent_chat_mention_suggestions"));
    setFocusPolicy(Qt::NoFocus);
    auto *column = new QVBoxLayout(this);
    // Leaves one pixel on each side free for the border that paintEvent draws; sizeHint adds the
    // same two pixels to the height.
    column->setContentsMargins(1, 1, 1, 1);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_scroll->setWidget(m_rows);
    // Must follow setWidget, which turns the rows' background fill on. With both fills off, the
    // card's own surface shows through.
    m_scroll->viewport()->setAutoFillBackground(false);
    m_rows->setAutoFillBackground(false);
    column->addWidget(m_scroll);
    connect(m_rows, &MentionSuggestionRows::highlightMoved, this, [this] { revealHighlighted(); });
}

void MentionSuggestionCard::setSuggestions(std::vector<global_search::SearchResult> suggestions)
{
    m_rows->setSuggestions(std::move(suggestions));
    // The highlight is back on row 0, so the view has to return there too.
    m_scroll->verticalScrollBar()->setValue(0);
    updateGeometry();
}

void MentionSuggestionCard::revealHighlighted()
{
    const QRect row = m_rows->rowRect(m_rows->highlighted());
    // The margin of 40 / 2 + 8 = 28 around the row's centre brings the whole row into view plus 8
    // pixels, which for the first and last rows is the list's padding.
    m_scroll->ensureVisible(row.center().x(), row.center().y(), 0, row.height() / 2 + 8);
}

QSize MentionSuggestionCard::sizeHint() const
{
    // Three rows need 2 * 8 + 3 * 40 + 2 = 138; six would need 258, so the card stops at 240 and
    // scrolls.
    return {maxWidth, std::min(maxHeight, m_rows->sizeHint().height() + 2)};
}

void MentionSuggestionCard::paintEvent(QPaintEvent *)
{
    const auto &scheme = kit::ThemeService::current().app.scheme;
    QPainter painter(this);
    kit::paintSurface(painter,
                      QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5),
                      {.fill = scheme.surface, .border = kit::withOpacity(scheme.outline, 0.3)});
}

} // namespace tavrolo::agent_chat
