/*
 * Paints an alert icon above a wrapped message and keeps the two centred as one column. The
 * message is a child label that draws itself, while the icon is painted by the panel just above
 * wherever the label lies. Theme, window and palette changes all go through syncLook, which
 * restyles the label, places it again and asks for a new layout and repaint; a plain resize only
 * places it.
 */
#include "ui_kit/dashboard_cards/tavrolo_error_state.h"

#include "ui_kit/dashboard_cards/card_frame_rules.h"
#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/window_metrics.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>

namespace tavrolo::dashboard_cards {

namespace {

constexpr int errorPadding = 16;
constexpr int errorMaxWidth = 360;
constexpr int errorIconGap = 8;

} // namespace

TavroloErrorState::TavroloErrorState(const QString &message,
                                     TavroloErrorStateLayout /*layout*/,
                                     TavroloNoticeSeverity severity,
                                     QWidget *parent)
    : QWidget(parent)
    , m_severity(severity)
    , m_message(new QLabel(message, this))
{
    setObjectName(QStringLiteral("tavroloErrorState"));
    m_message->setObjectName(QStringLiteral("errorMessage"));
    // Markup in a message, such as "<b>", is shown as typed instead of being interpreted.
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    syncLook();
}

void TavroloErrorState::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Cards make the panel before it has its window: it follows the one it is shown in.
    kit::followFormFactor(this, &TavroloErrorState::syncLook);
    // The icon size depends on the window's width, so the column is worked out again now that the
    // panel is in its window.
    syncLook();
}

QString TavroloErrorState::message() const
{
    return m_message->text();
}

double TavroloErrorState::iconSize() const
{
    return errorStateIconSize(
        kit::WindowMetrics::of(const_cast<TavroloErrorState *>(this))->width());
}

QColor TavroloErrorState::iconColor() const
{
    switch (m_severity) {
    case TavroloNoticeSeverity::Error:
        break;
    }
    return kit::ThemeService::current().app.scheme.error;
}

QSize TavroloErrorState::sizeHint() const
{
    const int textWidth = std::min(errorMaxWidth - 2 * errorPadding, m_message->sizeHint().width());
    return {textWidth + 2 * errorPadding,
            static_cast<int>(iconSize()) + errorIconGap + m_message->heightForWidth(textWidth)
                + 2 * errorPadding};
}

void TavroloErrorState::syncLook()
{
    const kit::TextStyle style = kit::ThemeService::current().app.text.bodyMedium;
    m_message->setFont(style.font());
    QPalette palette = m_message->palette();
    palette.setColor(QPalette::WindowText, style.color);
    m_message->setPalette(palette);
    placeMessage();
    updateGeometry();
    update();
}

void TavroloErrorState::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeMessage();
}

// The icon, the gap and the wrapped message form one column centred in the panel.
void TavroloErrorState::placeMessage()
{
    // In a panel 500 wide the text is 328 wide and starts at 86. The lower bound of 1 keeps the
    // width positive in panels too narrow for the padding.
    const int textWidth = std::max(1, std::min(errorMaxWidth, width()) - 2 * errorPadding);
    const int textHeight = m_message->heightForWidth(textWidth);
    const int iconRoom = static_cast<int>(iconSize()) + errorIconGap;
    // In a height of 200 with a 48 icon and a text 20 high, the column starts at (200 - 56 - 20) /
    // 2 = 62 and the text at 118. When the column doesn't fit, it starts at the padding and runs
    // over the bottom instead of the top.
    const int top = std::max(errorPadding, (height() - iconRoom - textHeight) / 2) + iconRoom;
    m_message->setGeometry((width() - textWidth) / 2, top, textWidth, textHeight);
}

void TavroloErrorState::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // syncLook sets the palette of the label, not of the panel, so it doesn't bring the panel back
    // here.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        syncLook();
}

QRectF TavroloErrorState::iconBox() const
{
    // Measured up from the label, so it is right only after placeMessage has run for the current
    // size.
    const double side = iconSize();
    const QRect text = m_message->geometry();
    return {(width() - side) / 2.0, text.top() - errorIconGap - side, side, side};
}

void TavroloErrorState::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    const QRectF box = iconBox();
    kit::paintIcon(painter, kit::Icon{alertGlyph}, box, box.width(), iconColor());
}

TavroloErrorText::TavroloErrorText(const QString &message, QWidget *parent)
    : TavroloErrorState(
        message, TavroloErrorStateLayout::Section, TavroloNoticeSeverity::Error, parent)
{
    // Replaces the name given by the base constructor, so lookups by object name tell the two
    // panels apart.
    setObjectName(QStringLiteral("tavroloErrorText"));
}

} // namespace tavrolo::dashboard_cards
