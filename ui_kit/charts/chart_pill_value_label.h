#pragma once

#include <QString>
#include <QWidget>

namespace tavrolo::charts {

/// A value in a small rounded pill that charts place over their plot: white text on black in
/// a light theme, black on white in a dark one, both at 70 % opacity.
class ChartPillValueLabel final : public QWidget
{
public:
    explicit ChartPillValueLabel(QString text, QWidget *parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};

} // namespace tavrolo::charts
