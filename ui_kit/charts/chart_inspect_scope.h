#pragma once

#include "ui_kit/chart_core/chart_inspect_controller.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace tavrolo::charts {

/// Makes one inspect controller known to the widgets inside a host widget: the graph tile puts
/// one above its chart, and the card around it looks the controller up to hold back its own
/// long press while inspecting. The scope is a child of its host and does not own the
/// controller.
class ChartInspectScope final : public QObject
{
    Q_OBJECT

public:
    ChartInspectScope(chart_core::ChartInspectController *controller, QWidget *host);

    [[nodiscard]] chart_core::ChartInspectController *controller() const { return m_controller; }

    void setController(chart_core::ChartInspectController *controller);

    /// The controller of the nearest scope on the widget or one of its ancestors; none without
    /// one. Listen to the scope's changed() to follow both the controller and its mode.
    [[nodiscard]] static ChartInspectScope *nearest(const QWidget *widget);
    [[nodiscard]] static chart_core::ChartInspectController *maybeOf(const QWidget *widget);

signals:
    /// The controller was replaced or its mode changed.
    void changed();

private:
    QPointer<chart_core::ChartInspectController> m_controller;
    QMetaObject::Connection m_modeConnection;
};

} // namespace tavrolo::charts
