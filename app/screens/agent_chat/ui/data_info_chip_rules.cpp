/*
 * Works out the chips' texts and the card's size and place from plain numbers, without touching a
 * widget. The text functions choose a language and then a singular or counted form; the geometry
 * functions limit sizes to fixed ranges and keep the card off the screen's edges.
 */
#include "screens/agent_chat/ui/data_info_chip_rules.h"

#include "l10n/app_localizations.h"

#include <algorithm>
#include <cmath>

namespace tavrolo::agent_chat {

namespace {

constexpr qreal edgeInset = 8;
constexpr qreal chipGap = 4;
constexpr qreal ignoredShift = 0.5;

// The singular is a complete text with its number, while the other form is only what follows the
// number and so must begin with a space.
struct CountedNoun
{
    const char16_t *one;
    const char16_t *otherSuffix;
};

QString counted(int count, CountedNoun noun)
{
    // Only 1 takes the singular; 0 goes the other way and gives "0 integrations".
    if (count == 1)
        return QString::fromUtf16(noun.one);
    return QString::number(count) + QStringView(noun.otherSuffix);
}

QString pickCounted(const l10n::AppLocalizations &texts,
                    int count,
                    CountedNoun english,
                    CountedNoun finnish)
{
    return counted(count, texts.isFinnish() ? finnish : english);
}

constexpr CountedNoun englishIntegrations{u"1 integration", u" integrations"};
constexpr CountedNoun englishTypes{u"1 type", u" types"};

} // namespace

QString integrationsChipLabel(const l10n::AppLocalizations &texts, int count)
{
    return pickCounted(texts, count, englishIntegrations, {u"1 integraatio", u" integraatiota"});
}

// Finnish needs other word endings inside the sentence than on the chip, so it passes its own pair
// here. English can share one pair for both.
QString integrationsOverlayTitle(const l10n::AppLocalizations &texts, int count)
{
    return texts.pick(u"You have data from ", u"Sinulla on dataa ")
           + pickCounted(
               texts, count, englishIntegrations, {u"1 integraatiosta", u" integraatiosta"});
}

QString sportTypesChipLabel(const l10n::AppLocalizations &texts, int count)
{
    return pickCounted(texts, count, englishTypes, {u"1 laji", u" lajia"});
}

QString sportTypesOverlayTitle(const l10n::AppLocalizations &texts, int count)
{
    return texts.pick(u"You have sessions with ", u"Sinulla on harjoituksia ")
           + pickCounted(texts, count, englishTypes, {u"1 lajityypillä", u" lajityypillä"});
}

qreal dataInfoCardWidth(qreal screenWidth, const QMarginsF &safeArea)
{
    const qreal room = screenWidth - safeArea.left() - safeArea.right() - 2 * edgeInset;
    return std::clamp(room, qreal(100), qreal(300));
}

qreal dataInfoListHeightLimit(qreal screenHeight)
{
    return std::clamp(screenHeight * 0.45, qreal(120), qreal(420));
}

// The right edge is handled first and the left edge last, so the left wins if both can't be met.
// On a screen 400 wide with no safe area, a card 300 wide at a chip starting at 200 would end at
// 500; the limit is 392, so it shifts by -108 and starts at 92.
DataInfoCardPlacement placeDataInfoCard(const QRectF &chip,
                                        const QSizeF &card,
                                        const QSizeF &screen,
                                        const QMarginsF &safeArea)
{
    DataInfoCardPlacement placement;
    const qreal belowTop = chip.bottom() + chipGap;
    const qreal bottomLimit = screen.height() - safeArea.bottom() - edgeInset;
    placement.isCardAbove = belowTop + card.height() > bottomLimit;
    const qreal top = placement.isCardAbove ? chip.top() - chipGap - card.height() : belowTop;

    const qreal rightLimit = screen.width() - safeArea.right() - edgeInset;
    const qreal leftLimit = safeArea.left() + edgeInset;
    const qreal right = chip.left() + card.width();
    qreal shift = right > rightLimit ? rightLimit - right : 0;
    if (chip.left() + shift < leftLimit)
        shift += leftLimit - (chip.left() + shift);
    if (std::abs(shift) > ignoredShift)
        placement.horizontalShift = shift;
    placement.topLeft = QPointF(chip.left() + placement.horizontalShift, top);
    return placement;
}

} // namespace tavrolo::agent_chat
