/*
 * Draws heart-rate buckets as a bar list, taking the finished rows from zoneDistributionRows and
 * adding only the theme colour and the sizing. The colour is resolved once, during construction.
 */
#include "screens/training/charts/zone_distribution_chart.h"

#include "screens/common_components/query_widgets/bar_list/tavrolo_bar_row_list.h"
#include "screens/training/charts/zone_distribution_rows.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>

#include <cmath>

namespace tavrolo::training_charts {

ZoneDistributionChart::ZoneDistributionChart(std::vector<optimal_zone::ZoneDataPoint> points,
                                             QString metricLabel,
                                             double height,
                                             double maxWidth,
                                             QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("zoneDistributionChart"));
    const auto &theme = kit::ThemeService::current();
    auto rows =
        zoneDistributionRows(points,
                             metricLabel,
                             zoneDistributionBarColor(theme.app.scheme.primary,
                                                      theme.brightness() == kit::Brightness::Dark));
    // Leaving here keeps m_list null, so barList returns null for a chart without bars. The fixed
    // zero size is what makes the widget vanish from its surrounding layout.
    if (rows.empty()) {
        setFixedSize(0, 0);
        return;
    }
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_list = new query_widgets::TavroloBarRowList(std::move(rows), height, false, this);
    // Rounding down keeps the bars within the given width: 300.8 becomes 300.
    m_list->setMaximumWidth(static_cast<int>(std::floor(maxWidth)));
    row->addWidget(m_list);
    // The trailing stretch takes up the width left over once the list has reached its maximum, so
    // the bars stay at the leading edge.
    row->addStretch(0);
}

} // namespace tavrolo::training_charts
