/*
 * Supplies the building blocks of the chat lists: a tappable surface, rows made in batches, a
 * scroll area with a clear background, and the empty state. makeBatchedRowList joins several of
 * them, giving a column with a trailing stretch to BatchedRows and wrapping it in makeClearScroll.
 * A list that changes goes through replacePart, which hands the old part to discardLater so that
 * its unmade rows are dropped as well. The painted widgets ask for the current theme at each
 * paint, so a repaint is enough to pick up new colours.
 */
#include "screens/agent_chat/ui/chat_list_parts.h"

#include "screens/agent_chat/ui/plain_text_line.h"
#include "ui_kit/kit/icon_glyph.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/theme_service.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrolo::agent_chat {

ListDivider::ListDivider(QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ListDivider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), currentTheme().app.scheme.outlineVariant);
}

TapSurface::TapSurface(Options options, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
{
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    m_holdTimer.setSingleShot(true);
    m_holdTimer.setInterval(longPressMs);
    connect(&m_holdTimer, &QTimer::timeout, this, [this] {
        // Set before the handler runs, so a release that arrives while the handler is still busy
        // is already not a tap.
        m_heldLong = true;
        longPressAt(m_pressAt);
    });
    if (auto theme = kit::ThemeService::registered())
        connect(theme.get(), &kit::ThemeService::themeChanged, this, qOverload<>(&QWidget::update));
}

void TapSurface::setFill(ThemeColor fill)
{
    m_options.fill = std::move(fill);
    update();
}

void TapSurface::longPressAt(QPoint at)
{
    if (m_options.onLongPress)
        m_options.onLongPress(mapToGlobal(at));
}

void TapSurface::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), m_options.radius, m_options.radius);
    const kit::ThemeTokens &theme = currentTheme();
    if (m_options.fill) {
        const QColor fill = m_options.fill(theme);
        // An invalid colour means no fill. The hover tint below is laid over the fill, in the same
        // rounded shape.
        if (fill.isValid())
            painter.fillPath(box, fill);
    }
    if (m_hovered)
        painter.fillPath(box, kit::withOpacityScaled(theme.app.scheme.onSurface, 0.05));
}

// Only the left button starts a tap or a hold. Without a long press handler the timer never
// starts, so a press held for any length still ends as a tap. Accepting the event keeps it from
// the parent widgets, which might take it as the start of a drag.
void TapSurface::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressAt = event->position().toPoint();
    m_heldLong = false;
    if (m_options.onLongPress)
        m_holdTimer.start();
    event->accept();
}

void TapSurface::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_holdTimer.stop();
    // A tap needs a release inside the surface before the hold fires: letting go after 200 ms
    // taps, while after 600 ms the long press has already run at 500 and the release does nothing
    // more. Dragging off the surface cancels the tap.
    const bool tapped = !m_heldLong && rect().contains(event->position().toPoint());
    m_heldLong = false;
    if (tapped && m_options.onTap)
        m_options.onTap();
}

void TapSurface::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_options.onLongPress) {
        QWidget::contextMenuEvent(event);
        return;
    }
    // Stops a hold still being timed, so the handler does not run a second time for it. The
    // event's position is already global, which is why this does not go through longPressAt().
    m_holdTimer.stop();
    m_options.onLongPress(event->globalPos());
}

void TapSurface::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void TapSurface::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

BatchedRows::BatchedRows(QVBoxLayout *column,
                         std::vector<RowMaker> makers,
                         QObject *parent,
                         std::size_t first)
    : QObject(parent)
    , m_column(column)
    , m_makers(std::move(makers))
{
    // Runs inside the constructor, so a list that fits in this batch emits finished() before
    // anyone can connect to it; callers should ask isFinished() first. A `first` below 24 is
    // raised to 24, while 60 stays 60.
    addBatch(std::max<std::size_t>(first, firstBatch));
}

// With 100 makers the batches are 24, 48 and then the remaining 28. An empty list finishes at
// once.
void BatchedRows::addBatch(std::size_t count)
{
    const std::size_t end = std::min(m_makers.size(), m_next + count);
    // The index just before the last item keeps the stretch at the end and the rows in order: with
    // the stretch alone the first row goes to 0, the next to 1.
    for (; m_next < end; ++m_next)
        m_column->insertWidget(std::max(0, m_column->count() - 1), m_makers[m_next]());
    if (isFinished()) {
        // Frees whatever the makers captured. isFinished() stays true, since m_next is never below
        // the size of an empty vector.
        m_makers.clear();
        emit finished();
        return;
    }
    // With this object as the timer's context, a batch still pending is dropped when the object is
    // destroyed.
    QTimer::singleShot(0, this, [this] { addBatch(laterBatch); });
}

OutlinedBox::OutlinedBox(ThemeColor border, QWidget *parent)
    : QWidget(parent)
    , m_border(std::move(border))
{}

void OutlinedBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_border(currentTheme()), 1));
    // The half pixel inset centres the 1 px pen on the outermost pixels, so the line is neither
    // cut off at the edge nor spread over two pixels.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

// Works on the caller's own pointer, so `current` never keeps pointing at the discarded widget. A
// null part leaves the slot empty.
void replacePart(QVBoxLayout *slot, QWidget *&current, QWidget *part, int stretch)
{
    if (current) {
        slot->removeWidget(current);
        discardLater(current);
    }
    current = part;
    if (part)
        slot->addWidget(part, stretch);
}

QStringList lineTextsUnder(const QWidget *root, const QString &name)
{
    QStringList texts;
    if (!root)
        return texts;
    for (const PlainTextLine *line : root->findChildren<PlainTextLine *>(name))
        texts << line->text();
    return texts;
}

QScrollArea *makeClearScroll(QWidget *content)
{
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The second selector reaches the content widget, which is a child of the viewport and would
    // otherwise paint its own background.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget"
                                         " { background: transparent; }"));
    scroll->setWidget(content);
    return scroll;
}

QScrollArea *makeBatchedRowList(std::vector<BatchedRows::RowMaker> rows, QMargins margins)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(margins);
    column->setSpacing(2);
    // Must be there before the rows, because BatchedRows inserts ahead of the last item. Without
    // it the second row would land above the first.
    column->addStretch(1);
    new BatchedRows(column, std::move(rows), content);
    return makeClearScroll(content);
}

void discardLater(QWidget *widget)
{
    if (!widget)
        return;
    // Rows still to come would be made for a list that is no longer shown.
    qDeleteAll(widget->findChildren<BatchedRows *>());
    kit::discardWidget(widget);
}

QWidget *makeListEmptyState(
    kit::Icon icon, int iconSize, const QString &title, const QString &hint, QWidget *parent)
{
    auto *state = new QWidget(parent);
    state->setObjectName(QStringLiteral("list-empty-state"));
    auto *column = new QVBoxLayout(state);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    column->addStretch(1);
    const kit::ThemeTokens &theme = currentTheme();
    auto *glyph = new kit::IconGlyph(icon, theme.app.scheme.outline, iconSize, state);
    glyph->setFixedSize(iconSize + 4, iconSize + 4);
    // The glyph stores a plain colour and not a function of the theme, so it has to be given the
    // new one on each change. The connection ends with the glyph.
    if (auto service = kit::ThemeService::registered())
        QObject::connect(service.get(), &kit::ThemeService::themeChanged, glyph, [glyph] {
            glyph->setColor(currentTheme().app.scheme.outline);
        });
    column->addWidget(glyph, 0, Qt::AlignHCenter);
    if (!title.isEmpty()) {
        QLabel *titleLabel = makeSurfaceLabel(title, theme.app.text.bodyMedium, 0.8);
        titleLabel->setObjectName(QStringLiteral("list-empty-title"));
        titleLabel->setAlignment(Qt::AlignCenter);
        column->addWidget(titleLabel);
    }
    if (!hint.isEmpty()) {
        QLabel *hintLabel = makeSurfaceLabel(hint, theme.app.text.bodySmall, 0.55);
        hintLabel->setObjectName(QStringLiteral("list-empty-hint"));
        hintLabel->setAlignment(Qt::AlignCenter);
        column->addWidget(hintLabel);
    }
    column->addStretch(1);
    return state;
}

} // namespace tavrolo::agent_chat
