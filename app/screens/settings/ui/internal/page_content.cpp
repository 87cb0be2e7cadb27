/*
 * Swaps the one widget a page shows in a layout and builds the padded scroll area for a page's
 * content.
 */
#include "screens/settings/ui/internal/page_content.h"

#include "ui_kit/kit/layout_items.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrolo::settings_ui::internal {

void replaceShown(QLayout *layout, QPointer<QWidget> &shown, QWidget *next)
{
    // The pointer turns null when the old widget is deleted elsewhere; the next one is then
    // appended to the layout.
    if (shown) {
        kit::replaceLayoutWidget(layout, shown, next);
    } else {
        layout->addWidget(next);
    }
    shown = next;
}

QScrollArea *paddedPageScroll(QWidget *page, QVBoxLayout *&padded)
{
    auto *scroll = new QScrollArea(page);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the body take the viewport's width rather than keep its own size.
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    auto *body = new QWidget(scroll);
    body->setAutoFillBackground(false);
    padded = new QVBoxLayout(body);
    padded->setContentsMargins(16, 16, 16, 16);
    scroll->setWidget(body);
    return scroll;
}

} // namespace tavrolo::settings_ui::internal
