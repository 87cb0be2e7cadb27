#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <QPointer>
#include <QStyledItemDelegate>

namespace tavrolo::metric_picker {

class MetricDropdownController;

/// The popover's rows as a list model over the controller.
class MetricRowsModel final : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit MetricRowsModel(MetricDropdownController *controller, QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex &index) const override;

    /// Null once the dropdown is gone.
    [[nodiscard]] MetricDropdownController *controller() const { return m_controller; }

    void reset();

private:
    QPointer<MetricDropdownController> m_controller;
};

/// Paints the fixed 40-px rows: headers, and metric rows tinted when highlighted or chosen.
class MetricRowDelegate final : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit MetricRowDelegate(MetricRowsModel *model, QObject *parent = nullptr);

    void paint(QPainter *painter,
               const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const override;

private:
    MetricRowsModel *m_model;
};

/// The list of the popover: lazily painted rows, no scroll bar, hover tracking.
[[nodiscard]] QListView *makeMetricRowsView(MetricDropdownController *controller, QWidget *parent);

} // namespace tavrolo::metric_picker
