#pragma once

#include <QPointer>

class QLayout;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace tavrolo::settings_ui::internal {

/// Puts `next` in the place of `shown` in `layout` (out of the page at once, deleted once the
/// event that got here has ended), or adds it when nothing is shown yet. `shown` then names it.
void replaceShown(QLayout *layout, QPointer<QWidget> &shown, QWidget *next);

/// A frameless scroll area under `page` over the page's own background, holding a body padded
/// 16 px all round. The body's column is handed back through `padded`.
QScrollArea *paddedPageScroll(QWidget *page, QVBoxLayout *&padded);

} // namespace tavrolo::settings_ui::internal
