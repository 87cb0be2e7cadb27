#pragma once

#include "ui_kit/kit/flow_positions.h"

#include <QWidget>

#include <vector>

namespace tavrolo::kit {

/// A painted row of boxes wrapped into lines of the widget's width: as high as its lowest box.
/// A subclass gives the boxes' sizes and its preferred width, and paints at placedBoxes(width()).
class FlowRowWidget : public QWidget
{
    Q_OBJECT

public:
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }

    [[nodiscard]] int heightForWidth(int width) const override;
    /// preferredWidth() wide, as high as the boxes are at that width.
    [[nodiscard]] QSize sizeHint() const override;

protected:
    FlowRowWidget(FlowStyle style, QWidget *parent);

    /// The boxes' sizes, in order, for lines of the width.
    [[nodiscard]] virtual std::vector<QSizeF> itemSizes(double width) const = 0;
    [[nodiscard]] virtual int preferredWidth() const = 0;

    [[nodiscard]] std::vector<QRectF> placedBoxes(double width) const;

private:
    FlowStyle m_style;
};

} // namespace tavrolo::kit
