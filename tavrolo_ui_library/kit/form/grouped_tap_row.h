#pragma once

#include <QWidget>

#include <functional>

namespace tavrolo::kit {

/// A row on the grouped-row fill that runs its tap action when a press is released over it.
class GroupedTapRow : public QWidget
{
    Q_OBJECT

public:
    /// Runs the tap action, as a tap on the row does.
    void tap();

protected:
    explicit GroupedTapRow(QWidget *parent);

    /// The action a tap runs; a row with one shows the pointing hand.
    void setTapAction(std::function<void()> onTap);

    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    std::function<void()> m_onTap;
};

} // namespace tavrolo::kit
