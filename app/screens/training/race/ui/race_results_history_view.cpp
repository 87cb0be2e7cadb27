/*
 * Turns the stored races into a column of cards that set the actual time beside the predicted one
 * and the age grade, where these exist. Data comes in through setResults, which keeps a copy and
 * calls rebuild only if something changed; rebuild discards the whole column and asks m_memo for
 * the comparisons. A theme change also goes through rebuild, because text styles are read while
 * the labels are made. The view never deletes a race itself: a card's button only calls the
 * callback given to the constructor.
 */
#include "screens/training/race/ui/race_results_history_view.h"

#include "l10n/l10n.h"
#include "screens/training/race/ui/race_texts.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_accessors.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/wrap_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace tavrolo::race {
namespace {

using l10n::L10n;

/// Orange, as the later-than-predicted line.
const QColor slowerColor(0xFF, 0x98, 0x00);

// Paints its own rounded background and reads the theme at each paint, so its colour needs no
// stored state.
class CardFrame final : public QWidget
{
public:
    explicit CardFrame(QWidget *parent)
        : QWidget(parent)
    {}

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        QColor fill = kit::ThemeService::current().app.scheme.onSurface;
        // About 10 of 255 in alpha, a faint tint of the scheme's foreground colour that lets
        // whatever lies behind the card show through.
        fill.setAlphaF(0.04);
        QPainter painter(this);
        kit::paintSurface(painter, QRectF(rect()), {.fill = fill, .radius = 12.0});
    }
};

// Read from the current theme at each call. Storing the returned style would keep the colours of
// an old theme.
kit::TextStyle mutedSmall()
{
    const auto &tokens = kit::ThemeService::current();
    return tokens.app.text.bodySmall.withColor(tokens.kit.colors.mutedForeground);
}

kit::TextStyle boldValue()
{
    return kit::ThemeService::current().app.text.bodyMedium.withWeight(QFont::Bold);
}

/// A small muted label over a bold value, with an optional coloured line under it.
QWidget *comparisonStat(const QString &label,
                        const QString &value,
                        const QString &subLine,
                        const QColor &subColor,
                        const QString &name,
                        QWidget *parent)
{
    auto *stat = new QWidget(parent);
    stat->setObjectName(name);
    auto *column = new QVBoxLayout(stat);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(kit::makeStyledLabel(label, mutedSmall(), stat, true));
    auto *valueLabel = kit::makeStyledLabel(value, boldValue(), stat, true);
    // The object names grow from the stat's own name: "racePredicted" gives "racePredictedValue"
    // and "racePredictedDelta". Renaming a stat therefore renames its labels too.
    valueLabel->setObjectName(name + QStringLiteral("Value"));
    column->addWidget(valueLabel);
    // An empty line adds no label at all, so the stat does not keep an extra gap under its value.
    // The colour argument is then unused.
    if (!subLine.isEmpty()) {
        auto *sub = kit::makeStyledLabel(
            subLine,
            kit::ThemeService::current().app.text.bodySmall.withColor(subColor),
            stat,
            true);
        sub->setObjectName(name + QStringLiteral("Delta"));
        column->addWidget(sub);
    }
    return stat;
}

// Builds one card from top to bottom: title, date and delete button, then the place, the stats and
// the footnote. The optional parts are left out entirely when their value is missing, so a race
// without a prediction or an age grade shows only its actual time.
QWidget *comparisonCard(const RaceComparison &comparison,
                        const std::function<void(const RaceResult &)> &onDelete,
                        QWidget *parent)
{
    const RaceResult &result = comparison.result;
    const auto &tokens = kit::ThemeService::current();
    auto *card = new CardFrame(parent);
    card->setObjectName(QStringLiteral("raceCard_") + result.id);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(14, 10, 8, 12);
    column->setSpacing(6);

    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    auto *title = kit::makeStyledLabel(
        raceTitle(result), tokens.app.text.titleSmall.withWeight(QFont::Bold), card, true);
    title->setObjectName(QStringLiteral("raceCardTitle"));
    header->addWidget(title, 1);
    header->addWidget(kit::makeStyledLabel(formatRaceDate(result.date), mutedSmall(), card, true));
    // The handler holds copies of the callback and the result, because both parameters are
    // references and the button lives on after this function returns.
    auto *remove =
        new kit::TavroloIconButton(kit::icons::trash,
                                   kit::IconButtonFrame::Borderless,
                                   {.onPressed = [onDelete, result] { onDelete(result); },
                                    .tooltip = L10n::pick(u"Delete", u"Poista"),
                                    .iconSize = 14.0},
                                   card);
    remove->setObjectName(QStringLiteral("raceDeleteButton"));
    header->addWidget(remove);
    column->addLayout(header);

    const QString place = racePlaceLine(result);
    if (!place.isEmpty())
        column->addWidget(kit::makeStyledLabel(place, mutedSmall(), card, true));

    auto *stats = new kit::WrapRow(24, 8, card);
    stats->addWidget(comparisonStat(L10n::pick(u"Actual", u"Tulos"),
                                    formatRaceTime(result.time),
                                    {},
                                    {},
                                    QStringLiteral("raceActual"),
                                    stats));
    // The prediction and the difference are separate optionals. A prediction without a difference
    // shows its time alone, since the empty delta text makes comparisonStat skip the line.
    if (comparison.predicted) {
        QString delta;
        if (comparison.difference)
            delta = formatRaceDelta(*comparison.difference);
        stats->addWidget(comparisonStat(
            L10n::pick(u"Predicted from history", u"Ennuste historiasta"),
            formatRaceTime(*comparison.predicted),
            delta,
            comparison.beatPrediction() ? kit::getGreen(tokens.brightness()) : slowerColor,
            QStringLiteral("racePredicted"),
            stats));
    }
    // The percentage is shown with one decimal, so 67.28 appears as "67.3%".
    if (comparison.ageGradePercent) {
        stats->addWidget(comparisonStat(L10n::pick(u"Age-graded*", u"Ikäluokitus*"),
                                        QString::number(*comparison.ageGradePercent, 'f', 1) + u'%',
                                        {},
                                        {},
                                        QStringLiteral("raceAgeGraded"),
                                        stats));
    }
    column->addWidget(stats);
    // Tests the same value as the stat above, so the asterisk in its label and the note explaining
    // it appear together or not at all.
    if (comparison.ageGradePercent) {
        column->addSpacing(2);
        // A copy of the theme colour, so lowering its alpha leaves the shared token as it is.
        QColor faint = tokens.kit.colors.mutedForeground;
        faint.setAlphaF(0.7);
        auto *footnote = kit::makeStyledLabel(
            L10n::pick(u"* approximate, not official WMA", u"* likimääräinen, ei virallinen WMA"),
            tokens.app.text.labelSmall.withColor(faint),
            card);
        footnote->setObjectName(QStringLiteral("raceAgeGradeFootnote"));
        column->addWidget(footnote);
    }
    return card;
}

} // namespace

RaceResultsHistoryView::RaceResultsHistoryView(std::function<void(const RaceResult &)> onDelete,
                                               QWidget *parent)
    : QWidget(parent)
    , m_onDelete(std::move(onDelete))
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("raceResultsHistory"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(12);
    // There may be no registered theme service, and the view then simply does not follow theme
    // changes. The connection has the view as context and ends with it.
    if (const auto theme = kit::ThemeService::registered())
        connect(theme.get(), &kit::ThemeService::themeChanged, this, [this] { rebuild(); });
    // Fills the column at once, so the view shows its empty note even before setResults is first
    // called.
    rebuild();
}

void RaceResultsHistoryView::setResults(const std::vector<RaceResult> &results,
                                        const RaceAthlete &athlete)
{
    // The same data arriving again keeps the existing cards instead of recreating every widget.
    // The count check makes sure an empty column is filled even when the data matches.
    if (results == m_results && athlete == m_athlete && m_column->count() > 0)
        return;
    // Both members are stored before the rebuild, which takes no arguments and reads them.
    m_results = results;
    m_athlete = athlete;
    rebuild();
}

// Starts from an empty column each time, so the order of the calls below is the order on screen:
// the hint first, then the cards in the order m_memo returns them.
void RaceResultsHistoryView::rebuild()
{
    kit::discardLayoutItems(m_column);
    if (m_results.empty()) {
        auto *empty = kit::makeStyledLabel(
            L10n::pick(u"No race results yet", u"Ei kilpailutuloksia vielä"), mutedSmall(), this);
        empty->setObjectName(QStringLiteral("raceResultsEmpty"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setContentsMargins(0, 24, 0, 24);
        m_column->addWidget(empty);
        // Without races the birth year hint is left out as well, since there is nothing to grade.
        return;
    }
    // Depends on the athlete given to setResults. An athlete without a birth year gets the hint
    // once, above all the cards.
    if (!m_athlete.birthYear) {
        auto *hint = kit::makeStyledLabel(
            L10n::pick(u"Set your birth year in Athlete Settings to see age-graded scores.",
                       u"Aseta syntymävuosi urheilija-asetuksissa nähdäksesi ikäluokituksen."),
            mutedSmall(),
            this);
        hint->setObjectName(QStringLiteral("raceBirthYearHint"));
        m_column->addWidget(hint);
    }
    // The view is the parent of each card, and each card gets the same delete callback, which
    // receives that card's own result when its button is pressed.
    for (const RaceComparison &comparison : m_memo.comparisons(m_results, m_athlete))
        m_column->addWidget(comparisonCard(comparison, m_onDelete, this));
}

} // namespace tavrolo::race
