/*
 * Makes one-pixel separator lines in two ways, one painted from the widget's palette and one drawn
 * by a style sheet.
 */
#include "ui_kit/kit/dividers.h"

#include <QFrame>
#include <QPalette>
#include <QWidget>

namespace tavrolo::kit {

QWidget *makeFilledDivider(const QColor &color, QWidget *parent)
{
    return makeFilledDivider(color, Qt::Horizontal, parent);
}

QWidget *makeFilledDivider(const QColor &color, Qt::Orientation orientation, QWidget *parent)
{
    auto *line = new QWidget(parent);
    if (orientation == Qt::Horizontal)
        line->setFixedHeight(1);
    else
        line->setFixedWidth(1);
    // A plain QWidget does not paint its palette's window colour by itself; without this the line
    // would stay invisible.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, color);
    line->setPalette(palette);
    return line;
}

QFrame *makeStyledRule(const QColor &color, QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    // HexArgb keeps the alpha, so half-transparent red becomes #80ff0000 and not opaque red.
    line->setStyleSheet(
        QStringLiteral("background: %1; border: none;").arg(color.name(QColor::HexArgb)));
    return line;
}

} // namespace tavrolo::kit
