#pragma once

#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace tavrolo::l10n {
class AppLocalizations;
}

// The rules of the composer's data-info chips apart from painting: their texts and where their
// card goes on the screen.
namespace tavrolo::agent_chat {

/// "3 integrations", "1 integration", "0 integrations".
[[nodiscard]] QString integrationsChipLabel(const l10n::AppLocalizations &texts, int count);
/// "You have data from 3 integrations".
[[nodiscard]] QString integrationsOverlayTitle(const l10n::AppLocalizations &texts, int count);
/// "2 types", "1 type".
[[nodiscard]] QString sportTypesChipLabel(const l10n::AppLocalizations &texts, int count);
/// "You have sessions with 2 types".
[[nodiscard]] QString sportTypesOverlayTitle(const l10n::AppLocalizations &texts, int count);

/// The card's width: the screen less its safe area and 8 on each side, within 100 to 300.
[[nodiscard]] qreal dataInfoCardWidth(qreal screenWidth, const QMarginsF &safeArea);
/// How high the card's list may grow: 45 % of the screen height, within 120 to 420.
[[nodiscard]] qreal dataInfoListHeightLimit(qreal screenHeight);

struct DataInfoCardPlacement
{
    bool isCardAbove = false;
    qreal horizontalShift = 0;
    /// The card's top-left corner on the screen.
    QPointF topLeft{};
};

/// Below the chip, 4 apart, unless its bottom would pass the screen's safe bottom less 8: then
/// above. Then shifted sideways to end 8 inside the safe area on the right and start 8 inside on
/// the left; a shift of 0.5 or less is ignored.
[[nodiscard]] DataInfoCardPlacement placeDataInfoCard(const QRectF &chip,
                                                      const QSizeF &card,
                                                      const QSizeF &screen,
                                                      const QMarginsF &safeArea);

} // namespace tavrolo::agent_chat
