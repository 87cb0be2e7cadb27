#pragma once

#include <QFont>
#include <QRectF>
#include <QWidget>

#include <optional>

class QVariantAnimation;

namespace tavrolo::content_widgets {

struct QueryValueInputs
{
    std::optional<double> value{};
    QString metric{}; ///< empty when there is none
    QString title{};  ///< not shown
    std::optional<int> count{};
    bool useImperialUnits = false;
};

/// One large formatted value with a line on how many values are behind it; changed digits
/// roll to their new figures.
class QueryValueWidget final : public QWidget
{
    Q_OBJECT

public:
    explicit QueryValueWidget(QueryValueInputs inputs, QWidget *parent = nullptr);

    void setInputs(QueryValueInputs inputs);

    [[nodiscard]] QString valueText() const;
    /// None without a count.
    [[nodiscard]] std::optional<QString> countText() const;

    /// Where the value is drawn and its font: the value's line lies inside the part the widget
    /// draws in (inside its margin), its text no wider than the line, in any size it is given.
    [[nodiscard]] QRectF contentRect() const;
    [[nodiscard]] QRectF valueRect() const;
    [[nodiscard]] QFont valueFont() const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Placement
    {
        QRectF inner; ///< inside the margin; nothing is drawn beyond it
        QFont valueFont;
        QRectF value;
        QRectF count; ///< empty when the count line is not shown
        QFont countFont;
    };

    [[nodiscard]] Placement placement() const;
    void paintValue(QPainter &painter, const QRectF &box, const QFont &font) const;

    QueryValueInputs m_inputs;
    QString m_previousText;
    QVariantAnimation *m_roll;
    double m_rollT = 1.0;
};

} // namespace tavrolo::content_widgets
