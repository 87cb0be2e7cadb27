#pragma once

#include <QObject>
#include <QString>

namespace tavrolo::chart_core {

enum class ChartInspectMode { Idle, Active };

/// "ChartInspectMode.idle" or "ChartInspectMode.active".
[[nodiscard]] QString chartInspectModeText(ChartInspectMode mode);

/// Whether a chart is in the touch inspect mode, where a finger scrubs the hover instead of
/// scrolling the page. Each change of the mode emits changed() once; asking for the mode it is
/// already in emits nothing.
class ChartInspectController final : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    [[nodiscard]] ChartInspectMode mode() const { return m_mode; }

    [[nodiscard]] bool isActive() const { return m_mode == ChartInspectMode::Active; }

    void activate() { setMode(ChartInspectMode::Active); }

    void deactivate() { setMode(ChartInspectMode::Idle); }

signals:
    void changed();

private:
    void setMode(ChartInspectMode mode);

    ChartInspectMode m_mode = ChartInspectMode::Idle;
};

} // namespace tavrolo::chart_core
