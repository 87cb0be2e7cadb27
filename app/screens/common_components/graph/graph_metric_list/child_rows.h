#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QVBoxLayout;

namespace tavrolo::kit {
class TavroloIconButton;
}

namespace tavrolo::graph {

/// The header above a composite series' children: a short rule, "Child metrics (n)" and the
/// add button.
class ChildRowsHeader final : public QWidget
{
    Q_OBJECT

public:
    explicit ChildRowsHeader(std::function<void()> onAdd, QWidget *parent = nullptr);

    [[nodiscard]] QString text() const;
    [[nodiscard]] bool showsAddButton() const;

    void sync(const QString &text, const QString &addTooltip, bool canAdd);

private:
    QLabel *m_label;
    kit::TavroloIconButton *m_addChild = nullptr;
    kit::TavroloIconButton *m_addRange = nullptr;
};

/// The children indented under a vertical guide line, each after a short tick.
class ChildRowsColumn final : public QWidget
{
    Q_OBJECT

public:
    explicit ChildRowsColumn(QWidget *parent = nullptr);

    /// The rows in this order; rows not given are left to their owner.
    void setRows(const std::vector<QWidget *> &rows);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVBoxLayout *m_layout;
    std::vector<QWidget *> m_rows;
};

} // namespace tavrolo::graph
