#pragma once

#include <QWidget>

namespace tavrolo::kit {

/// The animated 120-px bike that stands for a load in progress.
[[nodiscard]] QWidget *makeLoadingBike(QWidget *parent = nullptr);

/// The loading bike centred in a box of its own, for a page or block to show while it loads.
[[nodiscard]] QWidget *makeCentredLoadingBike(QWidget *parent = nullptr);

} // namespace tavrolo::kit
