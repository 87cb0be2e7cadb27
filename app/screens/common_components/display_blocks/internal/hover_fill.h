#pragma once

#include <QColor>
#include <QEasingCurve>
#include <QObject>

#include <chrono>
#include <functional>

class QVariantAnimation;
class QWidget;

namespace tavrolo::display_blocks {

/// The fill of a widget that follows the pointer: on entering and leaving it moves to the
/// colour `targetFor(hovered)` over a fixed time, repainting the widget on every step.
class HoverFill final : public QObject
{
public:
    struct Options
    {
        std::function<QColor(bool hovered)> targetFor;
        std::chrono::milliseconds duration;
        QEasingCurve easing{QEasingCurve::Linear};
        std::function<void(bool hovered)> onHover{};
    };

    HoverFill(QWidget *widget, Options options);

    [[nodiscard]] bool isHovered() const { return m_hovered; }

    [[nodiscard]] QColor current() const { return m_current; }

    [[nodiscard]] QColor target() const { return m_target; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fadeTo(const QColor &target);

    QWidget *m_widget;
    Options m_options;
    bool m_hovered = false;
    QVariantAnimation *m_animation;
    QColor m_current;
    QColor m_target;
};

} // namespace tavrolo::display_blocks
