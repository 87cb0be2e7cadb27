#pragma once

#include "features/training/providers/chart_hover_bus.h"
#include "ui_kit/chart_core/chart_hover_controller.h"

#include <QPointer>

namespace tavrolo::graph {

/// A chart's hover controller as the hover bus moves it; does nothing once the chart's
/// controller is gone.
class ChartHoverControllerAdapter final : public training_providers::ChartHoverController
{
public:
    explicit ChartHoverControllerAdapter(chart_core::ChartHoverController *controller);

    void showAtXClamped(bool clamped, double x) override;
    void showAtDomainValue(const common::DateTime &dateTime) override;
    void hide() override;

private:
    QPointer<chart_core::ChartHoverController> m_controller;
};

} // namespace tavrolo::graph
