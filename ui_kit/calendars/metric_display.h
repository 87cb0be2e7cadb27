#pragma once

#include "ui_kit/calendars/basic_calendar_model.h"
#include "ui_kit/kit/flow_row_widget.h"

namespace tavrolo::calendars {

/// A day's metric values: compact (values only, of the first compactLimit that have one),
/// detailed (value over name, in a column) or wrapped (centred 80-wide items in lines).
class MetricDisplay final : public kit::FlowRowWidget
{
    Q_OBJECT

public:
    MetricDisplay(std::vector<BasicCalendarMetric> metrics,
                  MetricDisplayMode mode,
                  int compactLimit = 4,
                  QWidget *parent = nullptr);

    /// The value texts shown, in order.
    [[nodiscard]] QStringList shownValues() const;

    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    /// The wrapped boxes of the compact and wrapped layouts; the detailed one is a column.
    [[nodiscard]] std::vector<QSizeF> itemSizes(double width) const override;

    [[nodiscard]] int preferredWidth() const override { return 260; }

    void paintEvent(QPaintEvent *event) override;

private:
    struct Item
    {
        QRectF box;
        QString value;
        QString name; ///< empty in the compact layout
    };

    [[nodiscard]] std::vector<Item> layoutItems(double width) const;
    [[nodiscard]] std::vector<Item> detailedItems(double width) const;

    std::vector<BasicCalendarMetric> m_metrics;
    MetricDisplayMode m_mode;
    int m_compactLimit;
};

} // namespace tavrolo::calendars
