#include "ui_kit/kit/layout_items.h"

#include <QLayout>
#include <QWidget>

namespace tavrolo::kit {

void discardLayoutItems(QLayout *layout, int first)
{
    while (layout->count() > first) {
        QLayoutItem *item = layout->takeAt(first);
        discardWidget(item->widget());
        delete item;
    }
}

void deleteLayoutItems(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

void discardWidget(QWidget *widget)
{
    if (!widget)
        return;
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}

void replaceLayoutWidget(QLayout *layout, QWidget *old, QWidget *next)
{
    delete layout->replaceWidget(old, next);
    discardWidget(old);
}

} // namespace tavrolo::kit
