#pragma once

#include "ui_kit/content_widgets/data_table_layout.h"

#include <QHeaderView>

namespace tavrolo::content_widgets::internal {

class DataTableModel;

/// The table's heading row: labels in the small label style, the chart and remove icons of the
/// data columns with their hit areas, and the sort arrow.
class DataTableHeader final : public QHeaderView
{
    Q_OBJECT

public:
    DataTableHeader(const DataTableModel *model, QWidget *parent = nullptr);

    /// Where the label and icons of a section are, in header coordinates.
    [[nodiscard]] HeaderCellLayout sectionLayout(int section) const;

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    [[nodiscard]] HeaderCellLayout layoutIn(const QRect &rect, int section) const;
    /// Runs the icon's callback when the point is on one; true when it was.
    bool activateIconAt(QPoint point);

    const DataTableModel *m_model;
    bool m_pressOnIcon = false;
};

} // namespace tavrolo::content_widgets::internal
