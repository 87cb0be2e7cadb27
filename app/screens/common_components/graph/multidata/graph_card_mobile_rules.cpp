/*
 * Turns the narrow card's state into the rows, texts and colors its widgets show. Nothing here
 * keeps state or touches a widget: the caller passes in a configuration, a count or a flag and
 * gets a finished value back.
 */
#include "screens/common_components/graph/multidata/graph_card_mobile_rules.h"

#include "l10n/l10n.h"
#include "screens/common_components/graph/graph_editor/graph_editor_rules.h"

#include <array>
#include <cstring>

namespace tavrolo::graph {

std::vector<MobileDisplayOption> mobileDisplayOptions(const chart_core::GraphConfiguration &config)
{
    struct Title
    {
        const char *key;
        const char16_t *english;
        const char16_t *finnish;
    };

    // English only, but for the difference row.
    static constexpr std::array<Title, 5> titles{{
        {"graphCardYZero", u"Y-axis from zero", u"Y-axis from zero"},
        {"graphCardPeriod", u"Period over period", u"Period over period"},
        {"graphCardDifference",
         u"Show difference between two series",
         u"Näytä ero kahden sarjan välillä"},
        {"graphCardLegend", u"Show legend", u"Show legend"},
        {"graphCardMissingPoints", u"Show missing points", u"Show missing points"},
    }};
    // shownGraphCardOptions decides which rows appear and in what order; the table adds the
    // titles. An option whose key has no entry in the table gets no row.
    std::vector<MobileDisplayOption> shown;
    for (const GraphCardOption &option : shownGraphCardOptions(config)) {
        for (const Title &title : titles) {
            // Compares the characters, since equal literals in two source files need not share an
            // address.
            if (std::strcmp(title.key, option.key) == 0)
                shown.push_back({option, l10n::L10n::pick(title.english, title.finnish)});
        }
    }
    return shown;
}

QString graphFilterRowTitle(std::size_t filterCount)
{
    if (filterCount == 0)
        return QStringLiteral("Add graph-specific filters");
    return QStringLiteral("Graph-specific filters (") + QString::number(filterCount)
           + QLatin1Char(')');
}

QString xAxisCaseName(widget_spec::XAxisType axis)
{
    // The second argument is the Finnish flag; false keeps the name the same in both languages.
    return xAxisMobileLabel(axis, false);
}

QColor removeGraphIconColor(bool dark)
{
    return dark ? QColor(0xF4, 0x43, 0x36) : QColor(0xD3, 0x2F, 0x2F);
}

QString mobileMetricsHeader(std::size_t seriesCount)
{
    return QStringLiteral("Metrics (") + QString::number(seriesCount) + QLatin1Char(')');
}

} // namespace tavrolo::graph
