#pragma once

#include "ui_kit/chart_core/correlation_display.h"

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

namespace tavrolo::charts {

/// The correlation card: the focus metric and, per other metric, a swatch of r and its value.
/// Faint at rest; over 150 ms it turns opaque and shows its texts while the pointer is on it.
/// A click on a row asks for that metric as the focus.
class CorrelationOverlayStrip final : public QWidget
{
    Q_OBJECT

public:
    explicit CorrelationOverlayStrip(QWidget *parent = nullptr);

    void setContent(QString focus,
                    std::vector<std::pair<QString, double>> correlations,
                    std::map<QString, chart_core::ArgbColor> colors,
                    chart_core::CorrelationCardSize size);

    /// 0 at rest, 1 while hovered.
    [[nodiscard]] double hoverProgress() const { return m_progress; }

    [[nodiscard]] chart_core::CorrelationStripLayout layout() const;

signals:
    void selected(const QString &name);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void animateTo(double end);

    QString m_focus;
    std::vector<std::pair<QString, double>> m_correlations;
    std::map<QString, chart_core::ArgbColor> m_colors;
    chart_core::CorrelationCardSize m_size{};
    QVariantAnimation m_hover;
    double m_progress = 0.0;
};

/// Keeps the focus metric of the correlation card and lays the card 8 pixels from the top right
/// corner of its chart, 48 from the right while the dashboard card around is hovered (moving
/// over 180 ms). Hidden without data for the focus.
class CorrelationOverlay final : public QWidget
{
    Q_OBJECT

public:
    explicit CorrelationOverlay(QWidget *chart);

    void setData(chart_core::CorrelationDisplayData data);
    void setFocusMetric(const QString &name);
    void setCardHovered(bool hovered);

    [[nodiscard]] const QString &focusMetric() const { return m_focus; }

    [[nodiscard]] double rightOffset() const { return m_rightOffset; }

    [[nodiscard]] CorrelationOverlayStrip &strip() const { return *m_strip; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();
    void place();

    chart_core::CorrelationDisplayData m_data{};
    QString m_focus;
    CorrelationOverlayStrip *m_strip;
    QVariantAnimation m_offset;
    double m_rightOffset = chart_core::correlationOverlayRightOffset(false);
};

} // namespace tavrolo::charts
