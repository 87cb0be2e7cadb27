/*
 * Clears a layout from a given index on; widgets vanish at once but are deleted only back in the
 * event loop.
 */
#include "tavrolo_ui_library/kit/layout_items.h"

#include <QLayout>
#include <QWidget>

namespace tavrolo::kit {

void discardLayoutItems(QLayout *layout, int first)
{
    while (layout->count() > first) {
        QLayoutItem *item = layout->takeAt(first);
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
}

} // namespace tavrolo::kit
