#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace tavrolo::settings_ui::internal {

/// Calls back each time the owner is shown and each time the window it is shown in changes
/// its size: the settings pages choose their layout by the window's width.
class WindowFollower final : public QObject
{
public:
    WindowFollower(QWidget *owner, std::function<void()> onChange);
    ~WindowFollower() override;

    /// The window the owner is shown in; null while it is in none but itself.
    [[nodiscard]] QWidget *followedWindow() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_owner;
    std::function<void()> m_onChange;
    QPointer<QWidget> m_window;
};

} // namespace tavrolo::settings_ui::internal
