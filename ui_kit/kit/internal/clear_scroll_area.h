#pragma once

class QScrollArea;
class QWidget;

namespace tavrolo::kit::internal {

/// A frameless vertical scroll area that lets its parent's painted surface show through.
[[nodiscard]] QScrollArea *makeClearScrollArea(QWidget *parent);

} // namespace tavrolo::kit::internal
