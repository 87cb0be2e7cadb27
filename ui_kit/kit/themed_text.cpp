#include "ui_kit/kit/themed_text.h"

#include "ui_kit/kit/internal/look_follower.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/theme_service.h"

#include <QEvent>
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

/// Colours the widget's text again after each polish of the style sheet. A polish gives the
/// widget back the palette and font it had at the polish before, and the theme's own polish runs
/// before the theme tells its followers: without this, a part of the page moved to another parent
/// after a theme change (a layout rebuilt around kept cards) takes the old theme's text again.
class RepolishFollower final : public QObject
{
public:
    RepolishFollower(QWidget *widget, std::function<void()> sync)
        : QObject(widget)
        , m_widget(widget)
        , m_sync(std::move(sync))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_widget && event->type() == QEvent::StyleChange)
            m_sync();
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_widget;
    std::function<void()> m_sync;
};

/// Runs `sync` on every theme change and after every polish of the widget.
void followTheme(QWidget *widget, const std::function<void()> &sync)
{
    new internal::LookFollower(widget, sync);
    new RepolishFollower(widget, sync);
}

} // namespace

QLabel *makeThemedLabel(const QString &text,
                        std::function<TextStyle(const ThemeTokens &)> style,
                        QWidget *parent,
                        bool singleLine)
{
    QLabel *label = makeStyledLabel(text, style(ThemeService::current()), parent, singleLine);
    followTheme(label, [label, style = std::move(style)] {
        const TextStyle current = style(ThemeService::current());
        label->setFont(current.font());
        setTextColor(label, current.color);
    });
    return label;
}

void followThemeTextColor(QWidget *widget, std::function<QColor(const ThemeTokens &)> color)
{
    setTextColor(widget, color(ThemeService::current()));
    followTheme(widget, [widget, color = std::move(color)] {
        setTextColor(widget, color(ThemeService::current()));
    });
}

} // namespace tavrolo::kit
