#pragma once

// The small pieces the sleep explorer's list and workbench both build with.

#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/kit_fonts.h"

#include <QColor>
#include <QLabel>
#include <QPalette>

namespace tavrolo::explorer::sleep_parts {

/// An icon glyph of the given pixel size in the given colour, sized by its glyph.
inline QLabel *iconLabel(kit::Icon icon, int size, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(icon.text(), parent);
    label->setFont(kit::iconFont(size));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

} // namespace tavrolo::explorer::sleep_parts
