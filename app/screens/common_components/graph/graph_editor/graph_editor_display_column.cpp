/*
 * Stacks the editor's sections in one column and sends their edits to the controller. The wide and
 * the narrow form of the chart section are both built once, and sync() shows the one that fits the
 * window. The display options are the exception: they are built for one form and replaced when the
 * form changes. The constructor leaves them to its closing sync(), so the layout must be complete
 * before that call. The class does not watch for resizes, so a new width takes effect at the next
 * sync().
 */
#include "screens/common_components/graph/graph_editor/graph_editor_display_column.h"

#include "common/ui_util.h"
#include "l10n/l10n.h"
#include "runtime/clock.h"
#include "screens/common_components/filter_editor/filter_add_chip.h"
#include "screens/common_components/filter_editor/filter_editor_visual.h"
#include "screens/common_components/filter_editor/filter_input.h"
#include "screens/common_components/filter_editor/filter_suggestion_list.h"
#include "screens/common_components/filter_editor/widget_header_editor.h"
#include "screens/common_components/graph/graph_editor/editor_labels.h"
#include "screens/common_components/graph/graph_editor/graph_editor_axis_card.h"
#include "screens/common_components/graph/graph_editor/graph_editor_display_options.h"
#include "screens/common_components/graph/graph_editor/graph_widget_editor_controller.h"
#include "ui_kit/kit/choice/tavrolo_dropdown_button.h"
#include "ui_kit/kit/form/form_row.h"
#include "ui_kit/kit/form/ios_settings_section.h"
#include "ui_kit/kit/time_range/tavrolo_widget_time_range_picker_with_settings.h"

#include <QVBoxLayout>

namespace tavrolo::graph {

using widget_spec::XAxisType;

namespace {

/// A titled section around one control, padded like a form row.
QWidget *paddedSection(const QString &title, QWidget *content)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    // The same 16 and 12 pixel margins as the hint and the pair row in the display options, so the
    // contents line up.
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addWidget(content);
    return new kit::IosSettingsSection({.header = title, .children = {box}});
}

} // namespace

// The callbacks below use the controller by reference, so it must outlive this column.
GraphEditorDisplayColumn::GraphEditorDisplayColumn(GraphWidgetEditorController &controller,
                                                   QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(8);

    m_header = new filter_editor::WidgetHeaderEditor(
        controller.spec(),
        [this](const widget_spec::TavroloWidgetSpecV2 &spec) { m_controller.emitSpec(spec); });
    m_column->addWidget(m_header);

    // The wide form lists all the axes in one dropdown, where the narrow card splits them between
    // segments and "Other".
    m_xAxis = new kit::TavroloDropdownButton<XAxisType>(
        {.onChanged = [this](const XAxisType &axis) { m_controller.setXAxisType(axis); },
         .items = allXAxisTypes(),
         .itemLabel = xAxisDesktopLabel,
         .look = {.placeholder = QStringLiteral("Select axis"), .width = 180}});
    m_xAxis->setObjectName(QStringLiteral("graphEditorXAxis"));
    m_wideChart = new kit::IosSettingsSection(
        {.header = QStringLiteral("Graph Configuration"),
         .children = {new kit::FormRow(
             {.label = editorLabel(QStringLiteral("X-Axis"), false), .trailing = m_xAxis})}});
    m_column->addWidget(m_wideChart);

    m_narrowChart = new QWidget;
    auto *narrow = new QVBoxLayout(m_narrowChart);
    narrow->setContentsMargins(0, 8, 0, 0);
    narrow->setSpacing(8);
    narrow->addWidget(editorLabel(l10n::L10n::pick(u"Chart", u"Kaavio"), true));
    m_axisCard = new GraphEditorAxisCard(controller);
    narrow->addWidget(m_axisCard);
    m_column->addWidget(m_narrowChart);

    const chart_core::GraphConfiguration &config = controller.config();
    m_filters = new filter_editor::FilterInput(
        config.filters, [this](const std::vector<widget_spec::TavroloFilter> &filters) {
            m_controller.setFilters(filters);
        });
    m_column->addWidget(paddedSection(QStringLiteral("Graph-Specific Filters"), m_filters));

    // The graph may have no time range of its own. The helper gets that optional together with the
    // current time and returns the range the picker starts with.
    m_timeRange = new kit::TavroloWidgetTimeRangePickerWithSettings(
        shownGraphTimeRange(config.timeRange,
                            common::DateTime::fromQDateTime(runtime::Clock::shared()->now())),
        [this](const widget_spec::TavroloTimeRange &range) { m_controller.setTimeRange(range); });
    m_column->addWidget(paddedSection(QStringLiteral("Graph-Specific Time Range"), m_timeRange));
    // Takes up the spare height, so the sections stay together at the top.
    m_column->addStretch(1);
    sync();
}

// Until the column is put into a window, window() is the column itself and its own width decides.
// The answer can therefore change between the constructor and a later sync().
bool GraphEditorDisplayColumn::isNarrow() const
{
    return common::isMobileSize(window()->width());
}

void GraphEditorDisplayColumn::sync()
{
    const bool narrow = isNarrow();
    // True at the first call too, when there is no options section yet.
    if (!m_options || m_options->isNarrow() != narrow) {
        // The labels differ by window form: the section is made again for the other one.
        delete m_options;
        m_options = new GraphEditorDisplayOptions(m_controller, narrow);
        // Position 3 follows the header (0), the wide chart section (1) and the narrow one (2),
        // which puts the options before the filters. Hidden widgets keep their place in the
        // layout, so the number holds in both forms; it must change if a section is added above.
        // No sync() is needed here, as the options' constructor ends with one.
        m_column->insertWidget(3, m_options);
    } else {
        m_options->sync();
    }
    m_header->setSpec(m_controller.spec());
    m_wideChart->setVisible(!narrow);
    m_narrowChart->setVisible(narrow);
    // Both axis controls are updated, the hidden one included, so a change of form shows the
    // current axis.
    m_xAxis->setValue(m_controller.config().xAxisType);
    m_axisCard->sync();
    // With no range stored the picker keeps what it shows, at first the one worked out in the
    // constructor.
    if (const auto &range = m_controller.config().timeRange) {
        m_timeRange->setTimeRange(*range);
    }
}

} // namespace tavrolo::graph
