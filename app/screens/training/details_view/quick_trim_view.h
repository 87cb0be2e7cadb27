#pragma once

#include "core/widget_spec/argb_color.h"
#include "features/training/model/training_session.h"
#include "runtime/runtime_fwd.h"

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QHBoxLayout;
class QVBoxLayout;

namespace tavrolo::kit {
class RangeSlider;
}

namespace tavrolo::training_charts {
struct PreparedSessionChart;
class GraphSettingsNotifier;
} // namespace tavrolo::training_charts

namespace tavrolo::training_notifiers {
class SessionSelectionNotifier;
}

namespace tavrolo::training_details_view {

class QuickTrimController;
class TrainingSessionDetailsController;

/// The series colours of the trim view's chart and map: blue, green, orange, purple, red,
/// yellow, teal and pink.
[[nodiscard]] std::vector<widget_spec::ArgbColor> trimSeriesColors();

/// The trim view: the original's duration and distance, the session's map and chart with the
/// kept window marked, and the controls: the after-trim figures, the window's clock times, the
/// range slider and, unless hidden, "Cancel" and "Apply trim".
class QuickTrimView final : public QWidget
{
    Q_OBJECT

public:
    struct Options
    {
        std::function<void(const training::TrainingSession &)> onApply{};
        std::function<void(const training::TrainingSession &)> onChanged{};
        std::function<void()> onCancel{};
        bool hideActions = false;
        /// The controller's clock; the shared one when none.
        std::shared_ptr<runtime::Clock> clock{};
    };

    QuickTrimView(const training::TrainingSession &session,
                  Options options,
                  runtime::ServiceRegistry &registry,
                  QWidget *parent = nullptr);
    ~QuickTrimView() override;

    [[nodiscard]] QuickTrimController &controller() const { return *m_trim; }

    [[nodiscard]] kit::RangeSlider *slider() const { return m_slider; }

    /// Calls the apply action with the trimmed session; nothing before there is one.
    void applyTrim();

private:
    void rebuildChart();
    void updateControls();
    void rebuildActions();

    runtime::ServiceRegistry &m_registry;
    Options m_options;
    QuickTrimController *m_trim = nullptr;
    std::shared_ptr<TrainingSessionDetailsController> m_details;
    std::unique_ptr<training_charts::GraphSettingsNotifier> m_graphSettings;
    std::unique_ptr<training_notifiers::SessionSelectionNotifier> m_selection;
    /// The chart's rows and series in the session's units, worked out once.
    std::shared_ptr<const training_charts::PreparedSessionChart> m_prepared;
    QVBoxLayout *m_chartSlot = nullptr;
    QLabel *m_afterTrim = nullptr;
    QLabel *m_windowStart = nullptr;
    QLabel *m_windowEnd = nullptr;
    kit::RangeSlider *m_slider = nullptr;
    QHBoxLayout *m_actions = nullptr;
};

/// The save choice: a note, "Save as new session" (checked at first) and "Save".
class SaveTrimOptionsView final : public QWidget
{
    Q_OBJECT

public:
    explicit SaveTrimOptionsView(std::function<void(bool saveAsNew)> onSave,
                                 QWidget *parent = nullptr);
};

} // namespace tavrolo::training_details_view
