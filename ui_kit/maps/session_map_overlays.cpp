/*
 * Draws the controls and panels that float over the session map and leaves placing them to their
 * owner. The dark panels share paintPanel() for their background and then open a painter of their
 * own for what goes on top, while the info card fills itself from the theme. Taps on the buttons
 * go to the callbacks handed to the constructors, so nothing here depends on the map. Where a
 * panel works out its own size, sizeHint() and paintEvent() use matching offsets, and a change to
 * one has to be made in the other.
 */
#include "ui_kit/maps/session_map_overlays.h"

#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace tavrolo::maps {

namespace {

constexpr int zoomButtonSide = 32;
constexpr double zoomIconSize = 18;
constexpr double panelRadius = 8;
const QColor panelColor(0, 0, 0, 153);

// The painter ends when this returns, which lets a paintEvent() open its own afterwards: Qt allows
// one active painter on a widget at a time.
void paintPanel(QWidget *widget)
{
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(panelColor);
    painter.drawRoundedRect(QRectF(widget->rect()), panelRadius, panelRadius);
}

} // namespace

MapZoomButton::MapZoomButton(bool zoomIn, std::function<void()> onTap, QWidget *parent)
    : kit::TapArea(std::move(onTap), parent)
    , m_zoomIn(zoomIn)
{
    setFixedSize(zoomButtonSide, zoomButtonSide);
    setObjectName(zoomIn ? QStringLiteral("mapZoomIn") : QStringLiteral("mapZoomOut"));
    setToolTip(zoomIn ? QStringLiteral("Zoom in") : QStringLiteral("Zoom out"));
    setAccessibleName(toolTip());
}

void MapZoomButton::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    if (m_zoomIn) {
        kit::paintIcon(painter, kit::icons::plus, box, zoomIconSize, Qt::white);
        return;
    }
    // The icon font has no minus: a bar as wide as the plus.
    painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    // zoomIconSize is a double, so this is 18 * 7 / 24 = 5.25 and the bar is 10.5 px long before
    // its round caps.
    const double half = zoomIconSize * 7 / 24;
    painter.drawLine(QPointF(box.center().x() - half, box.center().y()),
                     QPointF(box.center().x() + half, box.center().y()));
}

// An ignored press would go on to the parent widget; accepting it ends it at the button. The base
// class's handler is not called.
void MapZoomButton::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

MapZoomControls::MapZoomControls(std::function<void()> onZoomOut,
                                 std::function<void()> onZoomIn,
                                 QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("mapZoomControls"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(new MapZoomButton(false, std::move(onZoomOut), this));
    layout->addWidget(new MapZoomButton(true, std::move(onZoomIn), this));
    // Two 32 px buttons and the 1 px of layout spacing between them: 65 x 32. paintEvent() draws
    // its divider in that gap at x = 32, so spacing, width and divider change together.
    setFixedSize(2 * zoomButtonSide + 1, zoomButtonSide);
}

void MapZoomControls::paintEvent(QPaintEvent * /*event*/)
{
    paintPanel(this);
    QPainter painter(this);
    painter.fillRect(QRectF(zoomButtonSide, 6, 1, zoomButtonSide - 12), QColor(255, 255, 255, 77));
}

NoPositionDataOverlay::NoPositionDataOverlay(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("noPositionDataOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(text());
}

// updateGeometry() reaches a layout only; an owner that places the panel by hand has to read
// sizeHint() again, as SessionMapWidget::setNoDataText() does.
void NoPositionDataOverlay::setText(const QString &text)
{
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

// The text is measured in 244 px, the 260 px less 8 px on each side that paintEvent() leaves. The
// height has a floor: text 17 px high gives 72 + 17 + 12 = 101 and so 110, text 51 px high gives
// 135.
QSize NoPositionDataOverlay::sizeHint() const
{
    // The pin above, the text below it within the panel's margins.
    const QRect text = fontMetrics().boundingRect(
        QRect(0, 0, 260 - 16, 1000), Qt::AlignHCenter | Qt::TextWordWrap, m_text);
    return {260, std::max(110, 72 + text.height() + 12)};
}

void NoPositionDataOverlay::paintEvent(QPaintEvent * /*event*/)
{
    paintPanel(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A location pin, 48 px high.
    const QPointF top(width() / 2.0, 14);
    QPainterPath pin;
    pin.addEllipse(QRectF(top.x() - 14, top.y(), 28, 28));
    QPainterPath tip;
    tip.moveTo(top.x() - 12, top.y() + 20);
    tip.lineTo(top.x(), top.y() + 48);
    tip.lineTo(top.x() + 12, top.y() + 20);
    tip.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 200));
    // united() makes one outline of head and tip. As two subpaths their overlap would stay
    // unfilled under the default odd-even rule, and as two separate fills the translucent white
    // would be denser there.
    painter.drawPath(pin.united(tip));
    painter.setBrush(panelColor);
    painter.drawEllipse(QPointF(top.x(), top.y() + 14), 5, 5);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(8, 68, width() - 16, height() - 72),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                     text());
}

namespace {

constexpr int bannerHeight = 32;
constexpr int bannerIconSize = 15;
constexpr int bannerPadding = 10;

/// The banner's 24 x 24 clear button.
class BannerClearButton final : public kit::TapArea
{
public:
    BannerClearButton(std::function<void()> onTap, QWidget *parent)
        : kit::TapArea(std::move(onTap), parent)
    {
        setObjectName(QStringLiteral("clearHighlightedRoutes"));
        setFixedSize(24, 24);
        setToolTip(QStringLiteral("Clear highlighted routes"));
        setAccessibleName(toolTip());
    }

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        kit::paintIcon(painter, kit::icons::close, QRectF(rect()), 14, Qt::white);
    }

    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
};

} // namespace

SimilarSessionsHighlightBanner::SimilarSessionsHighlightBanner(std::function<void()> onClear,
                                                               QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("similarSessionsHighlightBanner"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 4, 0);
    layout->addStretch();
    layout->addWidget(new BannerClearButton(std::move(onClear), this), 0, Qt::AlignVCenter);
}

// The text's width changes with the count, so the banner takes its new hinted size itself; its
// position stays.
void SimilarSessionsHighlightBanner::setCount(int count)
{
    m_count = count;
    setAccessibleName(text());
    resize(sizeHint());
    update();
}

QString SimilarSessionsHighlightBanner::text() const
{
    return QStringLiteral("%1 similar routes highlighted").arg(m_count);
}

// Left padding, icon, gap, text, gap, button and right margin: 10 + 15 + 8 + text + 8 + 24 + 4, so
// 69 px more than the text.
QSize SimilarSessionsHighlightBanner::sizeHint() const
{
    const int textWidth = QFontMetrics(font()).horizontalAdvance(text());
    return {bannerPadding + bannerIconSize + 8 + textWidth + 8 + 24 + 4, bannerHeight};
}

void SimilarSessionsHighlightBanner::paintEvent(QPaintEvent * /*event*/)
{
    paintPanel(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF icon(
        bannerPadding, (height() - bannerIconSize) / 2.0, bannerIconSize, bannerIconSize);
    kit::paintIcon(painter, kit::icons::info, icon, bannerIconSize, Qt::white);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(icon.right() + 8, 0, width() - icon.right() - 8 - 28, height()),
                     Qt::AlignVCenter | Qt::AlignLeft,
                     text());
}

MapInfoCard::MapInfoCard(double opacity, QWidget *parent)
    : QWidget(parent)
    , m_opacity(opacity)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
}

// The old items go before the new widget comes in, so the card holds one content at a time. Null
// leaves it empty, shrunk to its margins.
void MapInfoCard::setContent(QWidget *content)
{
    kit::deleteLayoutItems(layout());
    if (content) {
        layout()->addWidget(content);
        // Layouts skip hidden widgets; a new child is otherwise shown only on the next turn.
        content->show();
    }
    adjustSize();
}

void MapInfoCard::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Read at each paint, so a repaint after a theme change picks up the new colour. The card's
    // opacity replaces that colour's own alpha.
    QColor card = kit::ThemeService::current().kit.colors.card;
    card.setAlphaF(static_cast<float>(m_opacity));
    painter.setPen(Qt::NoPen);
    painter.setBrush(card);
    painter.drawRoundedRect(QRectF(rect()), 12, 12);
}

} // namespace tavrolo::maps
