#pragma once

#include <QWidget>

class QVBoxLayout;

namespace tavrolo::filter_editor {
class FilterInput;
class WidgetHeaderEditor;
} // namespace tavrolo::filter_editor

namespace tavrolo::kit {
class TavroloWidgetTimeRangePickerWithSettings;
template<typename T>
class TavroloDropdownButton;
} // namespace tavrolo::kit

namespace tavrolo::widget_spec {
enum class XAxisType;
}

namespace tavrolo::graph {

class GraphEditorAxisCard;
class GraphEditorDisplayOptions;
class GraphWidgetEditorController;

/// The graph editor's display column: the header editor, the chart and x axis (a section on
/// wide windows, the choice card on narrow ones), the display options, the graph's own
/// filters and time range. Its children stay; sync() brings them to the controller's state.
class GraphEditorDisplayColumn final : public QWidget
{
    Q_OBJECT

public:
    explicit GraphEditorDisplayColumn(GraphWidgetEditorController &controller,
                                      QWidget *parent = nullptr);

    void sync();

    [[nodiscard]] filter_editor::WidgetHeaderEditor *headerEditor() const { return m_header; }

    [[nodiscard]] kit::TavroloDropdownButton<widget_spec::XAxisType> *xAxisDropdown() const
    {
        return m_xAxis;
    }

    [[nodiscard]] GraphEditorAxisCard *axisCard() const { return m_axisCard; }

    [[nodiscard]] GraphEditorDisplayOptions *options() const { return m_options; }

    [[nodiscard]] kit::TavroloWidgetTimeRangePickerWithSettings *timeRangePicker() const
    {
        return m_timeRange;
    }

private:
    [[nodiscard]] bool isNarrow() const;

    GraphWidgetEditorController &m_controller;
    QVBoxLayout *m_column;
    filter_editor::WidgetHeaderEditor *m_header;
    QWidget *m_wideChart;
    kit::TavroloDropdownButton<widget_spec::XAxisType> *m_xAxis;
    QWidget *m_narrowChart;
    GraphEditorAxisCard *m_axisCard;
    GraphEditorDisplayOptions *m_options = nullptr;
    filter_editor::FilterInput *m_filters;
    kit::TavroloWidgetTimeRangePickerWithSettings *m_timeRange;
};

} // namespace tavrolo::graph
