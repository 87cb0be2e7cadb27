#pragma once

#include "ui_kit/content_widgets/workout_step_data.h"

#include <QColor>
#include <QWidget>

namespace tavrolo::content_widgets {

/// The steps of a workout as a row of bars: widths by length, heights and opacities by
/// intensity, in one colour. Draws nothing when no step has a length.
class WorkoutStructureStrip final : public QWidget
{
    Q_OBJECT

public:
    WorkoutStructureStrip(std::vector<WorkoutStepData> steps,
                          QColor color,
                          QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<WorkoutStepData> m_steps;
    QColor m_color;
};

} // namespace tavrolo::content_widgets
