#pragma once

#include "screens/common_components/query_widgets/bar_list/bar_row_list_layout.h"

#include <QWidget>

#include <optional>
#include <vector>

namespace tavrolo::query_widgets {

/// A short list of labelled horizontal bars, each with its value at the right and a detail pill
/// over the bar while the row is hovered or tapped. Painted; the layout is barRowGeometry.
class TavroloBarRowList final : public QWidget
{
    Q_OBJECT

public:
    TavroloBarRowList(std::vector<TavroloBarRow> rows,
                      double height,
                      bool reverse = false,
                      QWidget *parent = nullptr);

    /// Display position of the row whose pill shows.
    [[nodiscard]] std::optional<int> hoveredIndex() const { return m_hovered; }

    [[nodiscard]] const std::vector<TavroloBarRow> &displayRows() const { return m_rows; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void setHovered(std::optional<int> index);
    void paintRow(QPainter &painter, int index);
    void paintPill(QPainter &painter, int index);

    std::vector<TavroloBarRow> m_rows;
    double m_height;
    std::optional<int> m_hovered;
};

} // namespace tavrolo::query_widgets
