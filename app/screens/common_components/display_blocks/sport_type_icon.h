#pragma once

#include "features/planning/workout_type.h"
#include "ui_kit/kit/icons.h"

#include <QColor>
#include <QWidget>

namespace tavrolo::display_blocks {

/// A workout type's glyph and its colour (shade 600 of a material swatch).
struct SportTypeLook
{
    QColor color;
    kit::Icon icon;
};

[[nodiscard]] SportTypeLook sportTypeLook(planning::WorkoutType type);

/// The glyph of a workout type at a size, in the type's colour.
class SportTypeIcon final : public QWidget
{
    Q_OBJECT

public:
    SportTypeIcon(planning::WorkoutType type, double iconSize, QWidget *parent = nullptr);

    [[nodiscard]] static QColor getDefaultColor(planning::WorkoutType type);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    planning::WorkoutType m_type;
    double m_iconSize;
};

} // namespace tavrolo::display_blocks
