#pragma once

#include <QMainWindow>

namespace tavrolo::shell {

/// The top-level window. On its first frame it applies the fixed geometry: minimum
/// 1000 x 800, size 1280 x 1000, top centre of the screen, title "Tavrolo", then maximised.
class MainWindow final : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr QSize minimumWindowSize{1000, 800};
    static constexpr QSize initialWindowSize{1280, 1000};

    explicit MainWindow(QWidget *content, QWidget *parent = nullptr);

    [[nodiscard]] bool isWindowSetUp() const { return m_setUp; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setUpWindow();

    bool m_setUp = false;
};

} // namespace tavrolo::shell
