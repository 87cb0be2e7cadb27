#pragma once

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

class QGraphicsOpacityEffect;

namespace tavrolo::chart_core {
class ChartHoverController;
}

namespace tavrolo::charts {

/// The chart's title over the top of its plot, between the y axes, with an optional widget at
/// its end. It lets every pointer event through, and fades (over 150 ms) while a value is
/// hovered so that the card stays readable; at rest it is half-faint in light themes, nearly
/// solid in dark ones and solid while its card is hovered.
class GraphFloatingTitle final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int fadeMs = 150;

    /// The hover controller must outlive the title.
    GraphFloatingTitle(chart_core::ChartHoverController &hover, QWidget *parent = nullptr);

    void setTitle(const QString &title);

    [[nodiscard]] const QString &title() const { return m_title; }

    /// Shown after the text, taking 2 parts of the row to the text's 3; the title owns it.
    void setTrailing(QWidget *trailing);

    [[nodiscard]] QWidget *trailing() const { return m_trailing; }

    /// Whether the dashboard card that holds the chart is hovered.
    void setCardHovered(bool hovered);

    /// The opacity the title is moving to.
    [[nodiscard]] double targetOpacity() const;
    /// The opacity drawn now.
    [[nodiscard]] double opacity() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fadeToTarget();
    void placeTrailing();
    [[nodiscard]] QRectF textBox() const;

    chart_core::ChartHoverController &m_hover;
    QString m_title{};
    QPointer<QWidget> m_trailing{};
    bool m_cardHovered = false;
    QGraphicsOpacityEffect *m_effect;
    QVariantAnimation m_fade;
};

} // namespace tavrolo::charts
