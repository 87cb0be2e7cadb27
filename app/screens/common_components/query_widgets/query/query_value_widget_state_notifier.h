#pragma once

#include "common_components/widget_controllers/widget_state_notifier.h"

#ifndef Q_MOC_RUN
#include "core/widget_spec/tavrolo_time_range.h"
#include "runtime/service_registry.h"
#include "screens/common_components/graph/simple_graph/simple_graph_data.h"
#include "ui_kit/content_widgets/recent_cards_data.h"
#endif

#include <memory>
#include <optional>

namespace tavrolo::query_widgets {

class TextQueryWidgetController;

/// What a single-value view reads of its controller: plain copies of six observables, with
/// changed() only when one of them really changed.
class QueryValueWidgetStateNotifier final : public widget_controllers::WidgetStateNotifier
{
    Q_OBJECT

public:
    /// The controller registered under the widget's id; throws when there is none.
    explicit QueryValueWidgetStateNotifier(widget_spec::TavroloWidgetSpecV2 spec,
                                           runtime::ServiceRegistry &registry,
                                           QObject *parent = nullptr);
    ~QueryValueWidgetStateNotifier() override;

    widget_controllers::MirroredField<bool> isLoading;
    widget_controllers::MirroredField<bool> hasError;
    widget_controllers::MirroredField<QString> errorMessage;
    widget_controllers::MirroredField<content_widgets::QueryValueMetric> queryValueMetric;
    widget_controllers::MirroredField<std::optional<graph::TextQueryVariableResult>> result;
    widget_controllers::MirroredField<widget_spec::DateTimeRange> dateRange;

private:
    std::shared_ptr<TextQueryWidgetController> m_controller;
};

} // namespace tavrolo::query_widgets
