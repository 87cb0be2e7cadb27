/*
 * Creates the small styled widgets that sections are built from. Each public function returns a
 * new widget without a parent, so the caller must place it in a layout or parent, or delete it.
 * Tints go through withOpacity and are written into style sheets as rgba text.
 */
#include "features/training/details_view/section_blocks.h"

#include "features/training/details_view/session_view_parts.h"
#include "tavrolo_ui_library/kit/loading/tavrolo_icon_svg.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

namespace tavrolo::training_details_view {

namespace {

QString rgba(const QColor &color)
{
    // Alpha is written as QColor's integer from 0 to 255, not as a fraction.
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

} // namespace

QLabel *sectionHeading(const QString &text)
{
    auto *label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("font-size: 13px; font-weight: 700; letter-spacing: 1px;"));
    return label;
}

QLabel *
tintedLabel(const QString &text, const QColor &color, double opacity, int pixelSize, bool bold)
{
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    // An invalid colour leaves the rule out, so the label keeps the text colour it would have
    // anyway.
    const QString colour = color.isValid()
                               ? QStringLiteral("color: %1;").arg(rgba(withOpacity(color, opacity)))
                               : QString();
    label->setStyleSheet(
        QStringLiteral("%1 font-size: %2px; font-weight: %3; background: transparent;")
            .arg(colour)
            .arg(pixelSize)
            .arg(bold ? 600 : 400));
    return label;
}

QFrame *tintedPanel(const QColor &tint, double fillOpacity, double borderOpacity, int radius)
{
    auto *panel = new QFrame;
    // A property, not the object name, picks the panel: callers name their panels.
    panel->setProperty("tintedPanel", true);
    // QLabel is itself a QFrame, so a plain QFrame selector would also draw this fill and border
    // on labels inside the panel. The property set above must match the name and value used here.
    panel->setStyleSheet(
        QStringLiteral("QFrame[tintedPanel=\"true\"] { background: %1; border: 1px solid %2; "
                       "border-radius: %3px; }")
            .arg(rgba(withOpacity(tint, fillOpacity)), rgba(withOpacity(tint, borderOpacity)))
            .arg(radius));
    return panel;
}

QFrame *sectionDivider()
{
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    // A plain-shadow line is drawn in the foreground colour, which is why `color` and not
    // `background` sets it.
    line->setStyleSheet(QStringLiteral("color: rgba(128,128,128,60);"));
    return line;
}

QWidget *loadingBike()
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(24, 24, 24, 24);
    auto *icon = new kit::TavroloIconSvgAnimated(kit::TavroloSvgVariant::Bike);
    icon->setFixedSize(120, 120);
    // The layout belongs to the box and adding the icon makes it the box's child, so deleting the
    // box frees all three.
    row->addWidget(icon, 0, Qt::AlignHCenter);
    return box;
}

} // namespace tavrolo::training_details_view
