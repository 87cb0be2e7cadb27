#pragma once

#include "screens/training/charts/training_multi_session_graph_body.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QScrollArea;

namespace tavrolo::kit {
class CrossFadeSwitcher;
class TavroloMenubar;
class TavroloOutlinedIconButton;
} // namespace tavrolo::kit

namespace tavrolo::runtime {
template<typename T>
class Rx;
}

namespace tavrolo::training_charts {

class TrainingMultiSessionGraphProvider;

/// The workbench's hover hooks and the instant it hovers elsewhere (the map), if any.
struct MultiSessionGraphHooks
{
    MultiSessionHoverHooks hover{};
    runtime::Rx<std::optional<common::DateTime>> *hoverPosition = nullptr;
};

/// The workbench's comparison chart: a toolbar of menus over one chart of every series, or
/// one chart per variable. It keeps no state: everything shown is read from the provider,
/// and it rebuilds whenever the provider notifies.
class TrainingMultiSessionGraph final : public QWidget
{
    Q_OBJECT

public:
    /// The provider must outlive the widget (the workbench owns both).
    explicit TrainingMultiSessionGraph(TrainingMultiSessionGraphProvider &provider,
                                       MultiSessionGraphHooks hooks = {},
                                       QWidget *parent = nullptr);

    /// The menubar, or "More" when the toolbar is narrower than the menubar needs.
    [[nodiscard]] bool showsMenubar() const;

    [[nodiscard]] kit::TavroloMenubar *menubar() const { return m_menubar; }

    /// Opens the popup of "More" under its button.
    void showOverflowMenu();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void updateToolbarForm();
    [[nodiscard]] QWidget *buildChartArea();
    [[nodiscard]] QWidget *buildSingleGraph();
    [[nodiscard]] QWidget *buildMultipleGraphs();
    [[nodiscard]] QWidget *centredText(const QString &text, const QString &name);
    [[nodiscard]] TrainingMultiSessionGraphBody *
    newBody(std::optional<std::vector<TrainingMultiSessionFlSeries>> series);
    void showHoverPosition();

    QPointer<TrainingMultiSessionGraphProvider> m_provider;
    MultiSessionGraphHooks m_hooks;
    QWidget *m_toolbar;
    QScrollArea *m_menubarScroll;
    kit::TavroloMenubar *m_menubar;
    kit::TavroloOutlinedIconButton *m_moreButton;
    kit::CrossFadeSwitcher *m_switcher;
    QWidget *m_content = nullptr;
    /// The layout of the chart shown last: a change of it cross-fades.
    std::optional<bool> m_shownMultiple;
    QString m_contentKey;
};

} // namespace tavrolo::training_charts
