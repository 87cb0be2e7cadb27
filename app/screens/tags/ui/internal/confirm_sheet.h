#pragma once

#include "ui_kit/kit/dialog/tavrolo_dialog.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

namespace tavrolo::tags_ui::internal {

/// The scrolled page of a phone sheet: the content `make` builds on the page, at the top with
/// 16-px sides and at most 500 wide on tablets.
[[nodiscard]] QWidget *scrolledSheetPage(const std::function<QWidget *(QWidget *page)> &make);

/// Shows the page sheet with `onConfirm` behind the confirm action of its header, at every
/// width and without a close button; ends when the sheet is gone.
QCoro::Task<void> showConfirmSheet(QWidget *context,
                                   kit::SurfaceBuilder builder,
                                   QString title,
                                   std::function<void()> onConfirm);

} // namespace tavrolo::tags_ui::internal
