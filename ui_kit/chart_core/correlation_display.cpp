/*
 * Decides when the correlation overlay shows, which metric has its focus, and how its values,
 * colours and rows come out; it draws nothing itself. The functions keep no state, and the strip
 * layout derives its geometry from the text heights and the compact flag, so hit testing and total
 * height follow the same row positions.
 */
#include "ui_kit/chart_core/correlation_display.h"

#include <algorithm>
#include <cmath>

namespace tavrolo::chart_core {

namespace {

constexpr ArgbColor lightBase{0xFFFFFFFFU};
constexpr ArgbColor lightPositive{0xFFD55B5BU};
constexpr ArgbColor lightNegative{0xFF5B9BD5U};
constexpr ArgbColor darkBase{0xFF2A2A2EU};
constexpr ArgbColor darkPositive{0xFFD94A4AU};
constexpr ArgbColor darkNegative{0xFF4A90D9U};
constexpr ArgbColor darkNaN{0x269E9E9EU};
constexpr ArgbColor lightNaN{0x339E9E9EU};

// Blends one 8-bit channel and returns it already shifted into place, so results can be combined
// with OR. It relies on t lying in 0 to 1 to stay within the byte: from 0xFF to 0x5B at 0.5 gives
// 173.
std::uint32_t lerpChannel(std::uint32_t from, std::uint32_t to, int shift, double t)
{
    const double a = (from >> shift) & 0xFFU;
    const double b = (to >> shift) & 0xFFU;
    return static_cast<std::uint32_t>(std::lround(a + (b - a) * t)) << shift;
}

} // namespace

bool showsCorrelationOverlay(bool showCorrelations,
                             widget_spec::CorrelationMode mode,
                             const std::optional<CorrelationDisplayData> &data)
{
    return showCorrelations && mode != widget_spec::CorrelationMode::None && data
           && data->hasValidData();
}

QString defaultCorrelationFocus(const CorrelationDisplayData &data)
{
    if (!data.allVariableNames.isEmpty())
        return data.allVariableNames.front();
    if (!data.selectedMetrics.isEmpty())
        return data.selectedMetrics.front();
    return {};
}

QString correlationFocusAfterUpdate(const QString &focus, const CorrelationDisplayData &data)
{
    // Only allVariableNames counts here; a focus found just in selectedMetrics is replaced.
    return data.allVariableNames.contains(focus) ? focus : defaultCorrelationFocus(data);
}

ArgbColor correlationColor(bool dark, double r)
{
    // NaN has to leave first: it fails r >= 0 and would take the negative colour, and the clamp
    // would not remove it before the channels are rounded.
    if (std::isnan(r))
        return dark ? darkNaN : lightNaN;
    const double t = std::clamp(std::abs(r), 0.0, 1.0);
    const ArgbColor base = dark ? darkBase : lightBase;
    const ArgbColor target =
        r >= 0 ? (dark ? darkPositive : lightPositive) : (dark ? darkNegative : lightNegative);
    std::uint32_t argb = 0;
    for (const int shift : {24, 16, 8, 0})
        argb |= lerpChannel(base.argb, target.argb, shift, t);
    return {argb};
}

QString formatCorrelation(double r)
{
    if (std::isnan(r))
        return QStringLiteral("\u2013");
    const QString digits = QString::number(std::abs(r), 'f', 2);
    // The sign comes from the sign bit, not from the rounded digits, so -0.004 prints as a minus
    // sign and "0.00".
    return std::signbit(r) ? QStringLiteral("\u2212") + digits : digits;
}

CorrelationCardSize correlationCardSize(double windowWidth)
{
    if (windowWidth >= 1200)
        return {178, false};
    if (windowWidth < 600)
        return {140, true};
    return {160, false};
}

double CorrelationStripLayout::headerHeight() const
{
    return std::max(9.0, headerTextHeight) + 4.0;
}

double CorrelationStripLayout::rowHeight() const
{
    return std::max(14.0, rowTextHeight) + 6.0;
}

// Passing the row count gives the bottom edge of the last row, which height and rowAt rely on.
// With the default heights and no compact flag, rows start at 24 and are 20 high, so rowTop(2) is
// 64 and height(2) is 72.
double CorrelationStripLayout::rowTop(int row) const
{
    return paddingTop() + headerHeight() + row * rowHeight();
}

double CorrelationStripLayout::height(int rows) const
{
    return rowTop(rows) + paddingBottom();
}

std::optional<int> CorrelationStripLayout::rowAt(double y, int rows) const
{
    // The range includes its top edge and excludes its bottom one, so the division stays below the
    // row count; zero rows match no y. With the default layout, y = 45 gives (45 - 24) / 20, row
    // 1.
    if (y < rowTop(0) || y >= rowTop(rows))
        return std::nullopt;
    return static_cast<int>((y - rowTop(0)) / rowHeight());
}

} // namespace tavrolo::chart_core
