#pragma once

#include <QColor>
#include <QWidget>

namespace tavrolo::kit {

/// A filled round dot of the diameter in the colour: a status light, a legend entry's colour.
class ColorDot final : public QWidget
{
    Q_OBJECT

public:
    ColorDot(const QColor &color, int diameter, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
};

/// A filled box of the size with rounded corners: a colour bar, a swatch, a thin rule.
[[nodiscard]] QWidget *
makeColorBox(const QColor &color, QSize size, double radius, QWidget *parent = nullptr);

} // namespace tavrolo::kit
