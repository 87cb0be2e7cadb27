#pragma once

#include "ui_kit/kit/tap_area.h"

namespace tavrolo::kit {

/// A row on the grouped-row fill that runs its tap action when a press is released over it.
class GroupedTapRow : public TapArea
{
    Q_OBJECT

protected:
    explicit GroupedTapRow(QWidget *parent);

    void paintEvent(QPaintEvent *event) override;
};

} // namespace tavrolo::kit
