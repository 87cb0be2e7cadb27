#pragma once

class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace tavrolo::settings_ui::internal {

/// Shows `next` as the page's content in `layout`: in the place of `shown` (deleted once the
/// event that got here has ended), or added when nothing is shown yet. `shown` then names it.
void showPageContent(QVBoxLayout *layout, QWidget *&shown, QWidget *next);

/// A frameless scroll area under `page` over the page's own background, holding a body padded
/// 16 px all round. The body's column is handed back through `padded`.
QScrollArea *paddedPageScroll(QWidget *page, QVBoxLayout *&padded);

} // namespace tavrolo::settings_ui::internal
