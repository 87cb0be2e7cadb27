/*
 * Reduces a metric to its domain text and looks that text up in a small fixed table of colour
 * pairs, one colour for each brightness.
 */
#include "ui_kit/kit_core/domain_color_mapping.h"

#include "core/widget_spec/metric_domain.h"

#include <QString>

#include <array>

namespace tavrolo::kit_core {

namespace {

using widget_spec::ArgbColor;
using widget_spec::Brightness;

struct DomainColor
{
    const char16_t *word;
    ArgbColor dark;
    ArgbColor light;
};

// The rows are tried from top to bottom and the first hit ends the search, so their order decides
// when a domain text contains two of the words.
constexpr std::array<DomainColor, 6> domainColors{{
    {u"sleep", {0xFF67E8F9U}, {0xFF0E7490U}},
    {u"training", {0xFFFCA5A5U}, {0xFFB91C1CU}},
    {u"activity", {0xFFFDE047U}, {0xFF854D0EU}},
    {u"stress", {0xFF86EFACU}, {0xFF166534U}},
    {u"sensing", {0xFFD8B4FEU}, {0xFF6B21A8U}},
    {u"continuous_hr", {0xFFFDBA74U}, {0xFF9A3412U}},
}};

constexpr DomainColor otherDomainColor{u"", {0xFFFFFFFFU}, {0xFF000000U}};

} // namespace

ArgbColor getColorForVariable(QStringView metric, Brightness brightness)
{
    const QString domain = widget_spec::getDomainTypeStringFromMetric(metric);
    // Starting from the fallback row keeps the pointer valid when no word matches.
    const DomainColor *chosen = &otherDomainColor;
    for (const DomainColor &row : domainColors) {
        if (domain.contains(QStringView(row.word))) {
            chosen = &row;
            break;
        }
    }
    return brightness == Brightness::Dark ? chosen->dark : chosen->light;
}

} // namespace tavrolo::kit_core
