#pragma once

#include "platform/window_frame.h"

#include <QPointer>
#include <QWidget>

namespace tavrolo::shell {

/// The window frame over the main window (or any top-level widget).
class MainWindowFrame final : public platform::WindowFrame
{
public:
    explicit MainWindowFrame(QWidget *window);

    void startSystemMove() override;
    void toggleMaximized() override;

private:
    QPointer<QWidget> m_window;
};

} // namespace tavrolo::shell
