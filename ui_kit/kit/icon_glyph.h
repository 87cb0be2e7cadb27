#pragma once

#include "ui_kit/kit/icons.h"

#include <QColor>
#include <QWidget>

namespace tavrolo::kit {

/// One icon glyph in a square of the given size: the small marks beside texts and in rows.
class IconGlyph final : public QWidget
{
    Q_OBJECT

public:
    IconGlyph(Icon icon, QColor color, int size, QWidget *parent = nullptr);

    /// Paints the glyph in `color` from now on: the theme changed.
    void setColor(QColor color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Icon m_icon;
    QColor m_color;
};

} // namespace tavrolo::kit
