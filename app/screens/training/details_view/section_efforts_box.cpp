/*
 * Builds a rounded box for a matched route, all of it in the constructor: the route's name on top,
 * then a grid with one row for each entry of sectionEffortRows(). The two helpers make its dots
 * and text cells without a parent, and the layouts hand them to the box. Colours are read from the
 * current theme once and written into the style sheets as fixed values.
 */
#include "screens/training/details_view/section_efforts_box.h"

#include "ui_kit/kit/tavrolo_text_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tavrolo::training_details_view {

namespace {

constexpr int dotSize = 10;

QLabel *sectionDot(const QColor &color)
{
    auto *dot = new QLabel;
    dot->setFixedSize(dotSize, dotSize);
    // Half the side as radius turns the square into a circle: 10 px wide, 5 px radius.
    dot->setStyleSheet(
        QStringLiteral("background: %1; border-radius: %2px;").arg(color.name()).arg(dotSize / 2));
    return dot;
}

QLabel *cell(const QString &text, const QString &style)
{
    auto *label = new QLabel(text);
    label->setStyleSheet(style);
    return label;
}

} // namespace

SectionEffortsBox::SectionEffortsBox(const MatchedRoute &matched,
                                     std::function<void()> onOpenRoute,
                                     QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("section_efforts_box"));
    const auto &scheme = kit::ThemeService::current().app.scheme;
    const QString text = scheme.onSurface.name();
    QColor dimmed = scheme.onSurface;
    dimmed.setAlphaF(0.75);
    // HexArgb keeps the alpha that plain name() drops: black at 0.75 becomes #bf000000, not
    // #000000.
    const QString dimmedText = dimmed.name(QColor::HexArgb);
    // A QWidget subclass paints a style sheet background only with this attribute. The id selector
    // below keeps the background off the child widgets.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#section_efforts_box { background: %1; border-radius: 12px; }")
                      .arg(scheme.surfaceContainerLow.name()));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);
    const QString routeName = matched.route ? matched.route->name : QString();
    // Tested before the callback is moved into the button; an empty function gives a plain label
    // instead.
    if (onOpenRoute) {
        auto *link = new kit::TavroloTextButton(routeName, {.onPressed = std::move(onOpenRoute)});
        link->setObjectName(QStringLiteral("matched_route_link"));
        column->addWidget(link, 0, Qt::AlignLeft);
    } else {
        auto *name = cell(
            routeName, QStringLiteral("font-size: 15px; font-weight: 700; color: %1;").arg(text));
        name->setObjectName(QStringLiteral("matched_route_name"));
        column->addWidget(name);
    }
    auto *rows = new QGridLayout;
    rows->setHorizontalSpacing(12);
    rows->setVerticalSpacing(6);
    // The name column takes the spare width, which pushes duration, pace and heart rate to the
    // right edge.
    rows->setColumnStretch(1, 1);
    int row = 0;
    for (const SectionEffortRow &effort : sectionEffortRows(matched)) {
        rows->addWidget(sectionDot(effort.color), row, 0, Qt::AlignVCenter);
        rows->addWidget(
            cell(effort.name, QStringLiteral("font-weight: 600; color: %1;").arg(text)), row, 1);
        rows->addWidget(
            cell(effort.duration, QStringLiteral("color: %1;").arg(text)), row, 2, Qt::AlignRight);
        rows->addWidget(cell(effort.pace, QStringLiteral("color: %1;").arg(dimmedText)),
                        row,
                        3,
                        Qt::AlignRight);
        rows->addWidget(cell(effort.heartRate, QStringLiteral("color: %1;").arg(dimmedText)),
                        row,
                        4,
                        Qt::AlignRight);
        ++row;
    }
    column->addLayout(rows);
}

} // namespace tavrolo::training_details_view
