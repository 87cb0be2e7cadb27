#pragma once

#include "shell/app_restart_coordinator.h"

#include <QWidget>

#include <functional>

namespace tavrolo::shell {

/// Holds the application's root widget and can build it anew (the soft restart).
class RestartWidget final : public QWidget
{
    Q_OBJECT

public:
    using Builder = std::function<QWidget *(QWidget *parent)>;

    explicit RestartWidget(Builder builder, QWidget *parent = nullptr);

    /// Replaces the root widget with a freshly built one.
    void rebuild();

    [[nodiscard]] QWidget *root() const { return m_root; }

    /// Where the rebuilt tree takes the user; set by the soft restart.
    static void setPendingReturn(AppRestartReturnTo returnTo);
    /// The pending return, which goes back to none.
    [[nodiscard]] static AppRestartReturnTo consumePendingReturn();

private:
    Builder m_builder;
    QWidget *m_root = nullptr;
};

} // namespace tavrolo::shell
