#pragma once

#include "screens/training/charts/multi_value_graph_menus.h"
#include "screens/training/charts/multi_value_graph_mobile.h"

#include <QPointer>
#include <QWidget>

class QScrollArea;

namespace tavrolo::kit {
class TavroloIconButton;
class TavroloMenubar;
class TavroloOutlinedIconButton;
} // namespace tavrolo::kit

namespace tavrolo::training_charts {

class GraphSettingsNotifier;
class TrainingMultiValueGraph;

/// The menubar in a clipping strip that scrolls sideways without bars, as tall as the menubar.
void holdMenubarInScroll(QScrollArea &scroll, kit::TavroloMenubar *menubar);

/// The header of the session's multi-value graph in its three forms: the metric sheet's button
/// on a phone-size window, else the menubar when the header is at least 760 wide, else "More".
/// It keeps no state: the menus read the chart's notifier, axis sides and zoom when they open.
class MultiValueGraphHeader final : public QWidget
{
    Q_OBJECT

public:
    /// Both must outlive the header (the graph owns it).
    MultiValueGraphHeader(TrainingMultiValueGraph &graph,
                          GraphSettingsNotifier &settings,
                          QWidget *parent = nullptr);

    [[nodiscard]] GraphHeaderForm form() const { return m_form; }

    /// The menus as they stand now; `overflow` for the popup of "More".
    [[nodiscard]] std::vector<kit::TavroloMenubarMenu> menus(bool overflow = false);

    /// The "More" popup under its button.
    void showOverflowMenu();
    /// The phone's metric sheet; the graph is rebuilt after each change and once it closes.
    void openMetricSheet();

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateForm();
    void refreshMenus();
    [[nodiscard]] GraphMenuActions actions();
    /// The graph's axis sides while it lives; a write rebuilds the graph.
    [[nodiscard]] GraphAxisSides axisSides() const;
    void addThreshold();
    void manageThresholds();
    void confirmClearAll();

    QPointer<TrainingMultiValueGraph> m_graph;
    QPointer<GraphSettingsNotifier> m_settings;
    kit::TavroloIconButton *m_sheetButton;
    QScrollArea *m_menubarScroll;
    kit::TavroloMenubar *m_menubar;
    kit::TavroloOutlinedIconButton *m_moreButton;
    GraphHeaderForm m_form = GraphHeaderForm::Menubar;
};

} // namespace tavrolo::training_charts
