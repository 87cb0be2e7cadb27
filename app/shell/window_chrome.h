#pragma once

#include "shell/window_chrome_rules.h"

#include <QObject>
#include <QWidget>

#include <memory>

namespace tavrolo::platform {
class WindowFrame;
}

namespace tavrolo::shell {

/// The frame the top bar drives: the registered one, none when absent.
[[nodiscard]] std::shared_ptr<platform::WindowFrame> registeredWindowFrame();

/// An empty part of a title bar: dragging it moves the main window, a double click maximises
/// or restores it.
class WindowDragArea final : public QWidget
{
    Q_OBJECT

public:
    explicit WindowDragArea(QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};

/// One of the three painted window buttons of the top bar, 44 high.
class WindowButton final : public QWidget
{
    Q_OBJECT

public:
    explicit WindowButton(WindowButtonKind kind, QWidget *parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override { return {46, 44}; }

    [[nodiscard]] WindowButtonState state() const { return m_state; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setState(WindowButtonState state);
    void activate();

    WindowButtonKind m_kind;
    WindowButtonState m_state = WindowButtonState::normal;
};

/// The main window's 6-px edges: the resize cursor over them and a press starting the
/// system's resize. Watches the window it is made on.
class WindowResizeBorder final : public QObject
{
    Q_OBJECT

public:
    explicit WindowResizeBorder(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    bool m_cursorSet = false;
};

} // namespace tavrolo::shell
