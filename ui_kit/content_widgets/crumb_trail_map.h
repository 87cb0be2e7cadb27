#pragma once

#include "ui_kit/content_widgets/crumb_trail.h"

#include <QWidget>

namespace tavrolo::content_widgets {

/// The shape of a recorded route as a small line sketch without map tiles, filling the widget.
class CrumbTrailMap final : public QWidget
{
    Q_OBJECT

public:
    CrumbTrailMap(std::vector<CrumbTrailLocation> trail,
                  QColor color,
                  double strokeWidth = 1.5,
                  QWidget *parent = nullptr);

    [[nodiscard]] const std::vector<CrumbTrailLocation> &trail() const { return m_trail; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    std::vector<CrumbTrailLocation> m_trail;
    QColor m_color;
    double m_strokeWidth;
    CrumbTrailSketch m_sketch;
};

} // namespace tavrolo::content_widgets
