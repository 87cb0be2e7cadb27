#pragma once

#include <QString>

#include <functional>

class QVBoxLayout;
class QWidget;

namespace tavrolo::settings_ui::internal {

/// The content of a settings page's side card: a column without margins, led by its close
/// button (named `closeName`) at the right. The column is handed back through `column`.
QWidget *
sideCardContent(QVBoxLayout *&column, const QString &closeName, std::function<void()> onClose);

} // namespace tavrolo::settings_ui::internal
