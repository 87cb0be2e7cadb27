#include "ui_kit/kit/themed_text.h"

#include "ui_kit/kit/internal/look_follower.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/theme_service.h"

#include <QLabel>
#include <QWidget>

namespace tavrolo::kit {

namespace {

void setTextColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

} // namespace

QLabel *makeThemedLabel(const QString &text,
                        std::function<TextStyle(const ThemeTokens &)> style,
                        QWidget *parent,
                        bool singleLine)
{
    QLabel *label = makeStyledLabel(text, style(ThemeService::current()), parent, singleLine);
    new internal::LookFollower(label, [label, style = std::move(style)] {
        const TextStyle current = style(ThemeService::current());
        label->setFont(current.font());
        setTextColor(label, current.color);
    });
    return label;
}

void followThemeTextColor(QWidget *widget, std::function<QColor(const ThemeTokens &)> color)
{
    setTextColor(widget, color(ThemeService::current()));
    new internal::LookFollower(widget, [widget, color = std::move(color)] {
        setTextColor(widget, color(ThemeService::current()));
    });
}

} // namespace tavrolo::kit
