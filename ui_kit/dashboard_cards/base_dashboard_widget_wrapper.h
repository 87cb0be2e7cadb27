#pragma once

#include <QElapsedTimer>
#include <QPointF>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace tavrolo::dashboard_cards {

class CardHoverScope;

/// Builds the layer above a card's content from the card's hovered and revealed flags.
using CardOverlayBuilder = std::function<QWidget *(QWidget *context, bool hovered, bool revealed)>;

/// The focusable area of a dashboard card: holds the content, tracks whether the pointer is over
/// the card (`hovered`, published through a CardHoverScope) and whether it was long-pressed
/// (`revealed`, cleared by the next tap). A long press is left to a chart inside the card while
/// that chart inspects. Haptics are no-ops on the desktop.
class BaseDashboardWidgetWrapper : public QWidget
{
    Q_OBJECT

public:
    explicit BaseDashboardWidgetWrapper(QWidget *parent = nullptr);

    /// Takes ownership of the content and fills the card with it.
    void setContent(QWidget *content);

    [[nodiscard]] QWidget *content() const { return m_content; }

    [[nodiscard]] bool hovered() const;

    [[nodiscard]] bool revealed() const { return m_revealed; }

    void setHovered(bool hovered);
    void setRevealed(bool revealed);

    /// What a press-and-hold on `target` (the card or a widget inside it) does.
    void longPress(const QWidget *target);
    /// What a tap that reaches the frame does.
    void tap();

signals:
    void stateChanged();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    /// Places the layers above the content; the content fills the card.
    virtual void placeLayers();

private:
    void watchSubtree(QObject *object);
    void onPress(const QWidget *target, QPointF globalPosition);

    QWidget *m_content = nullptr;
    CardHoverScope *m_hoverScope;
    bool m_revealed = false;
    QTimer m_holdTimer;
    QPointer<const QWidget> m_pressTarget;
    QPointF m_pressGlobal;
    bool m_held = false;
    bool m_pressed = false;
};

} // namespace tavrolo::dashboard_cards
