/*
 * Builds a fixed table of metric statistics once, in the constructor. metricStatisticRows()
 * supplies the rows as ready texts, and cell() makes a label for the title, each header and each
 * value. Nothing here refreshes the figures later; only the text colours follow the theme.
 */
#include "screens/training/details_view/session_statistics_view.h"

#include "screens/training/details_view/metric_statistics.h"
#include "ui_kit/kit/theme_tokens.h"
#include "ui_kit/kit/themed_text.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tavrolo::training_details_view {

namespace {

// The opacity fades the theme's text colour instead of using a second colour: 0.7 for title and
// headers, 0.6 for units, 1.0 for the figures. The parent owns the label.
QLabel *
cell(const QString &text, Qt::Alignment alignment, qreal opacity, bool strong, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(alignment | Qt::AlignVCenter);
    // The page may be open while the theme changes: the faded text follows it.
    kit::followThemeTextColor(label, [opacity](const kit::ThemeTokens &tokens) {
        QColor color = tokens.app.scheme.onSurface;
        color.setAlphaF(static_cast<float>(opacity));
        return color;
    });
    QFont font = label->font();
    font.setWeight(strong ? QFont::DemiBold : QFont::Normal);
    label->setFont(font);
    return label;
}

} // namespace

SessionStatisticsView::SessionStatisticsView(const training::TrainingSession &session,
                                             bool miles,
                                             QWidget *parent)
    : QWidget(parent)
{
    const std::vector<StatisticRow> rows = metricStatisticRows(session, miles);
    if (rows.empty()) {
        // An explicit hide keeps the widget hidden when its parent is shown; no layout or labels
        // are built.
        hide();
        return;
    }
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(cell(QStringLiteral("STATISTICS"), Qt::AlignLeft, 0.7, true, this));
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    column->addLayout(grid);
    // Column shares 2.5 : 1.5 : 1.5 : 1.5 : 1.2.
    const int stretches[] = {25, 15, 15, 15, 12};
    for (int c = 0; c < 5; ++c) {
        grid->setColumnStretch(c, stretches[c]);
    }
    // The label and unit columns have no heading, but their empty cells keep the five columns
    // aligned.
    const QString headers[] = {
        QString(), QStringLiteral("Min"), QStringLiteral("Max"), QStringLiteral("Avg"), QString()};
    for (int c = 0; c < 5; ++c) {
        grid->addWidget(cell(headers[c], Qt::AlignRight, 0.7, true, this), 0, c);
    }
    // Row 0 holds the headers, so the metrics start at 1.
    int r = 1;
    for (const StatisticRow &row : rows) {
        grid->addWidget(cell(row.label, Qt::AlignLeft, 1.0, true, this), r, 0);
        grid->addWidget(cell(row.min, Qt::AlignRight, 1.0, false, this), r, 1);
        grid->addWidget(cell(row.max, Qt::AlignRight, 1.0, false, this), r, 2);
        grid->addWidget(cell(row.average, Qt::AlignRight, 1.0, false, this), r, 3);
        grid->addWidget(cell(row.unit, Qt::AlignRight, 0.6, false, this), r, 4);
        ++r;
    }
}

} // namespace tavrolo::training_details_view
