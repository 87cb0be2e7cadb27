#pragma once

#include "runtime/runtime_fwd.h"
#include "screens/common_components/graph/graph_metric_list/graph_data_selector_inputs.h"
#include "screens/common_components/graph/graph_metric_list/series_controls.h"
#include "screens/common_components/graph/graph_metric_list/series_row.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QVBoxLayout;

namespace tavrolo::kit {
class SizeReveal;
class TavroloIconButton;
} // namespace tavrolo::kit

namespace tavrolo::graph {

/// The compact form of a series row: a card with a one-line header that opens onto every
/// setting of the series in settings sections. It keeps no copy of the series; every edit
/// goes to onChanged and comes back through setInputs.
class GraphVariableSelectorCompact final : public SeriesRow
{
    Q_OBJECT

public:
    GraphVariableSelectorCompact(GraphDataSelectorInputs inputs,
                                 GraphDataSelectorCallbacks callbacks,
                                 runtime::ServiceRegistry &registry,
                                 QWidget *parent = nullptr);
    ~GraphVariableSelectorCompact() override;

    /// Brings the card in line with its inputs and the metric choices of the moment.
    void sync() override;

    [[nodiscard]] QString title() const;
    [[nodiscard]] bool showsColorSwatch() const;

    [[nodiscard]] bool isCollapsed() const { return m_collapsed; }

    /// The expand button.
    void toggleCollapsed();

    /// The card's own rule: only the heart-rate zone metric becomes a composite; any other
    /// choice changes the metric alone.
    void chooseMetric(const TavroloQuerableMetric &metric);
    /// "Use metric specific time".
    void useOwnTimeRange();
    [[nodiscard]] ArgbColor swatchColor() const;

    /// The section headers and row names the open body shows, for tests and screenshots.
    [[nodiscard]] QStringList shownSections() const;

protected:
    void paintEvent(QPaintEvent *event) override;

    [[nodiscard]] SeriesColorSwatch *colorSwatch() const override { return m_swatch; }

private:
    struct Body;

    void buildHeader();
    void syncHeader();
    [[nodiscard]] QString bodyShape() const;
    void rebuildBody();
    void syncBody();
    [[nodiscard]] QWidget *makeMainSection();
    [[nodiscard]] QWidget *makeTrendsSection();
    [[nodiscard]] QWidget *makeLimitsSection();
    [[nodiscard]] QWidget *makeOwnSettingsSection();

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
