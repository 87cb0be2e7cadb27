/*
 * Shows ready-made race predictions as a row of tiles, with a banner for a detected race and a
 * button to the results below. The section calculates no predictions; it formats the times and
 * passes the callbacks from its inputs on to the buttons. Everything is built once in the
 * constructor, so other inputs, another language or another theme need a new section.
 */
#include "screens/training/details_view/session_race_predictions_section.h"

#include "l10n/l10n.h"
#include "screens/training/details_view/section_blocks.h"
#include "screens/training/details_view/session_view_parts.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/tavrolo_text_button.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/wrap_row.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <chrono>

namespace tavrolo::training_details_view {

namespace {

using l10n::L10n;

constexpr kit::Icon resultsIcon = kit::icons::chevronRight;

QString raceTwoDigits(std::int64_t value)
{
    // Pads with zeros to a width of two: 5 becomes "05" and 12 stays "12".
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QWidget *predictionTile(const race::RacePrediction &prediction, QWidget *parent)
{
    auto *tile = new QWidget(parent);
    tile->setObjectName(QStringLiteral("race-prediction"));
    // Gives tiles with short texts a common least width; a longer label widens its own tile, as
    // wrapping is off.
    tile->setMinimumWidth(84);
    auto *column = new QVBoxLayout(tile);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(2);
    const QColor muted =
        kit::withOpacityScaled(kit::ThemeService::current().app.scheme.onSurface, 0.6);
    QLabel *label = tintedLabel(prediction.label, muted, 1.0, 11, false, tile);
    label->setWordWrap(false);
    column->addWidget(label);
    QLabel *time =
        tintedLabel(formatPredictedRaceTime(prediction.time), QColor(), 1.0, 16, true, tile);
    time->setWordWrap(false);
    time->setObjectName(QStringLiteral("race-prediction-time"));
    column->addWidget(time);
    return tile;
}

QWidget *
detectedRaceBanner(const QString &label, const std::function<void()> &onAdd, QWidget *parent)
{
    const QColor primary = kit::ThemeService::current().app.scheme.primary;
    QFrame *banner = tintedPanel(primary, 0.08, 0.3, 10, parent);
    banner->setObjectName(QStringLiteral("detected-race-banner"));
    auto *row = new QHBoxLayout(banner);
    row->setContentsMargins(12, 8, 8, 8);
    row->setSpacing(10);
    row->addWidget(iconLabel(kit::icons::sparkles, 18, primary, banner));
    // The sentence is put together per language because the label stands inside it: for "10K" the
    // Finnish one ends in "10K-kilpailulta", the suffix joined by a hyphen, while English adds a
    // separate word.
    const QString text =
        L10n::isFinnish() ? QStringLiteral("Tämä näyttää ") + label + QStringLiteral("-kilpailulta")
                          : QStringLiteral("This looks like a ") + label + QStringLiteral(" race");
    QLabel *message = tintedLabel(text, QColor(), 1.0, 13, false, banner);
    message->setObjectName(QStringLiteral("detected-race-text"));
    row->addWidget(message, 1);
    // The press goes straight to the caller's function; the banner neither hides itself nor keeps
    // any state.
    auto *add = new kit::TavroloTextButton(
        L10n::pick(u"Add as race", u"Lisää kilpailuna"), {.onPressed = onAdd}, banner);
    add->setObjectName(QStringLiteral("detected-race-add"));
    row->addWidget(add);
    return banner;
}

} // namespace

QString formatPredictedRaceTime(common::Microseconds time)
{
    // Fractions of a second are cut off, not rounded. 3725.9 s becomes 3725: 1 hour, 3725 / 60 %
    // 60 = 2 minutes and 3725 % 60 = 5 seconds, shown as "1:02:05".
    const std::int64_t total = std::chrono::duration_cast<std::chrono::seconds>(time).count();
    const std::int64_t hours = total / 3600;
    if (hours > 0) {
        return QString::number(hours) + u':' + raceTwoDigits(total / 60 % 60) + u':'
               + raceTwoDigits(total % 60);
    }
    // Below an hour the hours are left out and the minutes are not padded: 305 s gives "5:05" and
    // 45 s gives "0:45".
    return QString::number(total / 60) + u':' + raceTwoDigits(total % 60);
}

SessionRacePredictionsSection::SessionRacePredictionsSection(RacePredictionsInputs inputs,
                                                             QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("session-race-predictions"));
    // Without predictions nothing is built and the section takes no room. A detected race is then
    // not shown either, nor is the button to the results.
    if (inputs.predictions.empty()) {
        hide();
        return;
    }
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(sectionHeading(L10n::pick(u"RACE PREDICTIONS", u"KILPAILUENNUSTEET"), this));
    const QColor muted =
        kit::withOpacityScaled(kit::ThemeService::current().app.scheme.onSurface, 0.6);
    column->addWidget(tintedLabel(L10n::pick(u"Riegel estimate from this session's average pace",
                                             u"Riegel-ennuste tämän session keskivauhdista"),
                                  muted,
                                  1.0,
                                  12,
                                  false,
                                  this));
    QFrame *box = tintedPanel(QColor(0x80, 0x80, 0x80), 0.08, 0.2, 12, this);
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(12, 10, 12, 10);
    auto *tiles = new kit::WrapRow(16, 8, box);
    // The tiles get the wrapping row as parent from the start, so they are built in the place
    // where they stay.
    for (const race::RacePrediction &prediction : inputs.predictions) {
        tiles->addWidget(predictionTile(prediction, tiles));
    }
    boxLayout->addWidget(tiles);
    column->addWidget(box);
    // The banner needs both the race's label and something to do on a press; with either one
    // missing it is left out.
    if (inputs.detectedRace && inputs.onAddAsRace) {
        column->addWidget(detectedRaceBanner(*inputs.detectedRace, inputs.onAddAsRace, this));
    }
    auto *results =
        new kit::TavroloTextButton(L10n::pick(u"View race results", u"Näytä kilpailutulokset"),
                                   {.onPressed = inputs.onViewResults, .leading = resultsIcon},
                                   this);
    results->setObjectName(QStringLiteral("view-race-results"));
    // Aligned left so that the button keeps its own width instead of being stretched across the
    // column.
    column->addWidget(results, 0, Qt::AlignLeft);
}

} // namespace tavrolo::training_details_view
