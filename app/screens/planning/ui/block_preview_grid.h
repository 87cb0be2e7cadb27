#pragma once

#include "screens/planning/ui/planning_dialog_rules.h"

#include <QWidget>

namespace tavrolo::planning {

/// The training block's preview calendar, painted from its layout: the month heading, the
/// weekday labels, one row of seven square cells per week and the legend. A cell's tooltip
/// names its day.
class BlockPreviewGrid final : public QWidget
{
    Q_OBJECT

public:
    explicit BlockPreviewGrid(QWidget *parent = nullptr);

    void setLayoutData(BlockGridLayout layout);

    [[nodiscard]] const BlockGridLayout &layoutData() const { return m_layout; }

    /// The cell under a point, or none.
    [[nodiscard]] const BlockGridCell *cellAt(QPoint point) const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }

    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] double cellSize(int width) const;
    [[nodiscard]] int legendHeight(int width) const;

    BlockGridLayout m_layout;
};

} // namespace tavrolo::planning
