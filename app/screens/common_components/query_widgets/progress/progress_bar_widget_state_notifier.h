#pragma once

#include "common_components/widget_controllers/widget_state_notifier.h"

#ifndef Q_MOC_RUN
#include "core/widget_spec/graph_enums.h"
#include "runtime/service_registry.h"
#include "ui_kit/content_widgets/progress_data.h"
#endif

#include <memory>
#include <optional>

namespace tavrolo::query_widgets {

class ProgressBarController;

/// What the progress bar renderer reads of its controller: plain copies of nine observables,
/// with changed() only when one of them really changed.
class ProgressBarWidgetStateNotifier final : public widget_controllers::WidgetStateNotifier
{
    Q_OBJECT

public:
    /// The controller registered under the widget's id; throws when there is none.
    explicit ProgressBarWidgetStateNotifier(widget_spec::TavroloWidgetSpecV2 spec,
                                            runtime::ServiceRegistry &registry,
                                            QObject *parent = nullptr);
    ~ProgressBarWidgetStateNotifier() override;

    widget_controllers::MirroredField<bool> isLoading;
    widget_controllers::MirroredField<bool> hasError;
    widget_controllers::MirroredField<QString> errorMessage;
    widget_controllers::MirroredField<double> currentValue;
    widget_controllers::MirroredField<double> progress;
    widget_controllers::MirroredField<std::optional<double>> target;
    widget_controllers::MirroredField<std::optional<QString>> metric;
    widget_controllers::MirroredField<std::optional<widget_spec::CalculationType>> calculationType;
    widget_controllers::MirroredField<std::optional<content_widgets::ProgressWidgetType>>
        widgetType;

    /// What the bar or gauge draws; none until a metric and a target are known.
    [[nodiscard]] std::optional<content_widgets::ProgressBarData> progressBarData() const;

private:
    std::shared_ptr<ProgressBarController> m_controller;
};

} // namespace tavrolo::query_widgets
