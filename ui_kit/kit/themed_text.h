#pragma once

#include <QColor>
#include <QString>

#include <functional>

class QLabel;
class QWidget;

namespace tavrolo::kit {

struct TextStyle;
struct ThemeTokens;

/// A plain-text label whose font and colour follow the theme: `style` is asked again on every
/// theme change.
QLabel *makeThemedLabel(const QString &text,
                        std::function<TextStyle(const ThemeTokens &)> style,
                        QWidget *parent,
                        bool singleLine = false);

/// Gives the widget's text (its palette's window text) the colour now and again on every theme
/// change, so that a text coloured while one theme was on stays readable in the other.
void followThemeTextColor(QWidget *widget, std::function<QColor(const ThemeTokens &)> color);

} // namespace tavrolo::kit
