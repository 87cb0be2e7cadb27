#pragma once

#include <QColor>
#include <QWidget>

namespace tavrolo::maps {

/// A round dot on the map: a fill, a border and optionally a soft shadow below it.
class RouteDotWidget final : public QWidget
{
    Q_OBJECT

public:
    RouteDotWidget(QColor fill,
                   QColor border,
                   int borderWidth,
                   int diameter,
                   bool shadow,
                   QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill;
    QColor m_border;
    int m_borderWidth;
    int m_diameter;
    bool m_shadow;
};

} // namespace tavrolo::maps
