#pragma once

#include <QWidget>

class QGraphicsOpacityEffect;
class QVariantAnimation;

namespace tavrolo::agent_chat {

/// The narrow composer's toolbar, folding away while the composer is idle: in 220 ms it fades,
/// slides up from 12 % of its height below its place and grows from the top, and back.
class MobileComposerToolbarReveal final : public QWidget
{
    Q_OBJECT

public:
    /// Created collapsed it starts hidden, created expanded fully shown.
    MobileComposerToolbarReveal(bool collapsed, QWidget *child, QWidget *parent = nullptr);

    void setCollapsed(bool collapsed);

    [[nodiscard]] bool isCollapsed() const { return m_collapsed; }

    /// 0 folded away, 1 fully shown.
    [[nodiscard]] double value() const { return m_value; }

    [[nodiscard]] bool isAnimating() const;

    [[nodiscard]] QWidget *child() const { return m_child; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

    static constexpr int durationMs = 220;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void apply();
    [[nodiscard]] int childHeight() const;

    QWidget *m_child;
    QGraphicsOpacityEffect *m_opacity;
    QVariantAnimation *m_animation;
    double m_value;
    bool m_collapsed;
};

} // namespace tavrolo::agent_chat
