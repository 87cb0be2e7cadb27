#pragma once

#include "core/widget_spec/graph_enums.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <map>

class QLabel;

namespace tavrolo::kit {
class FormRow;
class SizeReveal;
template<typename T>
class TavroloSegmentedControl;
} // namespace tavrolo::kit

namespace tavrolo::training_charts {

class GraphSettingsNotifier;

/// The chart's y-axis sides as the sheet reaches them: read a key's side (left when it has
/// none) and write one. Both are handed over by the chart that opens the sheet.
struct GraphAxisSides
{
    std::function<widget_spec::YAxisSide(const QString &key)> sideOf{};
    std::function<void(const QString &key, widget_spec::YAxisSide side)> setSide{};
};

/// The rows of the phone's metric sheet: a checkbox per metric with its animated axis row, the
/// zone, threshold and graph-mode checkboxes and the manage-thresholds row. It follows the
/// notifier; every change it makes goes to the notifier or the axis sides, then onChanged.
class MetricSelectionSheetContent final : public QWidget
{
    Q_OBJECT

public:
    /// `chart` is the chart's own widget: the threshold panel opens over its window.
    MetricSelectionSheetContent(GraphSettingsNotifier &settings,
                                GraphAxisSides axisSides,
                                std::function<void()> onChanged,
                                QWidget *chart,
                                QWidget *parent = nullptr);

    /// Closes the sheet and opens the threshold lines panel over the chart's window.
    void manageThresholds();

    /// The axis row of a metric (for tests), else null.
    [[nodiscard]] kit::SizeReveal *axisRow(const QString &key) const;

private:
    void refresh();
    [[nodiscard]] QWidget *buildAxisRow(const QString &key);

    QPointer<GraphSettingsNotifier> m_settings;
    GraphAxisSides m_axisSides;
    std::function<void()> m_onChanged;
    QPointer<QWidget> m_chart;
    std::map<QString, kit::FormRow *> m_metricRows;
    std::map<QString, kit::SizeReveal *> m_axisRows;
    std::map<QString, kit::TavroloSegmentedControl<widget_spec::YAxisSide> *> m_axisControls;
    std::vector<std::pair<kit::FormRow *, bool (GraphSettingsNotifier::*)() const>> m_flagRows;
    QLabel *m_manageLabel = nullptr;
};

/// The phone's sheet of what the multi-value graph draws.
class TrainingMultiValueGraphMobile final
{
public:
    TrainingMultiValueGraphMobile() = delete;

    /// Opens the "Metrics" sheet over the chart's window; completes when it closes.
    static QCoro::Task<void> openVariableSelectionSheet(QWidget *chart,
                                                        GraphSettingsNotifier &settings,
                                                        std::function<void()> onChanged,
                                                        GraphAxisSides axisSides);

    /// "Heart Rate" for "hr", "Speed" for "speed", ...; any other key as it is.
    [[nodiscard]] static QString variableDisplayName(const QString &key);
};

} // namespace tavrolo::training_charts
