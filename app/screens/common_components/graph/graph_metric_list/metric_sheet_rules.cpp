/*
 * Works out what a series row and its edit sheet show from the series, its catalogue entry and the
 * chart's coordinates. The functions are free of side effects and share nothing but a constant
 * palette. A list narrowed by sheetCalculationOptions has the form calculateField takes to choose
 * between segments and a dropdown. The names fall back step by step from catalogue text to the raw
 * metric, and the texts at the end are picked by language on each call.
 */
#include "screens/common_components/graph/graph_metric_list/metric_sheet_rules.h"

#include "l10n/l10n.h"
#include "ui_kit/chart_core/chart_legend.h"

#include <algorithm>

namespace tavrolo::graph {

using l10n::L10n;
using metric_query::RollupType;
using widget_spec::CoordinatesType;

namespace {

// Maps a calculation to the rollup it needs. Sum and Cumulative both rest on the Sum rollup, so
// they are allowed or refused together: {Avg, Max} allows Average and Max but neither of those
// two.
bool allowedBy(CalculationType type, const std::vector<RollupType> &rollups)
{
    auto has = [&rollups](RollupType rollup) {
        return std::find(rollups.begin(), rollups.end(), rollup) != rollups.end();
    };
    switch (type) {
    case CalculationType::Average:
        return has(RollupType::Avg);
    case CalculationType::Min:
        return has(RollupType::Min);
    case CalculationType::Max:
        return has(RollupType::Max);
    case CalculationType::Sum:
    case CalculationType::Cumulative:
        return has(RollupType::Sum);
    }
    return false;
}

// Changes the first character alone and leaves the rest as it is. An empty text is returned
// untouched, since indexing it would be out of range.
QString upperFirst(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

} // namespace

QString mobileRowTitle(const TavroloVariable &series, bool isSubRangeVariable)
{
    if (isCompositeParent(series, isSubRangeVariable) && !series.children.empty())
        return compactTitle(series, isSubRangeVariable);
    return chart_core::legendDisplayName(series);
}

std::vector<CalculationType>
sheetCalculationOptions(const std::vector<CalculationType> &rowTypes,
                        const std::optional<TavroloQuerableMetric> &entry,
                        CalculationType current)
{
    // A metric without a catalogue entry is treated like one that lists no rollups: nothing is
    // known to filter by.
    const std::vector<RollupType> rollups =
        entry ? entry->validRollupTypes() : std::vector<RollupType>{};
    if (rollups.empty())
        return rowTypes;
    std::vector<CalculationType> options;
    // The current type is kept even when the rollups don't allow it, so the field can still show
    // the value the series has. With row types {Average, Min, Max, Sum}, rollups {Avg} and current
    // Sum, the result is {Average, Sum}, in row order.
    std::copy_if(rowTypes.begin(),
                 rowTypes.end(),
                 std::back_inserter(options),
                 [&](CalculationType type) { return type == current || allowedBy(type, rollups); });
    // The list can be empty only if the current type is not among the row types and no row type is
    // allowed.
    return options.empty() ? rowTypes : options;
}

CalculateField calculateField(const std::vector<CalculationType> &options, CalculationType current)
{
    // Cumulative never becomes a segment; it is expressed as Sum plus the running-total box.
    std::vector<CalculationType> segments;
    std::copy_if(options.begin(), options.end(), std::back_inserter(segments), [](auto type) {
        return type != CalculationType::Cumulative;
    });
    const CalculationType shown =
        current == CalculationType::Cumulative ? CalculationType::Sum : current;
    // Segments need two to four entries with the shown one among them. {Average, Min, Max, Sum,
    // Cumulative} with current Cumulative gives four segments, Sum shown and the box ticked. {Sum,
    // Cumulative} leaves a single segment, so it becomes a dropdown.
    const bool fits = segments.size() >= 2 && segments.size() <= 4
                      && std::find(segments.begin(), segments.end(), shown) != segments.end();
    // The dropdown takes the unfiltered options and the real current type, so Cumulative appears
    // there as an item of its own.
    if (!fits)
        return {.segmented = false, .choices = options, .shown = current};
    const bool cumulative =
        std::find(options.begin(), options.end(), CalculationType::Cumulative) != options.end();
    return {.segmented = true,
            .choices = std::move(segments),
            .shown = shown,
            .runningTotal = cumulative,
            .runningTotalTicked = current == CalculationType::Cumulative};
}

QString sheetCalculationLabel(CalculationType type)
{
    switch (type) {
    case CalculationType::Average:
        return L10n::pick(u"Avg", u"Ka.");
    case CalculationType::Min:
        return L10n::pick(u"Min", u"Min");
    case CalculationType::Max:
        return L10n::pick(u"Max", u"Maks");
    case CalculationType::Sum:
        return L10n::pick(u"Sum", u"Summa");
    case CalculationType::Cumulative:
        return L10n::pick(u"Cumulative", u"Kertyvä");
    }
    return {};
}

QString sheetMetricName(const std::optional<TavroloQuerableMetric> &entry, const QString &metric)
{
    if (metric.isEmpty())
        return sheet_texts::chooseMetric();
    // A custom metric is recognised by this exact description. Its variable is shown whole,
    // without cutting at dots or replacing underscores.
    if (entry && entry->description == QStringLiteral("custom"))
        return metric;
    if (entry) {
        const QString description = entry->description.trimmed();
        // A description that is blank, longer than 32 characters or contains a dot is passed over
        // in favour of the metric's own name.
        if (!description.isEmpty() && description.size() <= 32
            && !description.contains(QLatin1Char('.')))
            return description;
    }
    // "training.distance_total" becomes "distance total" here and "Distance total" on return. For
    // "training." the last part is empty, so the whole metric is returned instead.
    const QString readable =
        metric.section(QLatin1Char('.'), -1).replace(QLatin1Char('_'), QLatin1Char(' ')).trimmed();
    return readable.isEmpty() ? metric : upperFirst(readable);
}

std::optional<QString> sheetMetricSubtitle(const std::optional<TavroloQuerableMetric> &entry,
                                           const QString &metric)
{
    if (!entry || entry->description == QStringLiteral("custom"))
        return std::nullopt;
    const QStringList parts = metric.split(QLatin1Char('.'));
    // Both "distance", which has no dot, and ".distance", whose first part is empty, have no group
    // to name and so get no subtitle.
    if (parts.size() < 2 || parts.front().isEmpty())
        return std::nullopt;
    QString subtitle = upperFirst(parts.front());
    const QString symbol =
        metric_query::metricUnitSymbol(metric_query::metricUnitFor(entry->variable, entry->kind));
    // A metric whose unit has no symbol shows its group alone, without a dangling separator.
    if (!symbol.isEmpty())
        subtitle += QStringLiteral(" · ") + symbol;
    return subtitle;
}

bool sameColor(ArgbColor a, ArgbColor b)
{
    // The mask drops the top byte, which holds alpha in 0xAARRGGBB.
    return (a.argb & 0x00FFFFFFU) == (b.argb & 0x00FFFFFFU);
}

const std::vector<ArgbColor> &sheetPalette()
{
    // Built on the first call and kept for the life of the process, so the returned reference
    // stays valid.
    static const std::vector<ArgbColor> palette{
        {0xFFEF4444U}, {0xFFF97316U}, {0xFFEAB308U}, {0xFF22C55EU}, {0xFF3B82F6U}, {0xFF8B5CF6U}};
    return palette;
}

std::vector<ArgbColor> swatchColors(ArgbColor current)
{
    const auto &palette = sheetPalette();
    std::vector<ArgbColor> colors;
    // Because alpha is ignored, a translucent version of a palette colour adds no swatch. The
    // result has six entries for a palette colour and seven otherwise, with the current colour
    // first.
    if (std::none_of(palette.begin(), palette.end(), [current](ArgbColor c) {
            return sameColor(c, current);
        }))
        colors.push_back(current);
    colors.insert(colors.end(), palette.begin(), palette.end());
    return colors;
}

SheetFields sheetFields(const TavroloVariable &series, CoordinatesType coordinates, bool isChild)
{
    const bool parent = isCompositeParent(series, isChild);
    const bool polar = coordinates == CoordinatesType::Polar;
    // One condition drives both `axis` and `xAxisSide`, so the two fields appear and disappear
    // together.
    const bool axisChoice = !polar && !isChild;
    const bool labelled = series.type == GraphType::Line || series.type == GraphType::SmoothLine
                          || series.type == GraphType::Area;
    // As an example, a plain Line series on Box coordinates gets every field. As a child it keeps
    // the metric tile, name, calculation, colour and metric-specific settings. On Polar
    // coordinates the style, both axis fields and the colour are dropped.
    return {.metricTile = !parent,
            .displayName = !(parent && !series.children.empty()),
            .calculate = !parent,
            .style = coordinates == CoordinatesType::Box && !isChild,
            .axis = axisChoice,
            .color = !polar && !parent,
            .xAxisSide = axisChoice,
            .showValues = !isChild && !parent && labelled,
            .trends = !isChild && !parent,
            .extraVisualizations = !isChild && !series.isComposite(),
            .metricSpecific = !parent};
}

bool styleIsSegmented(GraphType type, bool moreStylesShown)
{
    // Types such as SmoothLine or Area have no segment of their own, so they return false even
    // before more styles are asked for.
    return !moreStylesShown
           && (type == GraphType::Line || type == GraphType::Bar || type == GraphType::Point);
}

namespace sheet_texts {
QString title()
{
    // The text is chosen at the time of the call. A label that stores it has to ask again after a
    // language change.
    return L10n::pick(u"Edit metric", u"Muokkaa mittaria");
}

QString done()
{
    return L10n::pick(u"Done", u"Valmis");
}

QString removeMetric()
{
    return L10n::pick(u"Remove metric", u"Poista mittari");
}

QString chooseMetric()
{
    return L10n::pick(u"Choose a metric", u"Valitse mittari");
}

QString displayName()
{
    return L10n::pick(u"Display name", u"Näyttönimi");
}

QString customNamePlaceholder()
{
    return L10n::pick(u"Use custom name", u"Käytä omaa nimeä");
}

QString appearance()
{
    return L10n::pick(u"Appearance", u"Ulkoasu");
}

QString calculate()
{
    return L10n::pick(u"Calculate", u"Laske");
}

QString runningTotal()
{
    return L10n::pick(u"Running total", u"Juokseva summa");
}

QString style()
{
    return L10n::pick(u"Style", u"Tyyli");
}

QString moreStyles()
{
    return L10n::pick(u"More styles", u"Lisää tyylejä");
}

QString axis()
{
    return L10n::pick(u"Axis", u"Akseli");
}

QString color()
{
    return L10n::pick(u"Color", u"Väri");
}

QString moreColors()
{
    return L10n::pick(u"More colors", u"Lisää värejä");
}

QString cancel()
{
    return L10n::pick(u"Cancel", u"Peruuta");
}

QString save()
{
    return L10n::pick(u"Save", u"Tallenna");
}

QString advanced()
{
    return L10n::pick(u"Advanced", u"Lisäasetukset");
}

QString xAxisSide()
{
    return L10n::pick(u"X-axis side", u"X-akselin puoli");
}

QString styleSegment(GraphType type)
{
    switch (type) {
    case GraphType::Bar:
        return L10n::pick(u"Bar", u"Palkki");
    case GraphType::Point:
        return L10n::pick(u"Dots", u"Pisteet");
    // Types without a segment of their own read as "Line" here.
    default:
        return L10n::pick(u"Line", u"Viiva");
    }
}

QString yAxisSide(widget_spec::YAxisSide side)
{
    return side == widget_spec::YAxisSide::Left ? L10n::pick(u"Left", u"Vasen")
                                                : L10n::pick(u"Right", u"Oikea");
}

QString xAxisSideValue(widget_spec::XAxisSide side)
{
    return side == widget_spec::XAxisSide::Bottom ? L10n::pick(u"Bottom", u"Alhaalla")
                                                  : L10n::pick(u"Top", u"Ylhäällä");
}
} // namespace sheet_texts

} // namespace tavrolo::graph
