#pragma once

#include "runtime/runtime_fwd.h"
#include "screens/common_components/graph/graph_metric_list/graph_data_selector_inputs.h"
#include "screens/common_components/graph/graph_metric_list/series_row.h"

#include <map>
#include <memory>

class QVBoxLayout;

namespace tavrolo::graph {

class GraphVariableSelectorCompact;
class GraphDataSelectorMobileLayout;
class ChildRowsHeader;
class ChildRowsColumn;

/// One series row of the graph editors. It stores nothing of the series: every edit is a
/// changed copy reported through the callbacks, and the host hands the new inputs back through
/// setInputs, which updates the row's controls in place. The layout type picks the wide
/// desktop layout (inside this class), the compact card or the narrow row; a composite series gets
/// its child rows, rows of this same class, below.
class GraphDataSelector final : public SeriesRow
{
    Q_OBJECT

public:
    GraphDataSelector(GraphDataSelectorInputs inputs,
                      GraphDataSelectorCallbacks callbacks,
                      runtime::ServiceRegistry &registry,
                      QWidget *parent = nullptr);
    ~GraphDataSelector() override;

    /// Brings the controls in line with the inputs.
    void sync() override;

    /// Whether the desktop layout shows its detail groups.
    [[nodiscard]] bool detailsShown() const;
    /// "Show more" / "Show less".
    void toggleDetails();

    /// What choosing the metric in the picker does.
    void chooseMetric(const TavroloQuerableMetric &metric);
    /// The time range button: starts an own range, or clears it.
    void toggleOwnTimeRange();
    void addChild();

    [[nodiscard]] ArgbColor shownColor() const;

    /// The compact card, while the layout is compact.
    [[nodiscard]] GraphVariableSelectorCompact *compactCard() const;

    /// The narrow row, while the layout is mobile.
    [[nodiscard]] GraphDataSelectorMobileLayout *mobileRow() const;

    /// The child rows in the order of the children.
    [[nodiscard]] std::vector<GraphDataSelector *> childRows() const;

    [[nodiscard]] QString childHeaderText() const;
    [[nodiscard]] bool showsAddChildButton() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    [[nodiscard]] SeriesColorSwatch *colorSwatch() const override;

private:
    struct Desktop;

    [[nodiscard]] bool isCompositeParent() const;
    void syncLayout();
    void syncMobile();
    [[nodiscard]] GraphDataSelectorCallbacks forwardedCallbacks();
    void buildDesktop();
    [[nodiscard]] SeriesEdit desktopEdit();
    void fillDesktopPrimaryRow(const SeriesEdit &edit);
    [[nodiscard]] QWidget *buildDesktopRowActions();
    [[nodiscard]] QWidget *buildDesktopDetailToggles();
    [[nodiscard]] QWidget *buildDesktopDetailGroups(const SeriesEdit &edit);
    void fillDesktopBasics(const SeriesEdit &edit);
    void fillDesktopDisplay();
    void fillDesktopData();
    void syncDesktop();
    void syncDesktopPrimary();
    void syncDesktopDetails();
    void syncMetricPicker();
    void syncTimeRange();
    void syncFilters();
    void toggleTrendsPopover();
    void toggleLimitsPopover();
    void toggleFilterPopover();
    void syncChildRows();
    [[nodiscard]] GraphDataSelectorCallbacks childCallbacks(const QString &childKey);
    [[nodiscard]] std::optional<std::size_t> childIndex(const QString &childKey) const;

    DetailsWidthState m_details;
    QVBoxLayout *m_column;
    std::unique_ptr<Desktop> m_desktop;
    GraphVariableSelectorCompact *m_compact = nullptr;
    GraphDataSelectorMobileLayout *m_mobile = nullptr;
    ChildRowsHeader *m_childHeader = nullptr;
    ChildRowsColumn *m_childColumn = nullptr;
    std::map<QString, GraphDataSelector *> m_children;
};

} // namespace tavrolo::graph
