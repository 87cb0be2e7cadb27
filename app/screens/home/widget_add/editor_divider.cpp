/*
 * Makes the line between the editor's parts, in the border colour the theme has at the time of the
 * call, under one shared object name.
 */
#include "screens/home/widget_add/editor_divider.h"

#include "ui_kit/kit/dividers.h"
#include "ui_kit/kit/theme_service.h"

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
