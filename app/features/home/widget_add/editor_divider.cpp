#include "features/home/widget_add/editor_divider.h"

#include "tavrolo_ui_library/kit/theme_service.h"

#include <QWidget>

namespace tavrolo::home_widget_add {

QWidget *divider(QWidget *parent, Qt::Orientation orientation)
{
    auto *line = new QWidget(parent);
    line->setObjectName(QStringLiteral("widgetEditorDivider"));
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, kit::ThemeService::current().kit.colors.border);
    line->setPalette(palette);
    if (orientation == Qt::Horizontal)
        line->setFixedHeight(1);
    else
        line->setFixedWidth(1);
    return line;
}

} // namespace tavrolo::home_widget_add
