/*
 * Lays out the training-load and biomechanics sections from figures computed elsewhere. Each
 * section's constructor decides whether to show anything, then stacks blocks made by the helpers
 * above it, which build their labels and panels under the widget they are shown in. The sections
 * keep no figures after construction, so changed figures need a new section.
 */
#include "screens/training/details_view/session_analysis_sections.h"

#include "features/training/load/form_category.h"
#include "screens/training/details_view/section_blocks.h"
#include "screens/training/details_view/session_figures.h"
#include "ui_kit/content_widgets/circular_progress_widget.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/wrap_row.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tavrolo::training_details_view {

namespace {

// The gauge's target value. Totals above it are handed to the gauge as they are, without clamping.
constexpr double effortGaugeTarget = 300.0;

// The warning sign is an ordinary character in the label's text font, while the other two are
// glyphs of the icon font. Any value besides Warning and Information gets the check mark.
QLabel *adviceIcon(AdviceIcon icon, const QColor &colour, QWidget *parent)
{
    if (icon == AdviceIcon::Warning) {
        return tintedLabel(QStringLiteral("⚠"), colour, 1.0, 18, true, parent);
    }
    auto *label =
        tintedLabel((icon == AdviceIcon::Information ? kit::icons::info : kit::icons::check).text(),
                    colour,
                    1.0,
                    18,
                    false,
                    parent);
    // Replaces the text font with the icon font that the glyph's code belongs to, at the same size
    // of 18.
    label->setFont(kit::iconFont(18));
    return label;
}

// Fair leaves the switch and shares the last return, so a value outside the enum also gets that
// amber.
QColor toneColour(TileTone tone)
{
    switch (tone) {
    case TileTone::Good:
        return {0x4C, 0xAF, 0x50};
    case TileTone::Warning:
        return {0xFF, 0x98, 0x00};
    case TileTone::Fair:
        break;
    }
    return {0xF5, 0x9E, 0x0B};
}

// The kind of effort sets the colour of the panel and of the heading, while the total and the
// kind's text are passed no colour of their own. The total is shown with one decimal: 87.46 reads
// 87.5.
QWidget *effortScores(const SessionFigures &figures, QWidget *parent)
{
    const EffortKindInfo kind = effortKindInfo(figures.effortKind);
    const QColor colour = QColor::fromRgba(kind.color);
    QFrame *panel = tintedPanel(colour, 0.1, 0.2, 12, parent);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(16, 16, 16, 16);
    auto *text = new QVBoxLayout;
    text->setSpacing(2);
    text->addWidget(
        tintedLabel(QStringLiteral("Session Effort Score"), colour, 1.0, 13, true, panel));
    auto *total =
        tintedLabel(QString::number(figures.totalEffort, 'f', 1), QColor(), 1.0, 28, true, panel);
    total->setObjectName(QStringLiteral("effort_total"));
    text->addWidget(total);
    text->addWidget(tintedLabel(kind.text, QColor(), 0.6, 12, false, panel));
    // The text takes all spare width; the gauge beside it stays at the fixed 80 by 80 that its own
    // size setting also names.
    row->addLayout(text, 1);
    auto *gauge = new content_widgets::CircularProgressWidget(
        {.currentValue = figures.totalEffort,
         .targetValue = effortGaugeTarget,
         .limitType = widget_spec::LimitType::MoreThan,
         .showPercentage = false,
         .gauge = {.size = 80.0,
                   .strokeWidth = 10.0,
                   .layoutMode = content_widgets::GaugeLayoutMode::Compact}},
        panel);
    gauge->setFixedSize(80, 80);
    row->addWidget(gauge);
    return panel;
}

// Icon, text and colour come from one RecoveryAdvice, so they agree with each other. `impact` can
// be set while its `after` is empty, hence both are tested before the TSB is read.
QWidget *recoveryAdvice(const SessionFigures &figures, QWidget *parent)
{
    // Without the load model the TSB after the session counts as 0.
    const double afterTsb =
        figures.impact && figures.impact->after ? figures.impact->after->tsb : 0.0;
    const RecoveryAdvice advice = recoveryAdviceFor(figures.totalEffort, afterTsb);
    const QColor colour = QColor::fromRgba(advice.color);
    QFrame *panel = tintedPanel(colour, 0.1, 0.0, 8, parent);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    row->addWidget(adviceIcon(advice.icon, colour, panel));
    auto *text = tintedLabel(advice.text, colour, 1.0, 13, false, panel);
    text->setObjectName(QStringLiteral("recovery_advice"));
    row->addWidget(text, 1);
    return panel;
}

// Shows the old value struck through, an arrow, the new value and the change. The two values are
// rounded to whole numbers, but the trend uses the unrounded ones: 41.6 to 42.4 reads 42 → 42 and
// still gets the rising arrow.
QWidget *
impactTile(const QString &label, double before, double after, const QColor &colour, QWidget *parent)
{
    QFrame *panel = tintedPanel(QColor(0x80, 0x80, 0x80), 0.12, 0.0, 8, parent);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(4);
    column->addWidget(tintedLabel(label, QColor(), 0.6, 11, false, panel));
    auto *values = new QHBoxLayout;
    QLabel *was = tintedLabel(QString::number(before, 'f', 0), QColor(), 0.5, 15, false, panel);
    // font() gives a copy to edit, so the strike-out takes effect only once it is set back on the
    // label.
    QFont struck = was->font();
    struck.setStrikeOut(true);
    was->setFont(struck);
    values->addWidget(was);
    values->addWidget(tintedLabel(QStringLiteral("→"), QColor(), 0.6, 12, false, panel));
    values->addWidget(tintedLabel(QString::number(after, 'f', 0), QColor(), 1.0, 15, true, panel));
    values->addStretch();
    column->addLayout(values);
    // The comparison is strict: an unchanged value takes the falling arrow.
    const QString trend = after - before > 0.0 ? QStringLiteral("↗ ") : QStringLiteral("↘ ");
    column->addWidget(
        tintedLabel(trend + impactChangeText(before, after), colour, 1.0, 12, true, panel));
    return panel;
}

// Puts three tiles side by side under a heading. Both snapshots must exist; the caller checks
// `after` before it calls.
QWidget *impactBlock(const load::TrainingLoadSnapshot &before,
                     const load::TrainingLoadSnapshot &after,
                     QWidget *parent)
{
    auto *block = new QWidget(parent);
    block->setObjectName(QStringLiteral("effort_impact"));
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(tintedLabel(
        QStringLiteral("Impact on Fitness/Fatigue/Form"), QColor(), 0.7, 13, true, block));

    struct Impact
    {
        QString label;
        double before;
        double after;
        QColor colour;
    };

    // Fatigue and fitness have fixed colours. Form takes the colour of the category its new TSB
    // falls in, so that tile can change colour from session to session.
    const Impact impacts[] = {
        {QStringLiteral("ATL (Fatigue)"), before.atl, after.atl, QColor(0xFF, 0x98, 0x00)},
        {QStringLiteral("CTL (Fitness)"), before.ctl, after.ctl, QColor(0x4C, 0xAF, 0x50)},
        {QStringLiteral("TSB (Form)"),
         before.tsb,
         after.tsb,
         QColor::fromRgba(load::formCategoryColor(load::formCategoryForTsb(after.tsb)))},
    };
    auto *tiles = new QHBoxLayout;
    tiles->setSpacing(8);
    // The same stretch of 1 for each tile shares the width evenly, whatever the length of the
    // labels.
    for (const Impact &impact : impacts) {
        tiles->addWidget(
            impactTile(impact.label, impact.before, impact.after, impact.colour, block), 1);
    }
    column->addLayout(tiles);
    return block;
}

QWidget *biomechanicsTile(const BiomechanicsTile &tile, QWidget *parent)
{
    const QColor colour = toneColour(tile.tone);
    QFrame *panel = tintedPanel(colour, 0.1, 0.3, 8, parent);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);
    auto *text = new QVBoxLayout;
    text->setSpacing(0);
    text->addWidget(tintedLabel(tile.label, colour, 0.8, 11, false, panel));
    text->addWidget(tintedLabel(tile.text, colour, 1.0, 15, true, panel));
    row->addLayout(text);
    // A warning gets a sign as well as its colour, so it can be told apart without seeing the
    // colour.
    if (tile.tone == TileTone::Warning) {
        row->addWidget(tintedLabel(QStringLiteral("⚠"), colour, 1.0, 14, true, panel));
    }
    return panel;
}

QWidget *biomechanicsCard(const QString &heading,
                          const std::vector<BiomechanicsTile> &tiles,
                          QWidget *parent)
{
    QFrame *card = tintedPanel(QColor(0x80, 0x80, 0x80), 0.1, 0.0, 12, parent);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->addWidget(tintedLabel(heading, QColor(), 0.6, 12, true, card));
    // Made before the tiles because it is their parent; it is added to the card's column once
    // filled.
    auto *row = new kit::WrapRow(12, 12, card);
    for (const BiomechanicsTile &tile : tiles) {
        row->addWidget(biomechanicsTile(tile, row));
    }
    column->addWidget(row);
    return card;
}

} // namespace

// Has three outcomes: null figures mean they are still awaited and show the loading bike, a total
// that is not positive hides the section, and anything else builds the blocks from top to bottom.
SessionEffortSection::SessionEffortSection(std::shared_ptr<const SessionFigures> figures,
                                           QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    if (!figures) {
        column->addWidget(loadingBike(this));
        return;
    }
    // Written as a negation so that NaN hides the section too; a test for `<= 0.0` would let NaN
    // through.
    if (!(figures->totalEffort > 0.0)) {
        hide();
        return;
    }
    column->addWidget(sectionHeading(QStringLiteral("TRAINING LOAD"), this));
    column->addWidget(effortScores(*figures, this));
    // Without a snapshot after the session the line and the impact tiles are left out, but the
    // recovery advice below still appears.
    if (figures->impact && figures->impact->after) {
        auto *line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        column->addWidget(line);
        column->addWidget(impactBlock(figures->impact->before, *figures->impact->after, this));
    }
    column->addWidget(recoveryAdvice(*figures, this));
}

SessionBiomechanicsSection::SessionBiomechanicsSection(
    std::shared_ptr<const SessionFigures> figures, QWidget *parent)
    : QWidget(parent)
{
    // A named empty value lets the reference below bind to either object without copying the
    // figures' cards. Null figures therefore count as having no tiles and hide this section, with
    // no loading state.
    const BiomechanicsCards empty;
    const BiomechanicsCards &cards = figures ? figures->biomechanics : empty;
    // An explicit hide() keeps the section hidden when its parent is shown later. No layout is
    // made in that case.
    if (cards.running.empty() && cards.cycling.empty()) {
        hide();
        return;
    }
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(sectionHeading(QStringLiteral("BIOMECHANICS"), this));
    // Each card is tested on its own, so a session with only cycling tiles gets no empty running
    // card.
    if (!cards.running.empty()) {
        column->addWidget(
            biomechanicsCard(QStringLiteral("Running Dynamics"), cards.running, this));
    }
    if (!cards.cycling.empty()) {
        column->addWidget(
            biomechanicsCard(QStringLiteral("Cycling Dynamics"), cards.cycling, this));
    }
}

} // namespace tavrolo::training_details_view
