#pragma once

#include <QPointer>
#include <QWidget>

namespace tavrolo::kit {

/// Where a menu's entries open their dialogs and notices: the widget the menu was opened on,
/// or its window once that widget has gone. A dashboard table rebuilt by a reload while its
/// row menu is open is such a widget; its entries still open what they name.
class MenuAnchor
{
public:
    explicit MenuAnchor(QWidget *widget)
        : m_widget(widget)
        , m_window(widget ? widget->window() : nullptr)
    {}

    /// The widget, else its window; null once both have gone.
    [[nodiscard]] QWidget *widget() const { return m_widget ? m_widget.data() : m_window.data(); }

private:
    QPointer<QWidget> m_widget;
    QPointer<QWidget> m_window;
};

} // namespace tavrolo::kit
