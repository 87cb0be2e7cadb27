#pragma once

#include "screens/common_components/metric_picker/metric_dropdown_controller.h"

#include <QPointer>
#include <QWidget>

namespace tavrolo::metric_picker {

class MetricPopover;

/// The application's one metric picker: a trigger that opens the searchable popover on a wide
/// window and the picker sheet on a narrow one.
class QuerableMetricsDropdown2 final : public QWidget
{
    Q_OBJECT

public:
    /// The recents and the provider come from the registry when not given.
    QuerableMetricsDropdown2(MetricDropdownOptions options,
                             std::shared_ptr<RecentMetricsRepository> recents,
                             metric_query_engine::QueryableMetricsProvider *provider,
                             QWidget *parent = nullptr);
    ~QuerableMetricsDropdown2() override;

    [[nodiscard]] MetricDropdownController *controller() const { return m_controller; }

    [[nodiscard]] MetricPopover *popover() const;

    /// Opens the sheet on a narrow window, else toggles the popover.
    void open();

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    [[nodiscard]] bool isNarrow() const;
    [[nodiscard]] int labelHeight() const;
    [[nodiscard]] QRectF triggerBox() const;
    void openPopover();

    MetricDropdownController *m_controller;
    QPointer<MetricPopover> m_popover;
};

} // namespace tavrolo::metric_picker
