#pragma once

#include <Qt>

class QWidget;

namespace tavrolo::home_widget_add {

/// A one-pixel line in the theme's border colour, across or down.
[[nodiscard]] QWidget *divider(QWidget *parent, Qt::Orientation orientation);

} // namespace tavrolo::home_widget_add
