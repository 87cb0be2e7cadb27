#pragma once

#include "features/training/split_analysis/split_analysis.h"

#include <QRgb>
#include <QString>

#include <utility>
#include <vector>

// The efficiency section's texts and its one layout rule.
namespace tavrolo::training_details_view {

/// The HR-pace factor is seconds per km per beat; shown per mile for an athlete using miles.
[[nodiscard]] QString hrPaceFactorUnit(bool miles);
/// The factor in the shown unit: ×1.609344 per mile.
[[nodiscard]] double hrPaceFactorShown(double secondsPerKmPerBeat, bool miles);
/// The tile text: two decimals and the unit, e.g. "0.42 s/km per bpm".
[[nodiscard]] QString hrPaceFactorText(double secondsPerKmPerBeat, bool miles);
/// The running info text, naming the same unit as the tile.
[[nodiscard]] QString hrPaceFactorInfo(bool miles);

/// The information dialog's titled paragraphs, in order, for a running session or another.
[[nodiscard]] std::vector<std::pair<QString, QString>> efficiencyInfoSections(bool running,
                                                                              bool miles);

/// "First half: 1h 15m 07s → Second half: 49m 00s": whole seconds, minutes and two-digit
/// seconds, the hours before them from an hour on.
[[nodiscard]] QString splitHalvesText(double firstSeconds, double secondSeconds);

/// How the split card marks its type: colour, glyph in the badge and type text.
struct SplitLook
{
    QRgb color = 0;
    QString glyph;
    QString typeText;
};

[[nodiscard]] SplitLook splitLook(split_analysis::SplitType type);
/// "NEGATIVE SPLIT -3.5%".
[[nodiscard]] QString splitHeadline(const split_analysis::SplitAnalysis &split);
/// The halves line of the card.
[[nodiscard]] QString splitHalvesText(const split_analysis::SplitAnalysis &split);

/// The analysis block is wide only when it has more than 720 px.
[[nodiscard]] bool isWideAnalysisBlock(int availableWidth);

} // namespace tavrolo::training_details_view
