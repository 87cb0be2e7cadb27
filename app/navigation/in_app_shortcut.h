#pragma once

#include <QKeySequence>
#include <QObject>

#include <functional>

namespace tavrolo::navigation {

/// A keyboard shortcut of the whole application, active while one of its windows has the
/// focus: the key press runs the action and goes no further. Removed with the object.
class InAppShortcut final : public QObject
{
    Q_OBJECT

public:
    InAppShortcut(QKeyCombination keys, std::function<void()> action, QObject *parent = nullptr);
    ~InAppShortcut() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QKeyCombination m_keys;
    std::function<void()> m_action;
};

} // namespace tavrolo::navigation
