#pragma once

#include "runtime/runtime_fwd.h"
#include "screens/common_components/graph/simple_graph/simple_graph_data.h"
#include "screens/common_components/graph/simple_graph/simple_graph_query_controller.h"

#include <QWidget>

class QVBoxLayout;

namespace tavrolo::graph {

struct SimpleGraphWithQueryInputs
{
    QString metric; ///< domain.column
    metric_query::DateRange dateRange{};
    QString title{};
    SimpleGraphType graphType = SimpleGraphType::Bar;
    std::shared_ptr<const std::vector<widget_spec::TavroloFilter>> filters{};
};

/// One metric over a date range as a simple graph: a spinner while loading, the error, the
/// chart, or a picture with a hint when the query found nothing.
class SimpleGraphWithQuery final : public QWidget
{
    Q_OBJECT

public:
    /// Queries through the metric query engine of the registry, which must outlive the view.
    SimpleGraphWithQuery(SimpleGraphWithQueryInputs inputs,
                         runtime::ServiceRegistry &registry,
                         QWidget *parent = nullptr);
    SimpleGraphWithQuery(SimpleGraphWithQueryInputs inputs,
                         SimpleGraphQuery query,
                         QWidget *parent = nullptr);
    ~SimpleGraphWithQuery() override;

    /// New inputs from the host; a changed metric, range or filter list fetches again.
    void setInputs(SimpleGraphWithQueryInputs inputs);

    [[nodiscard]] SimpleGraphQueryController &controller() const { return *m_controller; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void sync();
    [[nodiscard]] SimpleGraphRequest request() const;

    SimpleGraphWithQueryInputs m_inputs;
    SimpleGraphQueryController *m_controller;
    QVBoxLayout *m_column;
    QWidget *m_content = nullptr;
    QWidget *m_emptyPicture = nullptr;
    bool m_shown = false;
};

} // namespace tavrolo::graph
