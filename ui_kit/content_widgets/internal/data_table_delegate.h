#pragma once

#include <QStyledItemDelegate>

#include <functional>
#include <memory>

namespace tavrolo::content_widgets::internal {

class CellTextLayouts;
class DataTableModel;

/// Paints every cell of the data table: its row's tint, the grid lines and the cell's content,
/// moved and faded by its row's entrance.
class DataTableDelegate final : public QStyledItemDelegate
{
    Q_OBJECT

public:
    DataTableDelegate(const DataTableModel *model,
                      std::function<double(int row)> entranceOf,
                      QObject *parent = nullptr);
    ~DataTableDelegate() override;

    void paint(QPainter *painter,
               const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    const DataTableModel *m_model;
    std::function<double(int row)> m_entranceOf;
    /// The cells' texts laid out once for all their paints.
    std::unique_ptr<CellTextLayouts> m_texts;
};

} // namespace tavrolo::content_widgets::internal
