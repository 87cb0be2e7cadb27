#include "ui_kit/kit/internal/popover_list.h"

#include "ui_kit/kit/internal/clear_scroll_area.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/theme_service.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrolo::kit::internal {

PopoverList makePopoverList(const QString &objectName)
{
    const KitColors &colors = ThemeService::current().kit.colors;
    PopoverList list;
    list.surface = new SurfaceCard({colors.popover, colors.border, 8.0, false});
    list.surface->setObjectName(objectName);
    auto *layout = new QVBoxLayout(list.surface);
    layout->setContentsMargins(4, 4, 4, 4);
    list.scroll = makeClearScrollArea(list.surface);
    list.rows = new QWidget;
    list.rowLayout = new QVBoxLayout(list.rows);
    list.rowLayout->setContentsMargins(0, 0, 0, 0);
    list.rowLayout->setSpacing(0);
    list.scroll->setWidget(list.rows);
    layout->addWidget(list.scroll);
    return list;
}

} // namespace tavrolo::kit::internal
