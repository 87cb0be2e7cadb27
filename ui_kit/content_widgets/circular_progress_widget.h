#pragma once

#include "core/widget_spec/graph_enums.h"
#include "ui_kit/content_widgets/progress_layout.h"
#include "ui_kit/content_widgets/recent_cards_data.h"

#include <QWidget>

class QVariantAnimation;

namespace tavrolo::content_widgets {

struct CircularProgressInputs
{
    double currentValue = 0.0;
    double targetValue = 0.0;
    widget_spec::LimitType limitType = widget_spec::LimitType::MoreThan;
    bool showPercentage = true;
    bool showValuePair = false;
    GaugeInputs gauge{};
    /// The metric the values are of: the pair is shown in its unit. Empty: plain numbers.
    QString metric{};
    bool useImperialUnits = false;
};

/// A half-circle gauge of a value against its target with the percentage in its centre, in a
/// compact or an expanded layout with an optional footer title. The arc fills from empty on
/// its first showing and on every change of the value; after the gauge has once been resized
/// a new size draws the arc at once.
class CircularProgressWidget final : public QWidget
{
    Q_OBJECT

public:
    explicit CircularProgressWidget(CircularProgressInputs inputs, QWidget *parent = nullptr);

    void setInputs(CircularProgressInputs inputs);

    [[nodiscard]] GaugeLayout gaugeLayout() const;

    /// The part of the arc drawn now, 0 to 1.
    [[nodiscard]] double shownFill() const;

    [[nodiscard]] bool isAnimating() const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    /// A gauge is built for each new radius.
    void buildGaugeAt(double radius);
    void animateArc();
    void paintCentre(QPainter &painter, const GaugeLayout &layout) const;

    CircularProgressInputs m_inputs;
    ResizableIndicatorRule m_indicator;
    std::optional<double> m_gaugeRadius;
    QVariantAnimation *m_arc;
    double m_arcT = 1.0;
};

} // namespace tavrolo::content_widgets
