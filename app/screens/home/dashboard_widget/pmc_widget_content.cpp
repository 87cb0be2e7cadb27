/*
 * Loads training-load data once and shows it as tiles, a chart and text lines, or as a message
 * when there is an error or no data. The constructor puts up a loading view and starts a coroutine
 * that stores the loader's answer. Both that coroutine and later resizes end in the same display
 * step, which works out a layout for the present size and rebuilds the widgets when the layout
 * differs from the one on show. The free functions each build one row from the data, the layout
 * and the palette. Sizes, texts and categories come from the presentation functions, so this code
 * mostly arranges them.
 */
#include "screens/home/dashboard_widget/pmc_widget_content.h"

#include "data/samplestore/duckdb_service.h"
#include "l10n/l10n.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/home/dashboard_widget/performance_panels.h"
#include "screens/home/dashboard_widget/pmc_metric_tile.h"
#include "screens/training/charts/training_load_chart_card.h"
#include "ui_kit/kit/icon_glyph.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrolo::home {

namespace {

using l10n::L10n;

constexpr kit::Icon projectionIcon{0xE1BC};

// Secondary leaves the switch and shares the final return, since its colour comes from the shared
// panel text colour and not from the palette.
QColor toneColor(PmcTone tone, const PmcPalette &palette)
{
    switch (tone) {
    case PmcTone::Fitness:
        return palette.fitness;
    case PmcTone::Fatigue:
        return palette.fatigue;
    case PmcTone::Secondary:
        break;
    }
    return performanceSecondaryText();
}

QString coloured(const QString &text, const QColor &color)
{
    // The text is escaped because the result is shown as rich text. Passing both values in one
    // arg() call keeps a "%1" inside the text from being replaced. name() writes "#rrggbb", so any
    // alpha in the colour is dropped.
    return QStringLiteral("<span style=\"color:%1\">%2</span>")
        .arg(color.name(), text.toHtmlEscaped());
}

/// Small label text of at most two lines beside a 14-px icon.
QWidget *iconLine(kit::Icon icon, const QColor &iconColor, const QString &html, const char *name)
{
    auto *row = new QWidget;
    row->setObjectName(QString::fromLatin1(name));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(new kit::IconGlyph(icon, iconColor, 14), 0, Qt::AlignTop);
    auto *text = new QLabel(html);
    // The row carries the plain name and its label the name with "-text", so both can be found
    // separately.
    text->setObjectName(QString::fromLatin1(name) + QStringLiteral("-text"));
    text->setTextFormat(Qt::RichText);
    text->setWordWrap(true);
    text->setStyleSheet(
        QStringLiteral("font-size: 11px; font-weight: 500; background: transparent; "
                       "color: %1;")
            .arg(kit::ThemeService::current().app.scheme.onSurface.name()));
    // Wrapped text gets room for two lines plus 4 px: a line spacing of 14 gives a maximum of 32.
    text->setMaximumHeight(2 * text->fontMetrics().lineSpacing() + 4);
    layout->addWidget(text, 1);
    return row;
}

QWidget *statRow(const PmcData &data, const PmcLayout &layout, const PmcPalette &palette)
{
    const auto &scheme = kit::ThemeService::current().app.scheme;
    // The category comes from the exact TSB, while the tile shows it rounded to one decimal, so
    // two equal-looking values near a limit can carry different badges.
    const load::FormCategory form = load::formCategoryForTsb(data.tsb);
    auto *row = new QWidget;
    auto *tiles = new QHBoxLayout(row);
    tiles->setContentsMargins(0, 0, 0, 0);
    tiles->setSpacing(layout.gap);
    const PmcMetricTileData shown[] = {
        {.label = L10n::pick(u"Fitness (CTL)", u"Kunto (CTL)"),
         .value = QString::number(data.ctl, 'f', 0),
         .valueColor = palette.fitness,
         .compact = layout.compact},
        {.label = L10n::pick(u"Fatigue (ATL)", u"Väsymys (ATL)"),
         .value = QString::number(data.atl, 'f', 0),
         .valueColor = palette.fatigue,
         .compact = layout.compact},
        {.label = L10n::pick(u"Form (TSB)", u"Vire (TSB)"),
         .value = formatSignedForm(data.tsb, 1),
         .valueColor = scheme.onSurface,
         .badge = formLabel(form),
         .badgeColor = toneColor(formStatusTone(form), palette),
         .compact = layout.compact},
    };
    for (const PmcMetricTileData &tile : shown) {
        // Equal stretch factors share the row's width evenly between the tiles.
        tiles->addWidget(new PmcMetricTile(tile), 1);
    }
    return row;
}

// The 7-day trend takes the fatigue colour and the 28-day trend the fitness colour, which ties the
// chart's lines to the ATL and CTL tiles above it.
QWidget *loadChart(const PmcData &data, const PmcLayout &layout, const PmcPalette &palette)
{
    training_charts::TrainingLoadChartCardInputs inputs{
        .title = L10n::pick(u"Training load · 28d", u"Treenikuorma · 28 pv"),
        .loadLabel = L10n::pick(u"Load", u"Kuorma"),
        .shortTermLabel = L10n::pick(u"Trend (7d avg)", u"Trendi (7 pv ka)"),
        .longTermLabel = L10n::pick(u"Trend (28d avg)", u"Trendi (28 pv ka)"),
        .height = layout.chartHeight,
        .compact = layout.compact,
        .embedded = true,
        .loadColor = palette.load,
        .shortTermColor = palette.fatigue,
        .longTermColor = palette.fitness,
    };
    // The length of days drives the loop and the same index reads the other series, so dailyLoad,
    // trend7 and trend28 must each hold at least as many entries, in the same day order.
    for (std::size_t i = 0; i < data.days.size(); ++i) {
        inputs.points.push_back({data.days[i], data.dailyLoad[i], data.trend7[i], data.trend28[i]});
    }
    auto *chart = new training_charts::TrainingLoadChartCard(std::move(inputs));
    chart->setObjectName(QStringLiteral("pmc-load-chart"));
    return chart;
}

QWidget *projections(const PmcData &data, const PmcPalette &palette)
{
    QStringList parts;
    for (const auto &[days, value] :
         {std::pair{7, data.projectedTsb7}, {14, data.projectedTsb14}}) {
        const PmcProjectionPart part = projectionPart(days, value);
        // The prefix is escaped here and the value inside coloured(), because the joined parts
        // form one piece of HTML. The prefix keeps the label's own colour; the value takes its
        // category's tone.
        parts << part.prefix.toHtmlEscaped()
                     + coloured(part.value, toneColor(formStatusTone(part.category), palette));
    }
    return iconLine(projectionIcon,
                    performanceSecondaryText(),
                    parts.join(QStringLiteral("&nbsp;&nbsp;·&nbsp;&nbsp;")),
                    "pmc-projection");
}

QWidget *peakFitness(const PmcPeakLine &line, const PmcPalette &palette)
{
    const QColor colour = line.atPeak ? palette.fitness : performanceSecondaryText();
    return iconLine(kit::icons::sparkles, colour, coloured(line.text, colour), "pmc-peak");
}

// A widget with no height yet counts as unbounded, and pmcLayout() then works with its default
// height instead of squeezing the chart to its minimum.
std::optional<double> boundedHeight(const QWidget &widget)
{
    if (widget.height() <= 0) {
        return std::nullopt;
    }
    return widget.height();
}

} // namespace

// The store is looked up once, here, and captured by the loader; the current time is read when the
// loader runs. The registry itself is not kept.
PmcWidgetContent::PmcWidgetContent(runtime::ServiceRegistry &registry, QWidget *parent)
    : PmcWidgetContent(
        [store = registry.tryFind<samplestore::AbstractDuckDbService>()] {
            return loadPmcData(store, common::DateTime::now());
        },
        parent)
{}

PmcWidgetContent::PmcWidgetContent(Loader loader, QWidget *parent)
    : QWidget(parent)
    , m_loader(std::move(loader))
    , m_body(this)
{
    setObjectName(QStringLiteral("pmc-widget-content"));
    // The loading view has to go up before the load starts. A QCoro task runs at once until its
    // first suspension, so a loader that answers immediately reaches showResult() inside this
    // constructor, and a later show() would cover its result.
    m_body.show(performanceLoadingBike(), Qt::AlignCenter);
    runtime::fireAndForget(runLoad(), QStringLiteral("PmcWidgetContent"));
}

QCoro::Task<void> PmcWidgetContent::runLoad()
{
    // The view can be destroyed while the loader is awaited. After the co_await no member may be
    // touched until this pointer has been checked.
    QPointer<PmcWidgetContent> self(this);
    // A copy: the loader stays callable if this view goes while it runs.
    const Loader loader = m_loader;
    PmcLoadResult result;
    try {
        result = co_await loader();
    } catch (...) {
        // A thrown exception ends up in the same error field that a loader can fill itself, so
        // showResult() has one failure case to handle.
        result.error = runtime::errorMessage();
    }
    if (!self) {
        co_return;
    }
    m_result = std::move(result);
    showResult();
}

void PmcWidgetContent::showResult()
{
    // Resizes that arrive before the load has finished stop here and leave the loading view in
    // place.
    if (!m_result) {
        return;
    }
    // The error is tested first and so wins over data in the same result. Clearing m_shownLayout
    // keeps shownLayout() empty while a message is on show.
    if (m_result->error) {
        m_shownLayout.reset();
        m_body.show(performanceMessagePanel(
            L10n::pick(u"Couldn't load training load data", u"Harjoituskuormaa ei voitu ladata")));
        return;
    }
    if (!m_result->data) {
        m_shownLayout.reset();
        m_body.show(performanceMessagePanel(
            L10n::pick(u"No training load data yet", u"Ei vielä harjoituskuormadataa")));
        return;
    }
    const PmcData &data = *m_result->data;
    const PmcLayout layout = pmcLayout(boundedHeight(*this), width(), data.peakCtl > 0.0);
    // The data does not change after the load, so an equal layout means equal content. At height
    // 300, going from width 400 to 500 gives the same layout and the existing widgets just
    // stretch; a new height usually changes chartHeight and forces a rebuild. An empty
    // m_shownLayout never equals a layout, so the first data is always built.
    if (m_shownLayout == layout) {
        return;
    }
    m_shownLayout = layout;
    m_body.show(buildContent(data, layout));
}

QWidget *PmcWidgetContent::buildContent(const PmcData &data, const PmcLayout &layout) const
{
    // The brightness is read at each build, so the colours stay as they are until the content is
    // built again.
    const PmcPalette palette =
        PmcPalette::from(kit::ThemeService::current().brightness() == kit::Brightness::Dark);
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("pmc-content"));
    auto *rows = new QVBoxLayout(column);
    rows->setContentsMargins(layout.inset, layout.inset, layout.inset, layout.inset);
    rows->setSpacing(layout.gap);
    rows->addWidget(statRow(data, layout, palette));
    rows->addWidget(loadChart(data, layout, palette));
    rows->addWidget(projections(data, palette));
    // peakLine() gives a line exactly when peakCtl is above 0, the same test showResult() passes
    // to pmcLayout(). The two must stay in step, or the chart leaves room for a row that is absent
    // or lacks room for one that is there.
    if (const auto peak = peakLine(data, common::DateTime::now())) {
        rows->addWidget(peakFitness(*peak, palette));
    }
    // Takes up height left over, for instance once the chart has reached its upper limit, so the
    // rows stay at the top.
    rows->addStretch();

    // The chart has a minimum height, so the rows can need more than the widget offers; the
    // content then scrolls vertically.
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    column->setAutoFillBackground(false);
    scroll->setWidget(column);
    return scroll;
}

void PmcWidgetContent::resizeEvent(QResizeEvent *event)
{
    // By the time of this event width() and height() already report the new size, which
    // showResult() reads.
    QWidget::resizeEvent(event);
    showResult();
}

} // namespace tavrolo::home
