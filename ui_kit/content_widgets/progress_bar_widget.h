#pragma once

#include "core/widget_spec/graph_enums.h"
#include "ui_kit/content_widgets/progress_layout.h"

#include <QWidget>

namespace tavrolo::content_widgets {

struct ProgressBarInputs
{
    double currentValue = 0.0;
    double targetValue = 0.0;
    /// moreThan: the target is a minimum to reach; lessThan: a maximum.
    widget_spec::LimitType limitType = widget_spec::LimitType::MoreThan;
    /// The metric the values are of: they are shown in its unit. Empty: plain numbers.
    QString metric{};
    bool useImperialUnits = false;
};

/// A value against its target: the value, the target and the percentage over a bar filled in
/// the progress colour, with a marker where the target lies once the value overshoots it.
class ProgressBarWidget final : public QWidget
{
    Q_OBJECT

public:
    explicit ProgressBarWidget(ProgressBarInputs inputs, QWidget *parent = nullptr);

    void setInputs(ProgressBarInputs inputs);

    [[nodiscard]] ProgressBarLayout barLayout() const;

    /// The fill colour at the current fraction and theme.
    [[nodiscard]] QColor progressColor() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintTexts(QPainter &painter, const ProgressBarLayout &layout) const;

    ProgressBarInputs m_inputs;
};

} // namespace tavrolo::content_widgets
