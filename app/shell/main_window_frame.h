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
    void startSystemResize(Qt::Edges edges) override;
    void toggleMaximized() override;
    void minimize() override;
    void close() override;
    [[nodiscard]] bool isMaximized() const override;

private:
    QPointer<QWidget> m_window;
};

} // namespace tavrolo::shell
