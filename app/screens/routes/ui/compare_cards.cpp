/*
 * Builds the comparison of section efforts once, in the constructor. Fewer than two efforts give a
 * hint label; otherwise the efforts become card texts and each text becomes a fixed-width card in
 * a horizontally scrolling strip. The card texts stay in the widget, so cards() returns just what
 * the strip was built from. Colours and text styles are read from the theme service while the
 * widgets are built.
 */
#include "screens/routes/ui/compare_cards.h"

#include "screens/routes/ui/route_ui_parts.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrolo::routes {

namespace {

constexpr int cardWidth = 180;
constexpr int cardGap = 8;
const QColor baselineGreen(0x22, 0xC5, 0x5E);

// The label is the one item with a stretch, so it takes the spare width and pushes the value and
// the delta to the right edge of the card.
QWidget *makeRow(const CompareRowText &row, QWidget *parent)
{
    const auto &text = kit::ThemeService::current().app.text;
    auto *line = new QWidget(parent);
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(styledLabel(row.label, text.bodySmall, 0.7, line), 1);
    layout->addWidget(styledLabel(row.value, text.bodySmall, 1.0, line));
    layout->addSpacing(6);
    // A copy of the theme's style, so the smaller size stays with the delta and does not reach the
    // value beside it.
    kit::TextStyle deltaStyle = text.bodySmall;
    deltaStyle.pixelSize = 10;
    auto *delta = styledLabel(row.delta, deltaStyle, 0.8, line);
    delta->setObjectName(QStringLiteral("compareDelta"));
    layout->addWidget(delta);
    return line;
}

QWidget *makeCard(const CompareCardText &card, QWidget *parent)
{
    const auto &theme = kit::ThemeService::current().app;
    auto *box = new RoundedBox(10, parent);
    box->setObjectName(card.isBaseline ? QStringLiteral("baselineCard")
                                       : QStringLiteral("compareCard"));
    box->setFixedWidth(cardWidth);
    if (card.isBaseline)
        box->setColors(kit::withOpacityScaled(baselineGreen, 0.1),
                       kit::withOpacityScaled(baselineGreen, 0.4));
    else
        box->setColors(kit::withOpacityScaled(theme.card.background, 0.65),
                       kit::withOpacityScaled(theme.scheme.outlineVariant, 0.5));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(4);
    kit::TextStyle dateStyle = theme.text.bodyMedium;
    dateStyle.weight = 600;
    column->addWidget(styledLabel(card.date, dateStyle, 1.0, box));
    if (card.isBaseline) {
        auto *baseline = styledLabel(QStringLiteral("Baseline"), theme.text.labelSmall, 1.0, box);
        setLabelColor(baseline, baselineGreen);
        column->addWidget(baseline);
    }
    column->addSpacing(4);
    for (const CompareRowText &row : card.rows)
        column->addWidget(makeRow(row, box));
    return box;
}

} // namespace

CompareCards::CompareCards(const std::vector<database::SectionEffort> &chosen,
                           const CompareFormatterSet &formatters,
                           QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("compareCards"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Returns with m_cards still empty, so cards() is empty just when the hint is shown.
    if (chosen.size() < 2) {
        auto *hint = styledLabel(
            compareHintText(), kit::ThemeService::current().app.text.bodySmall, 0.75, this);
        hint->setObjectName(QStringLiteral("compareHint"));
        layout->addWidget(hint);
        return;
    }
    m_cards = compareCardTexts(chosen, formatters);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    // Created without a parent because setWidget() below hands its ownership to the scroll area.
    auto *strip = new QWidget;
    strip->setAutoFillBackground(false);
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(cardGap);
    for (const CompareCardText &card : m_cards)
        row->addWidget(makeCard(card, strip), 0, Qt::AlignTop);
    row->addStretch(1);
    scroll->setWidget(strip);
    // Must come after the last card is added, since the height follows the tallest one: a strip
    // hint of 150 gives 162. The vertical scroll bar is off, so cards higher than this would be
    // cut.
    scroll->setFixedHeight(strip->sizeHint().height() + 12);
    layout->addWidget(scroll);
}

} // namespace tavrolo::routes
