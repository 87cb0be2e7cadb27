#pragma once

#include "features/home/grid_engine.h"

#include <QWidget>

#include <optional>
#include <vector>

namespace tavrolo::home {

/// The scrolled surface of a grid dashboard that holds the cards. In edit mode it outlines
/// every slot with 1-px lines in grey at 30 % and fills the place a dragged card would land in
/// blue at 30 %.
class DashboardGridCanvas final : public QWidget
{
    Q_OBJECT

public:
    explicit DashboardGridCanvas(QWidget *parent = nullptr);

    /// The rules of the slots and the items over them, whose slots are not outlined.
    void setGeometryRules(const GridGeometry &geometry, std::vector<GridItem> items);
    void setEditing(bool isEditing);
    void setDropHighlight(std::optional<QRectF> rect);

    [[nodiscard]] std::optional<QRectF> dropHighlight() const { return m_highlight; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    GridGeometry m_geometry;
    std::vector<GridItem> m_items;
    bool m_isEditing = false;
    std::optional<QRectF> m_highlight;
};

} // namespace tavrolo::home
