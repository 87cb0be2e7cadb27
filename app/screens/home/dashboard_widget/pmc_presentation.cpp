/*
 * Turns training-load numbers into the colours, texts and sizes that a widget can draw, without
 * holding any state. The status texts and tones hang on one table indexed by form category, so
 * label and colour for a category come from the same row. A projected form value goes through the
 * category lookup, the signed number format and that table to become one coloured part of a line.
 * The layout function works apart from these and splits a given height between fixed rows and a
 * chart.
 */
#include "screens/home/dashboard_widget/pmc_presentation.h"

#include "l10n/l10n.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tavrolo::home {

namespace {

using l10n::L10n;
using load::FormCategory;

struct FormText
{
    const char16_t *english;
    const char16_t *finnish;
    PmcTone tone;
};

// In FormCategory order.
constexpr std::array<FormText, 6> formTexts{{
    {u"Overreached", u"Ylikuormittunut", PmcTone::Fatigue},
    {u"Very fatigued", u"Erittäin väsynyt", PmcTone::Fatigue},
    {u"Fatigued", u"Väsynyt", PmcTone::Fatigue},
    {u"Neutral", u"Neutraali", PmcTone::Secondary},
    {u"Fresh", u"Palautunut", PmcTone::Fitness},
    {u"Very fresh", u"Erittäin palautunut", PmcTone::Fitness},
}};

const FormText &textOf(FormCategory category)
{
    // The enum value is the table index, so a new or moved category needs the same change in
    // formTexts; at() throws for a value past the last row.
    return formTexts.at(static_cast<std::size_t>(category));
}

} // namespace

PmcPalette PmcPalette::from(bool dark)
{
    if (dark) {
        return {QColor(0x79, 0xBE, 0xB3), QColor(0xE2, 0xA3, 0x73), QColor(0x9A, 0xA8, 0xB6)};
    }
    return {QColor(0x2F, 0x74, 0x6C), QColor(0xA9, 0x69, 0x43), QColor(0x83, 0x91, 0xA0)};
}

PmcTone formStatusTone(FormCategory category)
{
    return textOf(category).tone;
}

QString formLabel(FormCategory category)
{
    const FormText &text = textOf(category);
    return L10n::pick(text.english, text.finnish);
}

QString formatSignedForm(double value, int decimals)
{
    // A zero that prints with a minus sign still reads as zero or more.
    const QString digits = QString::number(value == 0.0 ? 0.0 : value, 'f', decimals);
    // The sign follows the unrounded value: 0.04 with one decimal gives "+0.0". Negative numbers
    // bring their own minus.
    return value >= 0.0 ? QStringLiteral("+") + digits : digits;
}

QString shortTileLabel(const QString &label)
{
    const qsizetype cut = label.indexOf(QStringLiteral(" ("));
    return cut >= 1 ? label.left(cut) : label;
}

PmcProjectionPart projectionPart(int days, double projectedTsb)
{
    const FormCategory category = load::formCategoryForTsb(projectedTsb);
    const QString when =
        L10n::isFinnish()
            ? QString(QString::number(days) + QStringLiteral(" pv päästä"))
            : QString(QStringLiteral("In ") + QString::number(days) + QStringLiteral(" d"));
    return {when + QStringLiteral(": "),
            formatSignedForm(projectedTsb, 0) + u' ' + formLabel(category),
            category};
}

std::optional<PmcPeakLine> peakLine(const PmcData &data, const common::DateTime &now)
{
    // Written as a negated comparison so that a NaN peak also yields no line.
    if (!(data.peakCtl > 0.0)) {
        return std::nullopt;
    }
    const QString peak = QString::number(data.peakCtl, 'f', 0);
    // With a peak of 60, a CTL of 58 still counts as at peak, while 57.9 does not.
    if (data.peakCtl - data.ctl <= 2.0) {
        return PmcPeakLine{L10n::pick(u"At peak fitness (", u"Huippukunnossa (") + peak
                               + QStringLiteral(" CTL)"),
                           true};
    }
    QString text = L10n::pick(u"Peak fitness: ", u"Huippukunto: ") + peak + QStringLiteral(" CTL");
    if (const auto days = data.daysSincePeak(now)) {
        text +=
            QStringLiteral(" · ") + QString::number(*days) + L10n::pick(u" d ago", u" pv sitten");
    }
    return PmcPeakLine{text, false};
}

PmcLayout pmcLayout(std::optional<double> height, double width, bool showsPeak)
{
    PmcLayout layout;
    // Without a height the result is never compact, however small the width.
    layout.compact = height && (*height < 220.0 || width < 320.0);
    layout.inset = layout.compact ? 8 : 12;
    layout.gap = layout.compact ? 6 : 8;
    const double available = height.value_or(240.0);
    const double tiles = layout.compact ? 50.0 : 62.0;
    const double footer = layout.compact ? -20.0 : (width >= 380.0 ? 0.0 : 22.0);
    const double peak = showsPeak ? layout.gap + 18.0 : 0.0;
    const double minimum = layout.compact ? 56.0 : 80.0;
    // Height 300, width 400 with a peak line: 300 - (24 + 62 + 8 + 46 + 0 + 8 + 18 + 26) leaves
    // 108. Compact at height 200 with a peak line leaves 54, which the clamp lifts to 56.
    const double rest =
        available
        - (2.0 * layout.inset + tiles + layout.gap + 46.0 + footer + layout.gap + 18.0 + peak);
    layout.chartHeight = std::clamp(rest, minimum, 800.0);
    return layout;
}

} // namespace tavrolo::home
