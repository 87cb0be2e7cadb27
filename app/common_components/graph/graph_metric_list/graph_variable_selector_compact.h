#pragma once

#include "common_components/graph/graph_metric_list/graph_data_selector_inputs.h"
#include "common_components/graph/graph_metric_list/series_controls.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QVBoxLayout;

namespace tavrolo::runtime {
class ServiceRegistry;
}

namespace tavrolo::kit {
class SizeReveal;
class TavroloIconButton;
} // namespace tavrolo::kit

namespace tavrolo::graph {

/// The compact form of a series row: a card with a one-line header that opens onto every
/// setting of the series in settings sections. It keeps no copy of the series; every edit
/// goes to onChanged and comes back through setInputs.
class GraphVariableSelectorCompact final : public QWidget
{
    Q_OBJECT

public:
    GraphVariableSelectorCompact(GraphDataSelectorInputs inputs,
                                 GraphDataSelectorCallbacks callbacks,
                                 runtime::ServiceRegistry &registry,
                                 QWidget *parent = nullptr);
    ~GraphVariableSelectorCompact() override;

    [[nodiscard]] const GraphDataSelectorInputs &inputs() const { return m_inputs; }

    void setInputs(GraphDataSelectorInputs inputs);
    /// Brings the card in line with its inputs and the metric choices of the moment.
    void sync();

    [[nodiscard]] QString title() const;
    [[nodiscard]] bool showsColorSwatch() const;

    [[nodiscard]] bool isCollapsed() const { return m_collapsed; }

    /// The expand button.
    void toggleCollapsed();

    [[nodiscard]] std::vector<TavroloQuerableMetric> metricChoices() const;
    [[nodiscard]] std::vector<CalculationType> availableCalculationTypes() const;
    /// The card's own rule: only the heart-rate zone metric becomes a composite; any other
    /// choice changes the metric alone.
    void chooseMetric(const TavroloQuerableMetric &metric);
    /// "Use metric specific time".
    void useOwnTimeRange();
    void openColorDialog();
    [[nodiscard]] ArgbColor swatchColor() const;

    /// The section headers and row names the open body shows, for tests and screenshots.
    [[nodiscard]] QStringList shownSections() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Body;

    void report(const TavroloVariable &series) const;
    void buildHeader();
    void syncHeader();
    [[nodiscard]] QString bodyShape() const;
    void rebuildBody();
    void syncBody();
    [[nodiscard]] QWidget *makeMainSection();
    [[nodiscard]] QWidget *makeTrendsSection();
    [[nodiscard]] QWidget *makeLimitsSection();
    [[nodiscard]] QWidget *makeOwnSettingsSection();

    GraphDataSelectorInputs m_inputs;
    GraphDataSelectorCallbacks m_callbacks;
    runtime::ServiceRegistry &m_registry;
    std::shared_ptr<SeriesColorEditing> m_color;
    bool m_collapsed = true;
    QLabel *m_position = nullptr;
    QLabel *m_title = nullptr;
    SeriesColorSwatch *m_swatch = nullptr;
    kit::TavroloIconButton *m_expand = nullptr;
    kit::TavroloIconButton *m_collapse = nullptr;
    kit::SizeReveal *m_reveal = nullptr;
    QWidget *m_bodyHost = nullptr;
    QVBoxLayout *m_bodyLayout = nullptr;
    std::unique_ptr<Body> m_body;
    QString m_shownShape;
};

} // namespace tavrolo::graph
