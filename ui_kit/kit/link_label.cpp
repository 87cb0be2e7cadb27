#include "ui_kit/kit/link_label.h"

#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/theme_service.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace tavrolo::kit {

namespace {
constexpr Icon externalLinkIcon{0xE0B9}; // Lucide "external-link"
constexpr int iconGap = 4;
} // namespace

LinkLabel::LinkLabel(const QString &text, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("link-label"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text);
}

QFont LinkLabel::linkFont() const
{
    QFont font = ThemeService::current().app.text.bodyMedium.font();
    font.setUnderline(true);
    return font;
}

QSize LinkLabel::sizeHint() const
{
    const QFontMetrics metrics(linkFont());
    const int width = metrics.horizontalAdvance(m_text) + iconGap + static_cast<int>(iconSize) + 2;
    return {width, std::max(metrics.height(), static_cast<int>(iconSize)) + 4};
}

void LinkLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = ThemeService::current().app.scheme.primary;
    const QFont font = linkFont();
    painter.setFont(font);
    painter.setPen(color);
    const int textWidth = QFontMetrics(font).horizontalAdvance(m_text);
    painter.drawText(
        QRect(0, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, m_text);
    paintIcon(painter,
              externalLinkIcon,
              QRectF(textWidth + iconGap, 0, iconSize, height()),
              iconSize,
              color);
    if (hasFocus()) {
        QPen focus(color);
        focus.setStyle(Qt::DotLine);
        painter.setPen(focus);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void LinkLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    event->accept();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    const bool tapped = m_pressed && event->button() == Qt::LeftButton
                        && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (tapped && m_onTap)
        m_onTap();
}

void LinkLabel::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter
        || event->key() == Qt::Key_Space) {
        event->accept();
        if (m_onTap)
            m_onTap();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace tavrolo::kit
