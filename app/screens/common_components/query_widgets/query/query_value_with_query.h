#pragma once

#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "runtime/service_registry.h"
#include "ui_kit/content_widgets/query_value_widget.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace tavrolo::graph {
struct TextQueryVariableResult;
}

namespace tavrolo::content_widgets {
struct QueryValueMetric;
}

namespace tavrolo::query_widgets {

class QueryValueWidgetStateNotifier;

/// What the value display shows: the result's value and count (none without a result), the
/// metric for the unit and the title.
[[nodiscard]] content_widgets::QueryValueInputs
queryValueInputs(const std::optional<graph::TextQueryVariableResult> &result,
                 const content_widgets::QueryValueMetric &metric,
                 const QString &title,
                 bool useImperialUnits);

/// The single-value widget's content: the value display over the widget's adapter when one is
/// given, else over the controller registered under the widget's id, else empty. Imperial
/// units follow the athlete's speed unit (metres without registered athlete settings).
class QueryValueWithQuery final : public QWidget
{
    Q_OBJECT

public:
    explicit QueryValueWithQuery(widget_spec::TavroloWidgetSpecV2 spec,
                                 QueryValueWidgetStateNotifier *adapter,
                                 runtime::ServiceRegistry &registry,
                                 QWidget *parent = nullptr);

    [[nodiscard]] content_widgets::QueryValueWidget *display() const { return m_display; }

private:
    void refresh();
    [[nodiscard]] bool usesImperialUnits() const;

    widget_spec::TavroloWidgetSpecV2 m_spec;
    runtime::ServiceRegistry &m_registry;
    QPointer<QueryValueWidgetStateNotifier> m_adapter;
    std::function<content_widgets::QueryValueInputs(bool)> m_inputs;
    content_widgets::QueryValueWidget *m_display;
};

} // namespace tavrolo::query_widgets
