#pragma once

#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "runtime/runtime_fwd.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavrolo::chart_core {
class ChartInspectController;
}

namespace tavrolo::database {
class TavroloDatabase;
}

namespace tavrolo::graph {
class GraphDashboardCard;
class GraphWithDataQuery;
} // namespace tavrolo::graph

namespace tavrolo::home {

class HomePageController;

/// A chart widget's content: the dashboard graph card over the graph controller under the tag
/// (else the widget's id), its hovers and inspect mode reported to the home page by the
/// widget's id.
class GraphWidgetContent final : public QWidget
{
    Q_OBJECT

public:
    GraphWidgetContent(const widget_spec::TavroloWidgetSpecV2 &spec,
                       HomePageController *home,
                       const std::optional<QString> &controllerTag,
                       runtime::ServiceRegistry &registry,
                       QWidget *parent = nullptr);
    ~GraphWidgetContent() override;

    [[nodiscard]] graph::GraphWithDataQuery &view() const;

    [[nodiscard]] graph::GraphDashboardCard &card() const { return *m_card; }

    [[nodiscard]] chart_core::ChartInspectController &inspectController() const
    {
        return *m_inspect;
    }

private:
    // A graph of training sessions with nothing to chart learns whether any session is stored
    // at all, and says so, each time it turns so.
    void followEmptyState();
    static QCoro::Task<>
    sayWhetherSessionsAreStored(QPointer<GraphWidgetContent> self,
                                std::shared_ptr<database::TavroloDatabase> database);

    QString m_widgetId;
    QPointer<HomePageController> m_home;
    graph::GraphDashboardCard *m_card;
    chart_core::ChartInspectController *m_inspect;
    /// Set for a graph of training sessions only.
    std::shared_ptr<database::TavroloDatabase> m_database;
    bool m_wasEmpty = false;
};

} // namespace tavrolo::home
