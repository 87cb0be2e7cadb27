/*
 * Builds the graph editor's text labels, with colours read from the theme in force when the label
 * is made.
 */
#include "screens/common_components/graph/graph_editor/editor_labels.h"

#include "ui_kit/kit/theme_service.h"

#include <QLabel>

namespace tavrolo::graph {

QLabel *editorLabel(const QString &text, bool heading, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    const auto &app = kit::ThemeService::current().app;
    // Starting from the label's own palette and font leaves all but text colour and weight as they
    // were.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText,
                     heading ? app.scheme.onSurface : app.scheme.onSurfaceVariant);
    label->setPalette(palette);
    QFont font = label->font();
    font.setBold(heading);
    label->setFont(font);
    return label;
}

} // namespace tavrolo::graph
