#pragma once

#include <QWidget>

#include <functional>

namespace tavrolo::kit {

/// A widget that runs its tap action when the left button is released inside it. Widgets that
/// paint or lay out more derive from it; a plain tappable row is one with its layout.
class TapArea : public QWidget
{
    Q_OBJECT

public:
    explicit TapArea(QWidget *parent = nullptr);
    explicit TapArea(std::function<void()> onTap, QWidget *parent = nullptr);

    /// The action a tap runs; the area shows the pointing hand while it has one.
    void setTapAction(std::function<void()> onTap);

    [[nodiscard]] bool hasTapAction() const { return static_cast<bool>(m_onTap); }

    /// Runs the tap action, as a tap does (for keyboard paths and tests).
    void tap();

protected:
    /// Whether the release taps: the left button, released inside, with an action set.
    [[nodiscard]] bool isTapRelease(const QMouseEvent &event) const;

    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<void()> m_onTap;
};

} // namespace tavrolo::kit
