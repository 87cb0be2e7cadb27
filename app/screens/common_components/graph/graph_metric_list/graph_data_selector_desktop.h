/*
 * Declares the titled box used for the details and the set of widget pointers that make up the
 * desktop layout of a series row. The row fills the set once while building and reads it at each
 * sync. Plain pointers are for widgets owned by their Qt parents within the row, while guarded
 * pointers are for content of popovers, which can vanish while the row lives on.
 */
#pragma once

#include "screens/common_components/graph/graph_metric_list/graph_data_selector.h"
#include "screens/common_components/graph/graph_metric_list/series_controls.h"
#include "ui_kit/kit/choice/tavrolo_dropdown_button.h"

#include <QPointer>

class QLabel;
class QVBoxLayout;

namespace tavrolo::kit {
class SizeReveal;
class TavroloCheckbox;
class TavroloIconButton;
class TavroloOutlinedButton;
class TavroloSaveableTextField;
class TavroloWidgetTimeRangePickerWithSettings;
class WrapRow;
} // namespace tavrolo::kit

namespace tavrolo::filter_editor {
class FilterChipFlow;
}

namespace tavrolo::metric_picker {
class GraphLimitEditor;
class QuerableMetricsDropdown2;
} // namespace tavrolo::metric_picker

namespace tavrolo::graph {

/// A bordered box of the desktop row's details, headed by its title in capitals.
class DetailGroup final : public QWidget
{
    Q_OBJECT

public:
    explicit DetailGroup(const QString &title, QWidget *parent = nullptr);

    // The column below the title, where callers add their controls; the box's own layout owns it.
    [[nodiscard]] QVBoxLayout *body() const { return m_body; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVBoxLayout *m_body;
};

/// The controls of the desktop layout, made once and updated by sync.
struct GraphDataSelector::Desktop
{
    QWidget *root = nullptr;
    kit::WrapRow *primary = nullptr;
    QLabel *position = nullptr;
    SeriesMetricPickerSlot *metricHolder = nullptr;
    kit::TavroloDropdownButton<CalculationType> *calculation = nullptr;
    kit::TavroloDropdownButton<GraphType> *graphType = nullptr;
    SeriesColorSwatch *swatch = nullptr;
    kit::TavroloDropdownButton<widget_spec::GraphValueLabelMode> *valueLabels = nullptr;
    kit::TavroloIconButton *showMore = nullptr;
    kit::TavroloIconButton *showLess = nullptr;

    // Wraps the three boxes below and folds them as one.
    kit::SizeReveal *details = nullptr;
    DetailGroup *basics = nullptr;
    DetailGroup *display = nullptr;
    DetailGroup *data = nullptr;
    kit::TavroloSaveableTextField *name = nullptr;
    kit::TavroloDropdownButton<QString> *polarMetric = nullptr;
    QWidget *axes = nullptr;
    kit::TavroloDropdownButton<widget_spec::YAxisSide> *yAxis = nullptr;
    kit::TavroloDropdownButton<widget_spec::XAxisSide> *xAxis = nullptr;
    kit::TavroloOutlinedButton *trends = nullptr;
    kit::TavroloOutlinedButton *limits = nullptr;
    kit::TavroloIconButton *setTimeRange = nullptr;
    kit::TavroloIconButton *clearTimeRange = nullptr;
    QWidget *pickerHolder = nullptr;
    // Stays null until the series first has its own time range, then is kept and reused even when
    // the range is cleared.
    kit::TavroloWidgetTimeRangePickerWithSettings *picker = nullptr;
    kit::TavroloIconButton *addFilters = nullptr;
    kit::TavroloIconButton *activeFilters = nullptr;
    filter_editor::FilterChipFlow *chips = nullptr;
    // Handed to the chip update at each sync, so it has to live as long as the chips.
    SeriesChipState chipState;

    AnchoredPopover trendsPopover;
    AnchoredPopover limitsPopover;
    AnchoredPopover filterPopover;
    // In the order of the trend options, since sync matches them by index. Entries turn null when
    // the popover's content is deleted.
    std::vector<QPointer<kit::TavroloCheckbox>> trendBoxes;
    // Set when the limits popover builds its content and null again once that editor is deleted.
    QPointer<metric_picker::GraphLimitEditor> limitEditor;
};

} // namespace tavrolo::graph
