#pragma once

#include "tavrolo_ui_library/calendars/basic_calendar_model.h"

#include <QWidget>

namespace tavrolo::calendars {

/// A day's metric values: compact (values only, of the first compactLimit that have one),
/// detailed (value over name, in a column) or wrapped (centred 80-wide items in lines).
class MetricDisplay final : public QWidget
{
    Q_OBJECT

public:
    MetricDisplay(std::vector<BasicCalendarMetric> metrics,
                  MetricDisplayMode mode,
                  int compactLimit = 4,
                  QWidget *parent = nullptr);

    /// The value texts shown, in order.
    [[nodiscard]] QStringList shownValues() const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }

    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Item
    {
        QRectF box;
        QString value;
        QString name; ///< empty in the compact layout
    };

    [[nodiscard]] std::vector<Item> layoutItems(double width) const;

    std::vector<BasicCalendarMetric> m_metrics;
    MetricDisplayMode m_mode;
    int m_compactLimit;
};

} // namespace tavrolo::calendars
