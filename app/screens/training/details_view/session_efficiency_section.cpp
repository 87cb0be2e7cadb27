/*
 * Builds the efficiency part of the details page from one set of figures: a placeholder while
 * there are none, nothing visible when they hold no efficiency content, otherwise a header, metric
 * tiles and a centred analysis block. The constructor decides which parts appear and in what
 * order, and the free functions above it each build one part. After construction the zone card
 * alone is moved: placeZoneCard() shifts it between two layouts as the width changes, so both must
 * exist before the card is placed.
 */
#include "screens/training/details_view/session_efficiency_section.h"

#include "l10n/l10n.h"
#include "runtime/tasks.h"
#include "screens/common_components/display_blocks/labeled_data.h"
#include "screens/common_components/graph/simple_graph/simple_graph_fl.h"
#include "screens/training/charts/efficiency_trend_chart.h"
#include "screens/training/details_view/decoupling_texts.h"
#include "screens/training/details_view/efficiency_texts.h"
#include "screens/training/details_view/optimal_zone_card.h"
#include "screens/training/details_view/section_blocks.h"
#include "screens/training/details_view/session_figures.h"
#include "screens/training/details_view/session_view_parts.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/wrap_row.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <cmath>

namespace tavrolo::training_details_view {

namespace {

using efficiency_trend::EfficiencyRecommendation;
using efficiency_trend::EfficiencyRecommendationType;

constexpr int analysisBlockWidth = 720;
// The two Dr Seiler charts each take 0.7 of this height, 140 px.
constexpr int drSeilerChartHeight = 200;
const QColor primary{0x21, 0x96, 0xF3};

// The value is already a percentage and is not scaled: 85.04 with one decimal gives "85.0%".
QString percent(double value, int decimals)
{
    return QString::number(value, 'f', decimals) + QLatin1Char('%');
}

// The framed card of the analysis block: surface tint at 30 %, radius 8, 12 px inside.
QFrame *analysisCard(QVBoxLayout *&inside, QWidget *parent)
{
    QFrame *card = tintedPanel(QColor(0x80, 0x80, 0x80), 0.12, 0.3, 8, parent);
    inside = new QVBoxLayout(card);
    inside->setContentsMargins(12, 12, 12, 12);
    inside->setSpacing(6);
    return card;
}

/// The early and late ratios as two bars with their values.
class RatioBars final : public QWidget
{
public:
    // The result is copied into the widget because painting happens long after the constructor
    // returns.
    RatioBars(const training::EfficiencyDecouplingResult &result,
              QString ratioLabel,
              QWidget *parent)
        : QWidget(parent)
        , m_result(result)
    {
        // Painting divides the height by two, so each bar gets a row of 60 px.
        setFixedHeight(120);
        setMaximumWidth(360);
        // Each arg() call fills the places with the lowest number left, so the last call puts the
        // ratio label into both lines.
        setToolTip(QStringLiteral("Early · %1 %3\nLate · %2 %3")
                       .arg(result.firstHalfRatio, 0, 'f', 2)
                       .arg(result.secondHalfRatio, 0, 'f', 2)
                       .arg(ratioLabel));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double early = m_result.firstHalfRatio;
        const double late = m_result.secondHalfRatio;

        // Each row also carries the other ratio, because a bar's fill is worked out from the pair
        // and not from its own value alone.
        const struct
        {
            const char *label;
            double value;
            double other;
            double opacity;
        } rows[] = {{"Early", early, late, 0.8}, {"Late", late, early, 1.0}};

        const double labelWidth = 44;
        const double valueWidth = 48;
        // The label, the value and an 8 px gap take 100 px, so a widget 360 px wide has a bar of
        // 260 px. Below 100 px the bar is empty and not negative.
        const double barWidth = std::max(0.0, width() - labelWidth - valueWidth - 8);
        const double rowHeight = height() / 2.0;
        const QColor text = palette().color(QPalette::WindowText);
        for (int i = 0; i < 2; ++i) {
            const double top = i * rowHeight;
            // The bar takes the middle 40 % of the row: with 60 px it starts 18 px down and is 24
            // px high.
            const QRectF bar(labelWidth, top + rowHeight * 0.3, barWidth, rowHeight * 0.4);
            painter.setPen(text);
            painter.drawText(QRectF(0, top, labelWidth, rowHeight),
                             Qt::AlignVCenter | Qt::AlignLeft,
                             QString::fromLatin1(rows[i].label));
            painter.setPen(Qt::NoPen);
            // The faint track is painted first over the full width, and the fill is then drawn on
            // top of it.
            painter.setBrush(kit::withOpacityScaled(text, 0.08));
            painter.drawRoundedRect(bar, 4, 4);
            // The clamp keeps the fill inside the track whatever ratios come in.
            const double fill = std::clamp(ratioBarFill(rows[i].value, rows[i].other), 0.0, 1.0);
            painter.setBrush(kit::withOpacityScaled(primary, rows[i].opacity));
            painter.drawRoundedRect(
                QRectF(bar.topLeft(), QSizeF(bar.width() * fill, bar.height())), 4, 4);
            painter.setPen(text);
            painter.drawText(QRectF(width() - valueWidth, top, valueWidth, rowHeight),
                             Qt::AlignVCenter | Qt::AlignRight,
                             QString::number(rows[i].value, 'f', 2));
        }
    }

private:
    training::EfficiencyDecouplingResult m_result;
};

// The sport changes just the ratio name in the bars' tooltip; the drift figure has the same form
// for both, so 4.26 reads "4.3% drift".
QWidget *
decouplingCard(const training::EfficiencyDecouplingResult &result, bool running, QWidget *parent)
{
    // analysisCard() sets this pointer through its reference parameter, so it must be called
    // before anything is added.
    QVBoxLayout *inside = nullptr;
    QFrame *card = analysisCard(inside, parent);
    card->setObjectName(QStringLiteral("decoupling_card"));
    const QColor none;
    inside->addWidget(tintedLabel(QStringLiteral("DECOUPLING"), none, 0.7, 11, true, card));
    inside->addWidget(
        tintedLabel(QString::number(result.decouplingPercent, 'f', 1) + QStringLiteral("% drift"),
                    none,
                    1.0,
                    18,
                    true,
                    card));
    inside->addWidget(tintedLabel(QStringLiteral("Decoupling"), none, 0.7, 12, false, card));
    inside->addWidget(new RatioBars(
        result, running ? QStringLiteral("Pace/HR") : QStringLiteral("Power/HR"), card));
    return card;
}

// The split type chooses the colour and glyph, and the same colour is used for the badge and the
// headline so they read as one.
QWidget *splitCard(const split_analysis::SplitAnalysis &split, QWidget *parent)
{
    QVBoxLayout *inside = nullptr;
    QFrame *card = analysisCard(inside, parent);
    card->setObjectName(QStringLiteral("split_card"));
    const SplitLook look = splitLook(split.splitType);
    const QColor colour = QColor::fromRgb(look.color);
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    QFrame *badge = tintedPanel(colour, 0.15, 0.0, 8, card);
    badge->setFixedSize(32, 32);
    auto *badgeLayout = new QVBoxLayout(badge);
    badgeLayout->setContentsMargins(0, 0, 0, 0);
    QLabel *glyph = tintedLabel(look.glyph, colour, 1.0, 18, true, badge);
    glyph->setAlignment(Qt::AlignCenter);
    badgeLayout->addWidget(glyph);
    row->addWidget(badge, 0, Qt::AlignTop);
    auto *text = new QVBoxLayout;
    text->setSpacing(2);
    QLabel *headline = tintedLabel(splitHeadline(split), colour, 1.0, 13, true, card);
    headline->setWordWrap(true);
    text->addWidget(headline);
    QLabel *halves = tintedLabel(splitHalvesText(split), QColor(), 0.75, 12, false, card);
    halves->setWordWrap(true);
    // Limits the text to the height of two lines in the label's own font; a longer wrapped text
    // does not make the card taller.
    halves->setMaximumHeight(halves->fontMetrics().lineSpacing() * 2);
    text->addWidget(halves);
    // The stretch gives the texts the width left beside the fixed 32 px badge.
    row->addLayout(text, 1);
    inside->addLayout(row);
    return card;
}

// Takes the points by value so they can be moved into the chart. The caller's figures are shared
// and const, so its list is copied for the call.
QWidget *
trendCard(std::vector<efficiency_trend::EfficiencyTrendPoint> points, bool running, QWidget *parent)
{
    QVBoxLayout *inside = nullptr;
    QFrame *card = analysisCard(inside, parent);
    card->setObjectName(QStringLiteral("trend_card"));
    inside->addWidget(
        tintedLabel(QStringLiteral("EFFICIENCY TREND"), QColor(), 0.7, 11, true, card));
    auto *chart = new training_charts::EfficiencyTrendChart(
        std::move(points),
        QString(),
        running ? QStringLiteral("HR-Pace Factor") : QStringLiteral("HR-Power Factor"),
        140,
        card);
    // Matches the height passed to the chart, so the layout can neither stretch nor squeeze it.
    chart->setFixedHeight(140);
    inside->addWidget(chart);
    return card;
}

// Makes one chart series, power or heart rate, from the shared list of points. Calling it twice
// with the same result gives both charts the same time labels.
graph::SimpleGraphData drSeilerSeries(const training::DrSeilerDecouplingResult &result, bool power)
{
    std::vector<double> elapsed;
    // The times are collected in the order of the points, so an index returned by
    // evenlyTimedPoints() can be used directly on the points.
    elapsed.reserve(result.points.size());
    for (const training::DrSeilerDataPoint &point : result.points) {
        elapsed.push_back(point.elapsedSeconds);
    }
    graph::SimpleGraphPoints points;
    for (const TimedChartPoint &at : evenlyTimedPoints(elapsed)) {
        const training::DrSeilerDataPoint &point = result.points[at.index];
        // The time goes in as text with one decimal, such as "90.0", and the chart's label
        // formatter turns that text into what is shown.
        points.push_back(
            {QString::number(at.seconds, 'f', 1), power ? point.powerPercent : point.hrPercent});
    }
    return {std::move(points),
            QStringLiteral("duration"),
            power ? QStringLiteral("Power % FTP") : QStringLiteral("HR % Max")};
}

// Stacks the two final percentages, the drift line and one chart for each metric. Orange stands
// for power and red for heart rate throughout the view.
QWidget *drSeilerView(const training::DrSeilerDecouplingResult &result, QWidget *parent)
{
    auto *view = new QWidget(parent);
    view->setObjectName(QStringLiteral("dr_seiler_view"));
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    const QColor none;
    column->addWidget(
        tintedLabel(QStringLiteral("Dr Seiler Decoupling"), none, 1.0, 14, true, view));
    auto *metrics = new QHBoxLayout;
    metrics->setSpacing(16);
    const QColor orange(0xFF, 0x98, 0x00);
    const QColor red(0xF4, 0x43, 0x36);
    // Each tuple makes one column, and the equal stretch below gives both columns the same share
    // of the width.
    for (const auto &[label, value, colour] :
         {std::tuple{QStringLiteral("Power % FTP"), result.finalPowerPercent, orange},
          std::tuple{QStringLiteral("HR % Max"), result.finalHrPercent, red}}) {
        auto *metric = new QVBoxLayout;
        metric->addWidget(tintedLabel(label, none, 0.7, 11, false, view));
        metric->addWidget(tintedLabel(percent(value, 1), colour, 1.0, 16, true, view));
        metrics->addLayout(metric, 1);
    }
    column->addLayout(metrics);
    const DriftRating rating = driftRating(result.difference);
    const QColor ratingColour = QColor::fromRgba(rating.color);
    auto *drift = new QHBoxLayout;
    auto *dot = new QLabel(view);
    // A square of 8 px with a corner radius of 4 px shows as a round dot.
    dot->setFixedSize(8, 8);
    dot->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 4px;").arg(ratingColour.name()));
    drift->addWidget(dot);
    drift->addSpacing(8);
    drift->addWidget(tintedLabel(driftText(result.difference), ratingColour, 1.0, 13, true, view));
    // The note is added on the rating's own flag, so the limit for a significant drift is kept in
    // driftRating() and not repeated here.
    if (rating.significant) {
        drift->addSpacing(8);
        drift->addWidget(
            tintedLabel(QStringLiteral("(significant cardiac drift)"), none, 0.6, 12, false, view));
    }
    drift->addStretch();
    column->addLayout(drift);
    // Power % FTP above heart rate % max, over the same elapsed-time labels, each named over
    // its chart in its metric's colour.
    const graph::SimpleGraphXFormatter labels = [](const graph::SimpleGraphX &x) {
        const auto *text = std::get_if<QString>(&x);
        return text ? elapsedLabelText(*text) : QString();
    };
    // Power comes first, so its chart stands above the one for heart rate.
    for (const bool power : {true, false}) {
        auto *legend =
            tintedLabel(power ? QStringLiteral("Power % FTP") : QStringLiteral("HR % Max"),
                        power ? orange : red,
                        1.0,
                        11,
                        true,
                        view);
        legend->setObjectName(power ? QStringLiteral("dr_seiler_power_legend")
                                    : QStringLiteral("dr_seiler_hr_legend"));
        column->addSpacing(8);
        column->addWidget(legend);
        auto *chart = new graph::SimpleGraphFl({.data = drSeilerSeries(result, power),
                                                .height = drSeilerChartHeight * 0.7,
                                                .xLabelFormatter = labels,
                                                .graphType = graph::SimpleGraphType::Line},
                                               view);
        chart->setFixedHeight(static_cast<int>(drSeilerChartHeight * 0.7));
        column->addWidget(chart);
    }
    return view;
}

QWidget *recommendationCard(const EfficiencyRecommendation &recommendation, QWidget *parent)
{
    struct Look
    {
        QColor colour;
        QString glyph;
    };

    // An alert leaves the switch and gets the amber look after it, as does a value outside the
    // enumerators.
    const Look look = [&recommendation]() -> Look {
        switch (recommendation.type) {
        case EfficiencyRecommendationType::Breakthrough:
            return {QColor(0x22, 0xC5, 0x5E), QStringLiteral("↗")};
        case EfficiencyRecommendationType::DeclineWarning:
            return {QColor(0xEF, 0x44, 0x44), QStringLiteral("↘")};
        case EfficiencyRecommendationType::DecouplingAlert:
            break;
        }
        return {QColor(0xF5, 0x9E, 0x0B), QStringLiteral("⚠")};
    }();
    // One colour tints the panel, the glyph and the title; the message keeps the default text
    // colour.
    QFrame *card = tintedPanel(look.colour, 0.08, 0.3, 8, parent);
    card->setObjectName(QStringLiteral("recommendation_card"));
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    row->addWidget(tintedLabel(look.glyph, look.colour, 1.0, 16, true, card), 0, Qt::AlignTop);
    auto *text = new QVBoxLayout;
    text->setSpacing(2);
    text->addWidget(tintedLabel(recommendation.title, look.colour, 1.0, 13, true, card));
    text->addWidget(tintedLabel(recommendation.message, QColor(), 0.75, 12, false, card));
    row->addLayout(text, 1);
    return card;
}

// The parameters are taken by value because the coroutine runs on while the dialog is open, after
// the click handler has returned. The guarded pointer shows whether the section still exists.
QCoro::Task<void> showEfficiencyInfo(QPointer<QWidget> context, bool running, bool miles)
{
    // The content is created without a parent, so until the dialog receives it nothing else would
    // delete it.
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setSpacing(12);
    for (const auto &[title, text] : efficiencyInfoSections(running, miles)) {
        auto *section = new QVBoxLayout;
        section->setSpacing(4);
        section->addWidget(tintedLabel(title, QColor(), 1.0, 14, true));
        section->addWidget(tintedLabel(text, QColor(), 0.8, 13, false));
        column->addLayout(section);
    }
    // The options live in the coroutine's frame and stay valid until the dialog has closed.
    kit::TavroloDialogOptions<bool> options{
        .title = l10n::L10n::pick(u"Efficiency & pacing metrics", u"Tehokkuus ja vauhtimittarit"),
        .actions = std::vector<kit::TavroloDialogAction<bool>>{
            {l10n::L10n::pick(u"Close", u"Sulje"), false, kit::TavroloDialogActionStyle::Cancel}}};
    // The answer is discarded: the one action just closes the dialog, and its false has no meaning
    // here.
    if (context) {
        (void)co_await kit::TavroloDialog::show<bool>(context, content, options);
    } else {
        // No dialog is shown on this path, so the content has to be deleted here.
        delete content;
    }
}

// Adds a tile for each figure that is present; an absent figure leaves no gap, since the row wraps
// whatever it holds. The column must already be installed on a widget, because that widget becomes
// the parent of the row.
void addTiles(QVBoxLayout *column, const SessionFigures &figures, bool miles)
{
    auto *tiles = new kit::WrapRow(24, 12, column->parentWidget());
    const auto tile = [tiles](const QString &label, const QString &value, const QString &unit) {
        tiles->addWidget(new display_blocks::CompactLabeledData(label, value, unit, tiles));
    };
    if (figures.hrPaceFactor) {
        tile(QStringLiteral("HR-Pace Factor"),
             QString::number(hrPaceFactorShown(*figures.hrPaceFactor, miles), 'f', 2),
             hrPaceFactorUnit(miles));
    }
    if (figures.hrPowerFactor) {
        tile(QStringLiteral("HR-Power Factor"),
             QString::number(*figures.hrPowerFactor, 'f', 2),
             QStringLiteral("W/bpm"));
    }
    // Economy needs both a value and a running session; for other sports a stored value is not
    // shown.
    if (figures.runningEconomy && figures.isRunning) {
        tile(QStringLiteral("Running Economy"),
             QString::number(hrPaceFactorShown(*figures.runningEconomy, miles), 'f', 2),
             hrPaceFactorUnit(miles));
    }
    if (figures.decoupling) {
        tile(QStringLiteral("Decoupling"),
             QString::number(*figures.decoupling, 'f', 1),
             QStringLiteral("%"));
    }
    column->addWidget(tiles);
}

} // namespace

// Builds the whole section once and does not keep the figures, so new figures or another unit
// setting need a new section. The early returns leave the zone card unset, which placeZoneCard()
// relies on.
SessionEfficiencySection::SessionEfficiencySection(std::shared_ptr<const SessionFigures> figures,
                                                   bool miles,
                                                   QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 32);
    column->setSpacing(12);
    // A null pointer means the figures are not ready yet, which differs from figures that hold no
    // efficiency content.
    if (!figures) {
        column->addWidget(loadingBike(this));
        return;
    }
    if (!figures->hasEfficiencyContent()) {
        hide();
        return;
    }
    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(sectionHeading(QStringLiteral("EFFICIENCY & PACING"), this));
    // The button's handler holds a guarded pointer, so a call after the section is destroyed does
    // nothing.
    QPointer<SessionEfficiencySection> self(this);
    const bool running = figures->isRunning;
    auto *info = new kit::TavroloIconButton(
        kit::icons::info,
        kit::IconButtonFrame::Borderless,
        {.onPressed =
             [self, running, miles] {
                 if (self) {
                     // The handler cannot wait for the dialog, so the coroutine runs on its own
                     // under this task name.
                     runtime::fireAndForget(
                         showEfficiencyInfo(QPointer<QWidget>(self.data()), running, miles),
                         QStringLiteral("efficiency info"));
                 }
             },
         .tooltip =
             l10n::L10n::pick(u"Efficiency & pacing metrics", u"Tehokkuus ja vauhtimittarit")},
        this);
    info->setObjectName(QStringLiteral("efficiency_info"));
    header->addWidget(info);
    header->addStretch();
    column->addLayout(header);
    addTiles(column, *figures, miles);

    // The analysis block, centred and at most 720 px wide.
    if (!figures->split && !figures->decouplingResult && figures->trendPoints.empty()) {
        return;
    }
    auto *block = new QWidget(this);
    block->setMaximumWidth(analysisBlockWidth);
    block->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *parts = new QVBoxLayout(block);
    parts->setContentsMargins(0, 0, 0, 0);
    parts->setSpacing(16);
    if (figures->split) {
        parts->addWidget(splitCard(*figures->split, block));
    }
    // The decoupling card and the zone card share a row with equal widths when wide.
    m_pairRow = new QHBoxLayout;
    m_pairRow->setSpacing(16);
    // The row is added to the block even without this card, because the zone card may be placed in
    // it later.
    if (figures->decouplingResult) {
        m_pairRow->addWidget(decouplingCard(*figures->decouplingResult, figures->isRunning, block),
                             1);
    }
    parts->addLayout(m_pairRow);
    if (!figures->trendPoints.empty()) {
        parts->addWidget(trendCard(figures->trendPoints, figures->isRunning, block));
    }
    // This slot comes after the trend card, so in a narrow section the zone card moves below the
    // trend instead of standing beside the decoupling card.
    m_narrowSlot = new QVBoxLayout;
    parts->addLayout(m_narrowSlot);
    if (figures->optimalZone) {
        // The card is a child of the block from the start, so moving it between layouts changes
        // its place and not its owner.
        m_zoneCard = optimalZoneCard(*figures->optimalZone, figures->sportType, block);
        // The width may not be final yet; resizeEvent() repeats the choice once the layout has set
        // it.
        placeZoneCard();
    }
    if (figures->drSeiler) {
        parts->addWidget(drSeilerView(*figures->drSeiler, block));
    }
    for (const EfficiencyRecommendation &recommendation : figures->recommendations) {
        parts->addWidget(recommendationCard(recommendation, block));
    }
    auto *centre = new QHBoxLayout;
    centre->addStretch();
    // The large stretch lets the block grow up to its maximum width first; the space beyond 720 px
    // goes to the stretches on both sides and centres it.
    centre->addWidget(block, 100);
    centre->addStretch();
    column->addLayout(centre);
}

// Runs at each size change, also before a zone card exists, and leaves that case to
// placeZoneCard().
void SessionEfficiencySection::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeZoneCard();
}

// Puts the zone card into the layout that suits the section's present width. It can be called
// repeatedly, as a card already in the right layout is left alone.
void SessionEfficiencySection::placeZoneCard()
{
    if (!m_zoneCard) {
        return;
    }
    // The cast gives both branches the common base type, which the conditional operator cannot
    // find by itself for two sibling layout classes.
    QBoxLayout *wanted =
        isWideAnalysisBlock(width()) ? static_cast<QBoxLayout *>(m_pairRow) : m_narrowSlot;
    // Without this return each resize would take the card out and put it back, causing needless
    // layout work.
    if (m_zoneCard->parentWidget() && wanted->indexOf(m_zoneCard) >= 0) {
        return;
    }
    // The card is taken from both layouts, as its current one is not recorded; removing it from a
    // layout that does not hold it has no effect.
    m_pairRow->removeWidget(m_zoneCard);
    m_narrowSlot->removeWidget(m_zoneCard);
    // The stretch of 1 equals that of the decoupling card, so in the shared row both get the same
    // width.
    wanted->addWidget(m_zoneCard, 1);
}

} // namespace tavrolo::training_details_view
