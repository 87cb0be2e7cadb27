#pragma once

#include "data/database/database_fwd.h"
#include "runtime/runtime_fwd.h"
#include "screens/explorer/sleep/sleep_explorer_state.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QScrollArea;
class QVBoxLayout;

namespace tavrolo::sleep {
class SleepMultiSessionGraphProvider;
}

namespace tavrolo::sleep_ui {
class SleepMultiSessionGraph;
}

namespace tavrolo::kit {
class WrapRow;
}

namespace tavrolo::explorer {

class SleepExplorerSideList;

/// The right side of the sleep explorer: the toolbar, a chip per workbench night, and the
/// multi-night chart (one chart model for the workbench's life) or, for one night without
/// series, its summary card. Rebuilt at each change of the controller.
class SleepExplorerWorkbenchWidget final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int minimumChartHeight = 200;

    /// The controller must outlive the workbench.
    explicit SleepExplorerWorkbenchWidget(SleepExplorerState &state, QWidget *parent = nullptr);
    ~SleepExplorerWorkbenchWidget() override;

    [[nodiscard]] bool isMaximized() const { return m_maximized; }

    void toggleMaximized();

    /// True while one night without series shows as its summary card.
    [[nodiscard]] bool isSingleNightMode() const;

    [[nodiscard]] sleep::SleepMultiSessionGraphProvider &graphProvider() const
    {
        return *m_provider;
    }

    [[nodiscard]] sleep_ui::SleepMultiSessionGraph *graph() const { return m_graph; }

    [[nodiscard]] QWidget *chartArea() const { return m_chartArea; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void rebuild();
    void updateChartHeight();

    SleepExplorerState &m_state;
    sleep::SleepMultiSessionGraphProvider *m_provider;
    QWidget *m_spinner;
    QScrollArea *m_scroll;
    QWidget *m_toolbar;
    kit::WrapRow *m_chips;
    QWidget *m_cardHolder;
    QWidget *m_chartArea;
    sleep_ui::SleepMultiSessionGraph *m_graph;
    QWidget *m_emptyState;
    bool m_maximized = false;
};

/// The sleep explorer page: it creates the controller over the database, the side list of
/// 280 px on the left and the workbench filling the rest; disposing of the controller with it.
class SleepExplorerPageWithDrawer final : public QWidget
{
    Q_OBJECT

public:
    /// The registry must outlive the page.
    SleepExplorerPageWithDrawer(std::shared_ptr<database::TavroloDatabase> database,
                                runtime::ServiceRegistry &registry,
                                QWidget *parent = nullptr);
    /// Over given sources, for tests.
    explicit SleepExplorerPageWithDrawer(SleepExplorerSources sources, QWidget *parent = nullptr);
    ~SleepExplorerPageWithDrawer() override;

    [[nodiscard]] SleepExplorerState &state() const { return *m_state; }

    [[nodiscard]] SleepExplorerSideList &sideList() const { return *m_sideList; }

    [[nodiscard]] SleepExplorerWorkbenchWidget &workbench() const { return *m_workbench; }

private:
    SleepExplorerState *m_state;
    SleepExplorerSideList *m_sideList;
    SleepExplorerWorkbenchWidget *m_workbench;
};

} // namespace tavrolo::explorer
