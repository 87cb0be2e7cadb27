/*
 * Builds one row of the route list and paints its selection tint. The constructor lays out the
 * children once; afterwards setSelected only moves an animation between 0 (plain) and 1
 * (selected), each step asks for a repaint, and paintEvent turns the current value into the
 * strength of the frame behind the children. A left click reported on release goes to the tap
 * callback, while the optional open button carries a callback of its own.
 */
#include "features/routes/ui/route_list_tile.h"

#include "features/routes/ui/my_routes_rules.h"
#include "features/routes/ui/route_ui_parts.h"
#include "features/routes/ui/tavrolo_text_styles.h"
#include "tavrolo_ui_library/kit/kit_fonts.h"
#include "tavrolo_ui_library/kit/tavrolo_icon_button.h"
#include "tavrolo_ui_library/kit/theme_service.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace tavrolo::routes {

namespace {

constexpr int selectionMs = 140;

/// A label that cuts its one line with an ellipsis at the width it gets.
class ElidingLabel final : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    // Replaces QLabel's painting, including its own alignment and margins. text() keeps the full
    // string, so the cut is worked out afresh at every width.
    void paintEvent(QPaintEvent * /*event*/) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setFont(font());
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, width());
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shown);
    }
};

QLabel *oneLine(const QString &text, const QFont &font, const QColor &color, QWidget *parent)
{
    auto *label = new ElidingLabel(parent);
    // With automatic detection, a name that looks like markup would be measured as rich text
    // although paintEvent draws it literally.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    setLabelColor(label, color);
    // Ignored lets the layout make the label narrower than its text; otherwise a long name would
    // set the row's minimum width and would not be cut.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    label->setText(text);
    return label;
}

QWidget *sportBadge(const QString &sportType, QWidget *parent)
{
    const QColor primary = kit::ThemeService::current().app.scheme.primary;
    auto *box = new RoundedBox(8, parent);
    box->setFixedSize(40, 40);
    box->setColors(faded(primary, 0.12), Qt::transparent);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    // The icon is a character, so it shows properly only together with the icon font set below.
    auto *icon = new QLabel(routeSportIcon(sportType).text(), box);
    icon->setObjectName(QStringLiteral("routeSportIcon"));
    icon->setFont(kit::iconFont(20));
    setLabelColor(icon, primary);
    layout->addWidget(icon, 0, Qt::AlignCenter);
    return box;
}

} // namespace

RouteListTile::RouteListTile(database::SavedRoute route,
                             int runCount,
                             bool isSelected,
                             std::function<void()> onTap,
                             std::function<void()> onOpen,
                             QWidget *parent)
    : QWidget(parent)
    , m_route(std::move(route))
    , m_selected(isSelected)
    , m_onTap(std::move(onTap))
    , m_selection(new QVariantAnimation(this))
{
    // From here on m_route is read, since the parameter has been moved from.
    setObjectName(QStringLiteral("routeTile-") + m_route.id);
    setCursor(Qt::PointingHandCursor);
    m_selection->setDuration(selectionMs);
    m_selection->setEasingCurve(QEasingCurve::OutCubic);
    // Equal start and end values show the initial state without a transition and give paintEvent a
    // value before the animation has ever run.
    m_selection->setStartValue(isSelected ? 1.0 : 0.0);
    m_selection->setEndValue(isSelected ? 1.0 : 0.0);
    connect(m_selection, &QVariantAnimation::valueChanged, this, [this] { update(); });

    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    const auto &text = tokens.app.text;
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(20, 16, 20, 16);
    row->setSpacing(0);
    row->addWidget(sportBadge(m_route.sportType, this));
    row->addSpacing(12);
    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    QFont nameFont = text.bodyMedium.font();
    nameFont.setWeight(QFont::DemiBold);
    auto *name = oneLine(m_route.name, nameFont, text.bodyMedium.color, this);
    name->setObjectName(QStringLiteral("routeName"));
    column->addWidget(name);
    auto *information = oneLine(
        routeInformationLine(m_route), TavroloTextStyles::data(tokens), text.bodySmall.color, this);
    information->setObjectName(QStringLiteral("routeInformation"));
    column->addWidget(information);
    // An empty run line adds no label, which leaves the column at two lines without a gap.
    if (const QString runs = routeRunLine(runCount); !runs.isEmpty()) {
        auto *runLine = styledLabel(runs, text.bodySmall, 0.6, this);
        runLine->setObjectName(QStringLiteral("routeRuns"));
        column->addWidget(runLine);
    }
    // The stretch gives the column the width that badge, gaps and arrow leave over; this is the
    // width the eliding labels cut at.
    row->addLayout(column, 1);
    row->addSpacing(8);
    const QColor muted = text.bodySmall.color;
    // The arrow is a button only when opening has its own callback. Otherwise it is a plain label,
    // which lets the click through to the tile.
    if (onOpen) {
        auto *open = new kit::TavroloIconButton(kit::icons::chevronRight,
                                                kit::IconButtonFrame::Borderless,
                                                {.onPressed = std::move(onOpen),
                                                 .tooltip = QStringLiteral("Open"),
                                                 .iconSize = 16,
                                                 .color = faded(muted, 0.6)},
                                                this);
        open->setObjectName(QStringLiteral("routeOpen"));
        row->addWidget(open);
    } else {
        auto *forward = new QLabel(kit::icons::chevronRight.text(), this);
        forward->setObjectName(QStringLiteral("routeForward"));
        forward->setFont(kit::iconFont(16));
        setLabelColor(forward, faded(muted, 0.5));
        row->addWidget(forward);
    }
}

void RouteListTile::setSelected(bool selected)
{
    // Repeating the present state must not restart a transition that is still running.
    if (m_selected == selected)
        return;
    m_selected = selected;
    m_selection->stop();
    // Continues from the look on screen: a tile deselected at 0.6 on its way to 1 fades from 0.6
    // to 0 without a jump, still over the full duration.
    m_selection->setStartValue(m_selection->currentValue());
    m_selection->setEndValue(selected ? 1.0 : 0.0);
    m_selection->start();
}

void RouteListTile::paintEvent(QPaintEvent * /*event*/)
{
    const double t = m_selection->currentValue().toDouble();
    // A plain row draws nothing, so whatever lies behind the tile stays visible.
    if (t <= 0.0)
        return;
    const auto &scheme = kit::ThemeService::current().app.scheme;
    const QColor container =
        scheme.primaryContainer.isValid() ? scheme.primaryContainer : scheme.primary;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Border and fill fade together: halfway, at t = 0.5, the factors are 0.425 and 0.275.
    painter.setPen(QPen(faded(scheme.outlineVariant, 0.85 * t), 1.0));
    painter.setBrush(faded(container, 0.55 * t));
    // The half-pixel insets centre the 1 px border on whole pixels, which keeps it sharp under
    // antialiasing. A 300 by 72 tile gets a 279 by 59 frame.
    painter.drawRoundedRect(QRectF(rect()).adjusted(10.5, 6.5, -10.5, -6.5), 12, 12);
}

void RouteListTile::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt sends the release to the widget that took the press even when the pointer has left it, so
    // the position test lets a user cancel by dragging off.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())
        && m_onTap)
        m_onTap();
    // The tile is still used after the callback, so a tap handler that replaces the list must
    // delete the tile later, not at once.
    QWidget::mouseReleaseEvent(event);
}

} // namespace tavrolo::routes
