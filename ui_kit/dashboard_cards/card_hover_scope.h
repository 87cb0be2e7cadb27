#pragma once

#include <QObject>

class QWidget;

namespace tavrolo::dashboard_cards {

/// Publishes whether the pointer is over a dashboard card to every widget inside it: charts show
/// their hover-only decorations while it is set. The scope is a child of its card.
class CardHoverScope final : public QObject
{
    Q_OBJECT

public:
    explicit CardHoverScope(QWidget *card);

    [[nodiscard]] bool hovered() const { return m_hovered; }

    void setHovered(bool hovered);

    /// The scope of the nearest card around the widget (or the widget itself); none outside.
    [[nodiscard]] static CardHoverScope *nearest(const QWidget *widget);
    /// The nearest card's hovered value; false outside any card.
    [[nodiscard]] static bool of(const QWidget *widget);

signals:
    void changed(bool hovered);

private:
    bool m_hovered = false;
};

} // namespace tavrolo::dashboard_cards
