/*
 * Lays out a title and an optional detail line as labels beside a strip kept free for the radio
 * mark, which paintEvent draws by hand. The tap callback goes straight to the TapArea base and
 * nothing here changes m_chosen on a tap, so the owner moves the mark by calling setChosen, which
 * stores the state and schedules a repaint.
 */
#include "screens/home/ui/choice_row.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace tavrolo::home {

namespace {
constexpr int markSize = 16;
constexpr int markInset = 10;
} // namespace

ChoiceRow::ChoiceRow(const QString &title,
                     const QString &line,
                     bool chosen,
                     bool highlightChosen,
                     std::function<void()> onChosen,
                     QWidget *parent)
    : kit::TapArea(std::move(onChosen), parent)
    , m_chosen(chosen)
    , m_highlightChosen(highlightChosen)
{
    auto *column = new QVBoxLayout(this);
    // The left margin is 10 + 16 + 10 = 36 px, so the labels start 10 px to the right of the
    // painted mark.
    column->setContentsMargins(markInset + markSize + 10, 6, 8, 6);
    column->setSpacing(0);
    auto *name = new QLabel(title, this);
    // Without this, QLabel would guess the format and could render a title that looks like markup
    // as rich text.
    name->setTextFormat(Qt::PlainText);
    QFont bold = name->font();
    bold.setWeight(QFont::DemiBold);
    name->setFont(bold);
    column->addWidget(name);
    if (!line.isEmpty()) {
        auto *detail = new QLabel(line, this);
        detail->setTextFormat(Qt::PlainText);
        QPalette quiet = detail->palette();
        QColor text = quiet.color(QPalette::WindowText);
        text.setAlphaF(0.6F);
        quiet.setColor(QPalette::WindowText, text);
        detail->setPalette(quiet);
        column->addWidget(detail);
    }
}

void ChoiceRow::setChosen(bool chosen)
{
    m_chosen = chosen;
    update();
}

void ChoiceRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor text = palette().color(QPalette::WindowText);
    if (m_chosen && m_highlightChosen) {
        QColor fill = text;
        fill.setAlphaF(0.08F);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
    }
    // Dividing by 2.0 keeps the half pixel: a row 41 px high puts the mark at y = 12.5.
    const QRectF mark(markInset, (height() - markSize) / 2.0, markSize, markSize);
    QColor outline = text;
    outline.setAlphaF(m_chosen ? 1.0F : 0.5F);
    painter.setPen(QPen(outline, 1.5));
    painter.setBrush(Qt::NoBrush);
    // The 1.5 px pen is centred on the path, so an inset of half its width keeps the stroke inside
    // the 16 px square.
    painter.drawEllipse(mark.adjusted(0.75, 0.75, -0.75, -0.75));
    if (m_chosen) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(text);
        painter.drawEllipse(mark.center(), 4.0, 4.0);
    }
}

} // namespace tavrolo::home
