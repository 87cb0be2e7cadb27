/*
 * Builds the controls laid over a map: zoom and full-screen buttons, and dropdowns for tile style
 * and intensity source. Each group sits in a container that paints the dark translucent backing,
 * while buttons and dividers paint only their own marks on top. User actions leave through the
 * callbacks handed in at construction; the controls do not touch a map themselves.
 */
#include "screens/training/map/map_controls.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace tavrolo::training_map {
namespace {

constexpr int controlSide = 32;
constexpr double controlRadius = 8.0;

// Outlines the box clockwise from the top left, rounding only the chosen side. For a 32 px box
// with `left`, the path starts at x = 8, runs to the square corner at x = 32, and curves again at
// the two left corners.
QPainterPath roundedPath(const QRectF &box, MapControlCorners corners)
{
    // Each side is rounded unless the other one alone was asked for, so `all` rounds both.
    const bool left = corners != MapControlCorners::right;
    const bool right = corners != MapControlCorners::left;
    const double r = controlRadius;
    QPainterPath path;
    path.moveTo(box.left() + (left ? r : 0), box.top());
    path.lineTo(box.right() - (right ? r : 0), box.top());
    if (right) {
        // The box corner is the control point, which pulls the curve towards it without touching
        // it.
        path.quadTo(box.topRight(), QPointF(box.right(), box.top() + r));
        path.lineTo(box.right(), box.bottom() - r);
        path.quadTo(box.bottomRight(), QPointF(box.right() - r, box.bottom()));
    } else {
        path.lineTo(box.bottomRight());
    }
    path.lineTo(box.left() + (left ? r : 0), box.bottom());
    if (left) {
        path.quadTo(box.bottomLeft(), QPointF(box.left(), box.bottom() - r));
        path.lineTo(box.left(), box.top() + r);
        path.quadTo(box.topLeft(), QPointF(box.left() + r, box.top()));
    } else {
        path.lineTo(box.topLeft());
    }
    path.closeSubpath();
    return path;
}

void paintIcon(QPainter &painter, MapControlIcon icon, const QPointF &centre)
{
    const double half = 6.0;
    if (icon == MapControlIcon::fullScreen) {
        // Four corner brackets.
        const double arm = 4.0;
        for (const double sx : {-1.0, 1.0}) {
            for (const double sy : {-1.0, 1.0}) {
                // The arms run back towards the middle: the top left corner lies at (-6, -6) from
                // the centre, and its arms end at (-2, -6) and (-6, -2).
                const QPointF corner = centre + QPointF(sx * half, sy * half);
                painter.drawLine(corner, corner - QPointF(sx * arm, 0));
                painter.drawLine(corner, corner - QPointF(0, sy * arm));
            }
        }
        return;
    }
    // Plus and minus share the horizontal bar; plus adds the vertical one.
    painter.drawLine(centre - QPointF(half, 0), centre + QPointF(half, 0));
    if (icon == MapControlIcon::plus) {
        painter.drawLine(centre - QPointF(0, half), centre + QPointF(0, half));
    }
}

} // namespace

MapControlContainer::MapControlContainer(QWidget *child, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The layout makes the container the child's parent, so the child is deleted with it.
    layout->addWidget(child);
}

void MapControlContainer::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(255, 255, 255, 31), 1.0));
    painter.setBrush(QColor(0, 0, 0, 153));
    // The half-pixel inset keeps the 1 px outline, which is centred on its path, inside the
    // widget.
    painter.drawRoundedRect(
        QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), controlRadius, controlRadius);
}

MapControlButton::MapControlButton(MapControlIcon icon,
                                   std::function<void()> onPressed,
                                   const QString &tooltip,
                                   MapControlCorners corners,
                                   QWidget *parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_onPressed(std::move(onPressed))
    , m_corners(corners)
{
    setFixedSize(controlSide, controlSide);
    setToolTip(tooltip);
    setAccessibleName(tooltip);
    // The cursor is chosen once, at construction, from whether the button can be pressed then.
    setCursor(isPressable() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void MapControlButton::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (underMouse() && isPressable()) {
        // The highlight follows the button's own corners, so it stays within the container's
        // rounded outline and is square beside the divider.
        painter.fillPath(roundedPath(QRectF(rect()), m_corners), QColor(255, 255, 255, 26));
    }
    QColor ink(Qt::white);
    ink.setAlphaF(static_cast<float>(iconOpacity()));
    painter.setPen(QPen(ink, 2.0, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    paintIcon(painter, m_icon, QRectF(rect()).center());
}

void MapControlButton::mouseReleaseEvent(QMouseEvent *event)
{
    // The action runs on release, so dragging off the button before letting go cancels it.
    if (!isPressable() || event->button() != Qt::LeftButton || !rect().contains(event->pos())) {
        return;
    }
    // Copied: the action may replace this button.
    const auto action = m_onPressed;
    action();
}

MapControlDivider::MapControlDivider(QWidget *parent)
    : QWidget(parent)
{
    // As tall as a button, so the line spans the full height of the zoom pair.
    setFixedSize(1, controlSide);
}

void MapControlDivider::paintEvent(QPaintEvent * /*event*/)
{
    QPainter(this).fillRect(rect(), QColor(255, 255, 255, 51));
}

// Zoom out and zoom in share one container with a divider between them, and full screen gets a
// container of its own. The widgets are created without a parent and receive one from the layout
// they are added to.
ZoomControls::ZoomControls(Options options, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto *pair = new QWidget;
    auto *pairLayout = new QHBoxLayout(pair);
    pairLayout->setContentsMargins(0, 0, 0, 0);
    pairLayout->setSpacing(0);
    auto zoomOut = options.onZoomOut;
    auto zoomIn = options.onZoomIn;
    pairLayout->addWidget(new MapControlButton(
        MapControlIcon::minus,
        zoomOut ? std::function<void()>([zoomOut] { zoomOut(1.0); }) : std::function<void()>(),
        QStringLiteral("Zoom out"),
        MapControlCorners::left));
    pairLayout->addWidget(new MapControlDivider);
    pairLayout->addWidget(new MapControlButton(
        MapControlIcon::plus,
        zoomIn ? std::function<void()>([zoomIn] { zoomIn(1.0); }) : std::function<void()>(),
        QStringLiteral("Zoom in"),
        MapControlCorners::right));
    row->addWidget(new MapControlContainer(pair));
    // Asking for the button is not enough: without a callback it is left out altogether, whereas
    // the zoom buttons are added even when theirs are missing.
    m_showsFullScreen = options.showFullScreen && static_cast<bool>(options.onFullScreen);
    if (m_showsFullScreen) {
        row->addWidget(new MapControlContainer(new MapControlButton(MapControlIcon::fullScreen,
                                                                    options.onFullScreen,
                                                                    QStringLiteral("Full screen"),
                                                                    MapControlCorners::all)));
    }
}

namespace {

// A 120 px dropdown of the values on the map's glass, named by `label`, reporting each pick.
template<typename Value>
MapControlContainer *makeMapDropdown(Value value,
                                     std::vector<Value> items,
                                     QString (*label)(Value),
                                     std::function<void(Value)> onChanged,
                                     const QString &placeholder,
                                     QWidget *parent)
{
    kit::TavroloDropdownOptions<Value> options;
    options.value = value;
    options.items = std::move(items);
    options.itemLabel = [label](const Value &item) { return label(item); };
    options.onChanged = [onChanged = std::move(onChanged)](const Value &item) {
        // The wrapper itself is never empty, so a missing callback has to be caught here, at the
        // time of the pick.
        if (onChanged) {
            onChanged(item);
        }
    };
    options.look.placeholder = placeholder;
    options.look.width = 120;
    options.look.decoration = kit::DropdownDecoration{QColor(255, 255, 255, 31), 1.0, 8.0};
    auto *dropdown = new kit::TavroloDropdownButton<Value>(std::move(options));
    auto *container = new MapControlContainer(dropdown, parent);
    // Replaces the zero margins set by the container's constructor, leaving 4 px of the backing
    // visible around the dropdown.
    container->layout()->setContentsMargins(4, 4, 4, 4);
    return container;
}

} // namespace

MapControlContainer *
makeTileStyleSelector(TileStyle value, std::function<void(TileStyle)> onChanged, QWidget *parent)
{
    // Offers every tile style, in the order of `allTileStyles`.
    return makeMapDropdown(value,
                           std::vector<TileStyle>(allTileStyles.begin(), allTileStyles.end()),
                           &tileStyleLabel,
                           std::move(onChanged),
                           QStringLiteral("Tile Style"),
                           parent);
}

// Unlike the tile styles, the choices come from the caller, and they are shown in the order given.
MapControlContainer *makeIntensitySourceSelector(IntensitySource value,
                                                 std::vector<IntensitySource> available,
                                                 std::function<void(IntensitySource)> onChanged,
                                                 QWidget *parent)
{
    return makeMapDropdown(value,
                           std::move(available),
                           &intensitySourceLabel,
                           std::move(onChanged),
                           QStringLiteral("Intensity Source"),
                           parent);
}

} // namespace tavrolo::training_map
