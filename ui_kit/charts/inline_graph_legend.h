#pragma once

#include "ui_kit/chart_core/tavrolo_variable_with_data.h"

#include <QWidget>

#include <vector>

namespace tavrolo::charts {

/// The one-line legend of a compact chart (named "graph-inline-legend"). One series shows its
/// glyph, name and average ("avg 1,235", the figures in equal cells), or only the average when
/// the chart's title names it; several show glyph and name each while they fit, then "+k" for
/// those left out.
class InlineGraphLegend final : public QWidget
{
    Q_OBJECT

public:
    explicit InlineGraphLegend(QWidget *parent = nullptr);

    void setSeries(const std::vector<chart_core::TavroloVariableWithData> &series, bool valueOnly);

    [[nodiscard]] const std::vector<chart_core::TavroloVariableWithData> &entries() const
    {
        return m_entries;
    }

    /// With several entries, how many fit the current width.
    [[nodiscard]] int shownItems() const;
    /// The single entry's value text ("avg 1,235").
    [[nodiscard]] QString valueText() const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] int fittingItems(std::optional<double> width) const;
    void paintSingle(QPainter &painter) const;
    void paintSeveral(QPainter &painter) const;

    std::vector<chart_core::TavroloVariableWithData> m_entries{};
    bool m_valueOnly = false;
};

} // namespace tavrolo::charts
