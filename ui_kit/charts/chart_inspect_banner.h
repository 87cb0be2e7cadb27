#pragma once

#include <QString>
#include <QWidget>

namespace tavrolo::chart_core {
class ChartHoverController;
class ChartInspectController;
} // namespace tavrolo::chart_core

namespace tavrolo::charts {

/// The banner over a chart while its inspect mode is on; a click on it leaves the mode and
/// hides the hover. It places itself 6 pixels from its parent's top right corner (plus the
/// right inset) and hides while the mode is idle. Both controllers must outlive it.
class ChartInspectBanner final : public QWidget
{
    Q_OBJECT

public:
    ChartInspectBanner(chart_core::ChartInspectController &inspect,
                       chart_core::ChartHoverController &hover,
                       QString label,
                       QWidget *parent);

    void setRightInset(double inset);
    /// Shows or hides the banner by the mode and moves it to its corner.
    void follow();

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    chart_core::ChartInspectController &m_inspect;
    chart_core::ChartHoverController &m_hover;
    QString m_label;
    double m_rightInset = 0.0;
};

} // namespace tavrolo::charts
