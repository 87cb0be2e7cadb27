/*
 * Decides who paints the fill behind a row, by a dynamic property on its parent.
 */
#include "ui_kit/kit/form/grouped_fill.h"

#include "ui_kit/kit/form/form_rules.h"
#include "ui_kit/kit/theme_service.h"

#include <QPainter>
#include <QWidget>

namespace tavrolo::kit {

namespace {
constexpr const char *sectionGroupProperty = "kitSectionGroup";
}

void paintGroupedRowFill(QPainter &painter, const QWidget *row)
{
    const QWidget *parent = row->parentWidget();
    // Only the direct parent is asked, so a row inside a wrapper paints its own fill. An unset
    // property reads as false.
    if (parent && parent->property(sectionGroupProperty).toBool())
        return;
    painter.fillRect(row->rect(), groupedRowColor(ThemeService::current().brightness()));
}

void markAsSectionGroup(QWidget *group)
{
    group->setProperty(sectionGroupProperty, true);
}

} // namespace tavrolo::kit
