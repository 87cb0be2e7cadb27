/*
 * Builds the optimal zone card as one widget tree from figures that are already read, so it does
 * no loading and keeps no state. The head row sets the zone against the session count and
 * confidence, the chart follows, and a line about a recent shift closes the card when there is
 * one. Labels and chart are created with the card as parent, so deleting the card removes them
 * too.
 */
#include "screens/training/details_view/optimal_zone_card.h"

#include "screens/training/charts/zone_distribution_chart.h"
#include "screens/training/details_view/optimal_zone_figures.h"
#include "screens/training/details_view/section_blocks.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tavrolo::training_details_view {

namespace {

constexpr int distributionHeight = 120;
constexpr int distributionMaxWidth = 360;

} // namespace

QWidget *optimalZoneCard(const OptimalZoneCardData &data, const QString &sportType, QWidget *parent)
{
    // The fill opacity of 0.0 leaves the page showing through; only the border, at 0.3, is drawn.
    QFrame *card = tintedPanel(QColor(0x80, 0x80, 0x80), 0.0, 0.3, 8, parent);
    card->setObjectName(QStringLiteral("optimal_zone_card"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);

    auto *head = new QHBoxLayout;
    auto *zone = new QVBoxLayout;
    zone->setSpacing(2);
    // An invalid QColor() makes tintedLabel leave the text in its inherited colour.
    zone->addWidget(tintedLabel(QStringLiteral("OPTIMAL ZONE"), QColor(), 0.7, 11, true, card));
    zone->addWidget(
        tintedLabel(data.zone.zoneLabel(), QColor::fromRgb(optimalZoneGreen), 1.0, 18, true, card));
    // The stretch of 1 gives the spare width to the zone, which pushes the session count and
    // confidence to the right edge.
    head->addLayout(zone, 1);
    auto *basis = new QVBoxLayout;
    basis->setSpacing(2);
    const ConfidenceLevel level = confidenceLevel(data.zone.confidence);
    QLabel *sessions =
        tintedLabel(QStringLiteral("Based on %1 sessions").arg(data.zone.dataPointCount),
                    QColor(),
                    0.7,
                    11,
                    false,
                    card);
    sessions->setAlignment(Qt::AlignRight);
    basis->addWidget(sessions);
    QLabel *confidence = tintedLabel(level.text + QStringLiteral(" confidence"),
                                     QColor::fromRgb(level.color),
                                     1.0,
                                     12,
                                     true,
                                     card);
    confidence->setAlignment(Qt::AlignRight);
    confidence->setObjectName(QStringLiteral("optimal_zone_confidence"));
    basis->addWidget(confidence);
    head->addLayout(basis);
    column->addLayout(head);

    column->addWidget(new training_charts::ZoneDistributionChart(data.distribution,
                                                                 zoneValueLabel(sportType),
                                                                 distributionHeight,
                                                                 distributionMaxWidth,
                                                                 card));
    // An empty string means there is no move to tell of, and the card then ends at the chart,
    // without a blank line.
    const QString shift = recentShiftText(data.comparison);
    if (!shift.isEmpty()) {
        QLabel *line = tintedLabel(shift, QColor(), 0.75, 12, false, card);
        line->setObjectName(QStringLiteral("optimal_zone_shift"));
        column->addWidget(line);
    }
    return card;
}

} // namespace tavrolo::training_details_view
