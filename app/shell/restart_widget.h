#pragma once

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

private:
    Builder m_builder;
    QWidget *m_root = nullptr;
};

} // namespace tavrolo::shell
