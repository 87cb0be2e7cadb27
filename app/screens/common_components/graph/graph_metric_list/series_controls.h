#pragma once

#include "runtime/runtime_fwd.h"
#include "screens/common_components/graph/graph_metric_list/graph_variable_rules.h"
#include "screens/common_components/graph/graph_metric_list/series_row.h"
#include "ui_kit/kit/choice/tavrolo_dropdown_button.h"

#include <QAbstractButton>
#include <QPointer>

#include <functional>
#include <memory>

namespace tavrolo::filter_editor {
class FilterChipFlow;
}

namespace tavrolo::metric_picker {
class QuerableMetricsDropdown2;
}

namespace tavrolo::kit {
class TavroloCheckbox;
class TavroloIconButton;
} // namespace tavrolo::kit

namespace tavrolo::graph {

/// The small box filled with a series' colour, "Change color".
class SeriesColorSwatch final : public QAbstractButton
{
    Q_OBJECT

public:
    SeriesColorSwatch(QSize size, std::function<void()> onPressed, QWidget *parent = nullptr);

    [[nodiscard]] ArgbColor color() const { return m_color; }

    void setColor(ArgbColor color);

    /// A text on the fill, in black or white, whichever reads better.
    void setLabel(const QString &label);

    [[nodiscard]] QSize sizeHint() const override { return m_size; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSize m_size;
    ArgbColor m_color{};
    QString m_label;
};

/// The place of a row's metric picker. The picker takes its items when made, so a new list
/// or a new chosen metric gets a new picker; the same ones keep it.
class SeriesMetricPickerSlot final : public QWidget
{
    Q_OBJECT

public:
    /// width 0: the picker fills the slot.
    SeriesMetricPickerSlot(int width,
                           runtime::ServiceRegistry &registry,
                           QWidget *parent = nullptr);

    void setChoices(std::vector<TavroloQuerableMetric> choices,
                    std::optional<TavroloQuerableMetric> selection,
                    std::function<void(const TavroloQuerableMetric &)> onChosen);

    [[nodiscard]] metric_picker::QuerableMetricsDropdown2 *picker() const { return m_picker; }

private:
    int m_width;
    runtime::ServiceRegistry &m_registry;
    metric_picker::QuerableMetricsDropdown2 *m_picker = nullptr;
    std::vector<TavroloQuerableMetric> m_choices;
    std::optional<TavroloQuerableMetric> m_selection;
};

/// One checkbox per trend overlay. A tap reports the toggled series of the overlays as they
/// are at that time (`current`), so a box made before an edit never reports a stale series.
[[nodiscard]] std::vector<kit::TavroloCheckbox *>
makeTrendCheckboxes(const std::vector<TrendOption> &options,
                    std::function<std::vector<TrendOption>()> current,
                    std::function<void(const TavroloVariable &)> report);

/// The filters a row's chips show.
struct SeriesChipState
{
    std::vector<widget_spec::TavroloFilter> shown{};
    bool made = false;
};

/// Gives the flow one chip per filter when the filters changed; removing a chip reports the
/// list without it.
void syncSeriesFilterChips(filter_editor::FilterChipFlow *flow,
                           SeriesChipState &state,
                           const std::vector<widget_spec::TavroloFilter> &filters,
                           std::function<void(std::vector<widget_spec::TavroloFilter>)> onChanged);

/// One popover a row opens under a control: a second toggle closes it.
class AnchoredPopover
{
public:
    [[nodiscard]] bool isOpen() const { return !m_surface.isNull(); }

    [[nodiscard]] QWidget *surface() const { return m_surface; }

    /// Opens the content made by `make` under the anchor, or closes the open one.
    void toggle(QWidget *anchor, int width, const std::function<QWidget *()> &make);
    void close();

private:
    QPointer<QWidget> m_surface;
};

/// A popover's frame: the title with a close button at its right above the content.
[[nodiscard]] QWidget *makePopoverFrame(const QString &title, QWidget *content, int width);

/// The body of the filter popover, "Metric specific Filters": the filter editor, whose every
/// change is reported at once, then "Use global filters" (reports an empty list and closes)
/// and "Apply" (closes).
[[nodiscard]] QWidget *makeSeriesFilterPopover(
    const std::vector<widget_spec::TavroloFilter> &filters,
    std::function<void(const std::vector<widget_spec::TavroloFilter> &)> onChanged);

/// "Select a color" over the editing: every pick is kept, Save reports the colour.
void openSeriesColorDialog(QWidget *context,
                           std::shared_ptr<SeriesColorEditing> editing,
                           std::function<void(ArgbColor)> onSave);

/// The chips of the series' own filters; removing one reports the list without it.
[[nodiscard]] std::vector<QWidget *> makeSeriesFilterChips(
    const std::vector<widget_spec::TavroloFilter> &filters,
    const std::function<void(std::vector<widget_spec::TavroloFilter>)> &onChanged);

/// A borderless icon button of a series row (desktop row or compact card) with its tooltip.
[[nodiscard]] kit::TavroloIconButton *seriesIconButton(char16_t glyph,
                                                       const QString &tooltip,
                                                       std::function<void()> onPressed,
                                                       QWidget *parent);

/// A row of the edit sheet: the content with the sheet's padding, 16 by 10 pixels.
[[nodiscard]] QWidget *paddedSheetRow(QWidget *content);

/// A block of the edit sheet: the title with `trailing` at its right, 8 pixels below it
/// `body`, with the sheet's padding.
[[nodiscard]] QWidget *makeTitledSheetBlock(const QString &title, QWidget *trailing, QWidget *body);

/// The grey of the icons in front of the settings rows, for the theme's brightness.
[[nodiscard]] QColor settingsRowIconGrey();

/// An own time range: the title with a clear button at its right, 8 pixels below it the
/// picker over the range; each range picked goes to `onPicked`.
[[nodiscard]] QWidget *
makeOwnTimeRangeBlock(const QString &title,
                      const QString &clearTooltip,
                      const widget_spec::TavroloTimeRange &range,
                      std::function<void()> onClear,
                      std::function<void(const widget_spec::TavroloTimeRange &)> onPicked);

/// The series with the chosen metric (a composite where the metric makes one), in the theme's
/// colour for that metric when a theme is held.
[[nodiscard]] TavroloVariable seriesWithThemedMetric(const TavroloVariable &series,
                                                     const TavroloQuerableMetric &metric,
                                                     runtime::ServiceRegistry &registry);

/// Runs onChanged, while the receiver lives, each time the metric catalogue changes; nothing
/// without a catalogue.
void followMetricCatalogue(runtime::ServiceRegistry &registry,
                           QObject *receiver,
                           std::function<void()> onChanged);
/// The same for each change of the custom metrics.
void followCustomMetrics(runtime::ServiceRegistry &registry,
                         QObject *receiver,
                         std::function<void()> onChanged);

/// The outline of the dropdowns on the compact card and the edit sheet: the scheme's outline
/// with 8-px corners.
[[nodiscard]] kit::DropdownDecoration seriesDropdownOutline();

/// A dropdown drawn with that outline.
template<typename T>
[[nodiscard]] kit::TavroloDropdownButton<T> *
outlinedDropdown(kit::TavroloDropdownOptions<T> options)
{
    options.look.decoration = seriesDropdownOutline();
    return new kit::TavroloDropdownButton<T>(std::move(options));
}

/// The dropdowns over one field of the series that the desktop row and the compact card both
/// offer: the items and their labels, each pick handed on as an edit of that field; the look is
/// the row's own.
[[nodiscard]] kit::TavroloDropdownOptions<CalculationType>
calculationTypeChoice(SeriesEdit edit, kit::DropdownLook look);
[[nodiscard]] kit::TavroloDropdownOptions<GraphType> graphTypeChoice(SeriesEdit edit,
                                                                     kit::DropdownLook look);
[[nodiscard]] kit::TavroloDropdownOptions<widget_spec::GraphValueLabelMode>
valueLabelModeChoice(SeriesEdit edit, kit::DropdownLook look);
[[nodiscard]] kit::TavroloDropdownOptions<widget_spec::YAxisSide>
yAxisSideChoice(SeriesEdit edit, kit::DropdownLook look);
[[nodiscard]] kit::TavroloDropdownOptions<widget_spec::XAxisSide>
xAxisSideChoice(SeriesEdit edit, kit::DropdownLook look);

/// The glyphs of the row controls.
namespace series_icons {
inline constexpr char16_t moveUp = 0xE04A;
inline constexpr char16_t moveDown = 0xE042;
inline constexpr char16_t copy = 0xE09E;
inline constexpr char16_t calendar = 0xE063;
inline constexpr char16_t filter = 0xE0DC;
} // namespace series_icons

} // namespace tavrolo::graph
