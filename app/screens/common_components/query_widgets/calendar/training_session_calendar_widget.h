#pragma once

#include "features/training/model/training_session.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace tavrolo::query_widgets {

struct TrainingSessionCalendarInputs
{
    training::TrainingSession session;
    std::function<void()> onTap{};
    /// Average beats per minute; shown and used for the colour only above 0.
    std::optional<int> heartRate{};
    /// Shown with one decimal only above 0, directly followed by the unit.
    std::optional<double> metricValue{};
    QString metricUnit{};
    bool isRace = false;
};

/// The block of one completed session in a calendar slot: a side bar in the session's intensity
/// colour beside its sport, start, duration, metrics and heart rate. A block lower than the full
/// form needs shows one line instead.
class TrainingSessionCalendarWidget final : public QWidget
{
    Q_OBJECT

public:
    explicit TrainingSessionCalendarWidget(TrainingSessionCalendarInputs inputs,
                                           QWidget *parent = nullptr);

    [[nodiscard]] bool isCompact() const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    TrainingSessionCalendarInputs m_inputs;
};

} // namespace tavrolo::query_widgets
