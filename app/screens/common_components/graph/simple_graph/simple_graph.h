#pragma once

#include "screens/common_components/graph/simple_graph/simple_graph_fl.h"

namespace tavrolo::graph {

/// A simple graph that checks its data first: a message instead of the chart when there is
/// nothing to draw or the checks fail.
class SimpleGraph final : public QWidget
{
    Q_OBJECT

public:
    explicit SimpleGraph(SimpleGraphInputs inputs, QWidget *parent = nullptr);

    /// The x texts of date series: "MMM dd yyyy" for dates and for integers above
    /// 1,000,000,000,000 (epoch milliseconds), the plain text for anything else.
    [[nodiscard]] static SimpleGraphXFormatter createDateOnlyFormatter();

    /// The message shown instead of the chart, empty when the chart is shown.
    [[nodiscard]] QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace tavrolo::graph
