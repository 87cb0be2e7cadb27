/*
 * Builds the icon and text labels that the cards use, setting colours through the palette's
 * WindowText role.
 */
#include "screens/training/details_view/session_view_parts.h"

#include "ui_kit/kit/kit_fonts.h"

#include <QLabel>

namespace tavrolo::training_details_view {

QLabel *iconLabel(kit::Icon icon, int size, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(icon.text(), parent);
    label->setFont(kit::iconFont(size));
    label->setFixedSize(size, size);
    label->setAlignment(Qt::AlignCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

QLabel *styledLabel(const QString &text, const kit::TextStyle &style, const QColor &color)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    QFont font = style.font();
    // Left alone at 0 so that the font keeps its own spacing.
    if (style.letterSpacing != 0.0) {
        font.setLetterSpacing(QFont::AbsoluteSpacing, style.letterSpacing);
    }
    label->setFont(font);
    // The given colour wins over the style's; if neither is valid the label keeps its inherited
    // palette. The label has no parent until the caller places it.
    const QColor shown = color.isValid() ? color : style.color;
    if (shown.isValid()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, shown);
        label->setPalette(palette);
    }
    return label;
}

} // namespace tavrolo::training_details_view
