/*
 * Deletes the widget before its layout item, since an item does not own its widget.
 */
#include "tavrolo_ui_library/kit/layout_item_deletion.h"

#include <QLayout>
#include <QWidget>

namespace tavrolo::kit {

void deleteLayoutItems(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

} // namespace tavrolo::kit
