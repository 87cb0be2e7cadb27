/*
 * Creates a divider line in the theme's border colour, read once when the divider is made, with a
 * fixed object name for lookup and styling.
 */
#include "features/home/widget_add/editor_divider.h"

#include "tavrolo_ui_library/kit/dividers.h"
#include "tavrolo_ui_library/kit/theme_service.h"

#include <QWidget>

namespace tavrolo::home_widget_add {

QWidget *divider(QWidget *parent, Qt::Orientation orientation)
{
    auto *line =
        kit::makeFilledDivider(kit::ThemeService::current().kit.colors.border, orientation, parent);
    line->setObjectName(QStringLiteral("widgetEditorDivider"));
    return line;
}

} // namespace tavrolo::home_widget_add
