/*
 * Decides what the settings of a chart series offer and what a choice does to the series. A metric
 * choice runs from the service registry through rowMetricChoices, which joins the catalogue with
 * the custom metrics, to chosenMetricOf and applyChosenMetric; compositeForChoice supplies the
 * ready-made series for a composite metric. The functions return new values and leave the series
 * they are given unchanged, and a service that is not registered leads to fewer choices or default
 * values, not to a failure. Two small state holders at the end follow the width of the details and
 * a colour being picked.
 */
#include "screens/common_components/graph/graph_metric_list/graph_variable_rules.h"

#include "core/metric_query_engine/queryable_metrics_provider.h"
#include "features/custom_metrics/custom_metrics_notifier.h"
#include "features/settings/athlete_settings_notifier.h"
#include "features/training/hr_zone_accumulation/hr_zone_accumulation_factory.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "ui_kit/kit/color_contrast.h"
#include "ui_kit/kit/theme_service.h"

#include <QRandomGenerator>
#include <QSet>

#include <algorithm>
#include <array>

namespace tavrolo::graph {

using widget_spec::CoordinatesType;
using widget_spec::GraphValueLabelMode;
using widget_spec::TavroloTimeRange;
using widget_spec::XAxisSide;
using widget_spec::YAxisSide;

ArgbColor createRandomColorWithOpacity()
{
    // Random, yet seen as a line on the pages of both themes: a pale colour vanishes on white
    // and a deep one on black, so a draw that does not stand out from both is drawn again.
    static const QColor lightPage =
        kit::ThemeTokens::forBrightness(kit::Brightness::Light).app.scheme.surface;
    static const QColor darkPage =
        kit::ThemeTokens::forBrightness(kit::Brightness::Dark).app.scheme.surface;
    QRandomGenerator &random = *QRandomGenerator::global();
    // Hue is free, saturation runs from 0.55 to 0.95 and lightness from 0.3 to 0.65, so a draw of
    // 0.5 gives 0.75 and 0.475. The limit of 64 draws makes sure the loop ends whatever the theme
    // colours are.
    for (int draw = 0; draw < 64; ++draw) {
        // Judged as stored: eight bits a channel.
        const QColor color(
            QColor::fromHslF(static_cast<float>(random.generateDouble()),
                             static_cast<float>(0.55 + 0.4 * random.generateDouble()),
                             static_cast<float>(0.3 + 0.35 * random.generateDouble()))
                .rgb());
        // Both pages must pass, since the colour is stored once and is not chosen again when the
        // theme changes. No alpha is given to fromHslF, so the result is opaque.
        if (kit::contrastRatio(color, lightPage) >= kit::markContrast
            && kit::contrastRatio(color, darkPage) >= kit::markContrast)
            return {color.rgba()};
    }
    // Hardly ever reached: a blue seen on both pages.
    return {0xFF1E88E5U};
}

// Only an alpha of exactly 0 is changed: 0x00336699 becomes 0xFF336699, while a faint 0x01336699
// stays as it is.
ArgbColor ensureColorNotTransparent(ArgbColor color)
{
    if (color.alpha() != 0)
        return color;
    return {0xFF000000U | (color.argb & 0xFFFFFFU)};
}

bool isIntraDayAxis(XAxisType axis)
{
    return axis == XAxisType::IntraDay || axis == XAxisType::Minute || axis == XAxisType::Hour;
}

std::vector<CalculationType> availableCalculationTypes(XAxisType axis)
{
    std::vector<CalculationType> types{
        CalculationType::Average, CalculationType::Min, CalculationType::Max, CalculationType::Sum};
    // Cumulative is left out on the intra-day, minute and hour axes; the other four types are
    // offered on every axis.
    if (!isIntraDayAxis(axis))
        types.push_back(CalculationType::Cumulative);
    return types;
}

const std::vector<GraphType> &offeredGraphTypes()
{
    static const std::vector<GraphType> types{GraphType::Line,
                                              GraphType::SmoothLine,
                                              GraphType::Bar,
                                              GraphType::Area,
                                              GraphType::Point,
                                              GraphType::Range,
                                              GraphType::StackedBar,
                                              GraphType::StackedBar100,
                                              GraphType::StackedArea,
                                              GraphType::StackedArea100};
    return types;
}

// The enum's number picks the label, so the array must keep the enum's order. A value past the
// last label makes at() throw std::out_of_range instead of reading beyond the array.
QString calculationTypeLabel(CalculationType type)
{
    static const std::array<const char *, 5> labels{"Average", "Min", "Max", "Sum", "Cumulative"};
    return QString::fromLatin1(labels.at(static_cast<std::size_t>(type)));
}

// Indexed by the enum's number as in calculationTypeLabel, so a new graph type needs its label at
// the matching place.
QString graphTypeLabel(GraphType type)
{
    static const std::array<const char *, 10> labels{"Line",
                                                     "Smooth line",
                                                     "Bar",
                                                     "Area",
                                                     "Point",
                                                     "Range",
                                                     "Stacked bar",
                                                     "Stacked bar 100%",
                                                     "Stacked area",
                                                     "Stacked area 100%"};
    return QString::fromLatin1(labels.at(static_cast<std::size_t>(type)));
}

QString yAxisSideLabel(YAxisSide side)
{
    return side == YAxisSide::Left ? QStringLiteral("Left") : QStringLiteral("Right");
}

QString xAxisSideLabel(XAxisSide side)
{
    return side == XAxisSide::Bottom ? QStringLiteral("Bottom") : QStringLiteral("Top");
}

QString valueLabelModeLabel(GraphValueLabelMode mode)
{
    switch (mode) {
    case GraphValueLabelMode::Off:
        return QStringLiteral("Off");
    case GraphValueLabelMode::All:
        return QStringLiteral("All values");
    case GraphValueLabelMode::Extremes:
        return QStringLiteral("Min & max");
    }
    // Reached only by a value outside the three modes, which gets an empty text.
    return {};
}

// An empty result can mean that the catalogue is still loading. The first call starts the load
// without waiting for it, and calls made while it runs do not start another, so a caller has to
// ask again once the provider is loaded.
std::vector<TavroloQuerableMetric>
catalogueMetricChoices(metric_query_engine::QueryableMetricsProvider *provider, XAxisType axis)
{
    if (!provider)
        return {};
    if (!provider->isLoaded()) {
        if (!provider->isLoading())
            runtime::fireAndForget(provider->initialize(), QStringLiteral("metric catalogue"));
        return {};
    }
    return catalogueChoicesFrom(provider->availableMetrics(), provider->allMetrics(), axis);
}

std::vector<TavroloQuerableMetric>
catalogueChoicesFrom(const std::vector<TavroloQuerableMetric> &available,
                     const std::vector<TavroloQuerableMetric> &all,
                     XAxisType axis)
{
    // An empty list of available metrics falls back to the full list, so the choice is not blank
    // just because nothing is marked as available.
    const auto &source = available.empty() ? all : available;
    std::vector<TavroloQuerableMetric> catalogue;
    catalogue.reserve(source.size());
    const bool intraDayOnly = isIntraDayAxis(axis);
    for (const auto &metric : source) {
        // On an intra-day axis only metrics with isIntraDay pass; on other axes all of them do,
        // intra-day ones included.
        if (!intraDayOnly || metric.isIntraDay)
            catalogue.push_back(metric);
    }
    return catalogue;
}

TavroloQuerableMetric customMetricEntry(const QString &name)
{
    return {.variable = name,
            .description = QStringLiteral("custom"),
            .isIntraDay = false,
            .kind = metric_query::MetricKind::Measure,
            .supportedIntegrations = {},
            .childMetrics = {},
            .producedByTavrolo = false,
            .unit = metric_query::MetricUnit::None};
}

// Custom metrics are appended after the catalogue and the first of equal entries wins, so a
// catalogue entry comes before an equal custom one. The order is otherwise kept. Equality is that
// of TavroloQuerableMetric itself, not just of the name.
std::vector<TavroloQuerableMetric> metricChoices(std::vector<TavroloQuerableMetric> catalogue,
                                                 const QStringList &customMetricNames)
{
    for (const QString &name : customMetricNames)
        catalogue.push_back(customMetricEntry(name));
    std::vector<TavroloQuerableMetric> unique;
    unique.reserve(catalogue.size());
    QSet<TavroloQuerableMetric> seen;
    seen.reserve(static_cast<qsizetype>(catalogue.size()));
    for (auto &metric : catalogue) {
        if (seen.contains(metric))
            continue;
        // Must come before the move below, which may leave the metric's texts empty.
        seen.insert(metric);
        unique.push_back(std::move(metric));
    }
    return unique;
}

QStringList registeredCustomMetricNames(runtime::ServiceRegistry &registry)
{
    const auto notifier = registry.tryFind<custom_metrics::CustomMetricsNotifier>();
    if (!notifier)
        return {};
    QStringList names;
    for (const auto &metric : notifier->customMetrics())
        names << metric.name;
    return names;
}

// Without a provider the null pointer goes on to catalogueMetricChoices, which answers with an
// empty list, so the custom metrics are still offered.
std::vector<TavroloQuerableMetric> rowMetricChoices(runtime::ServiceRegistry &registry,
                                                    XAxisType axis)
{
    auto *provider = registry.tryFind<metric_query_engine::QueryableMetricsProvider>().get();
    return metricChoices(catalogueMetricChoices(provider, axis),
                         registeredCustomMetricNames(registry));
}

// Nothing is chosen for an empty name or for one that is not among the choices, as happens while
// the catalogue is still loading.
std::optional<TavroloQuerableMetric>
chosenMetricOf(const std::vector<TavroloQuerableMetric> &choices, const QString &metric)
{
    if (metric.isEmpty())
        return std::nullopt;
    const auto found = std::find_if(choices.begin(), choices.end(), [&](const auto &choice) {
        return choice.variable == metric;
    });
    if (found == choices.end())
        return std::nullopt;
    return *found;
}

CompositeContext currentCompositeContext(runtime::ServiceRegistry &registry)
{
    CompositeContext context{.brightness = kit::ThemeService::current().brightness()};
    const auto notifier = registry.tryFind<settings::AthleteSettingsNotifier>();
    // Until the athlete's settings are loaded the zone count keeps the default of
    // CompositeContext, so a composite made earlier does not take its count from unloaded
    // settings.
    if (notifier && notifier->isLoaded())
        context.heartRateZoneCount = static_cast<int>(notifier->settings().heartRateZones.size());
    return context;
}

// Only the heart rate zone accumulation can be built here; any other name gives nullopt, which
// applyChosenMetric handles as a plain metric change.
std::optional<TavroloVariable> createCompositeVariable(const QString &metric,
                                                       const CompositeContext &context)
{
    if (metric != QLatin1String(hrZoneAccumulationMetric))
        return std::nullopt;
    return hr_zone_accumulation::createHrZoneAccumulationVariable(context.brightness,
                                                                  context.heartRateZoneCount);
}

std::optional<TavroloVariable> compositeForChoice(const TavroloQuerableMetric &chosen,
                                                  runtime::ServiceRegistry &registry)
{
    if (chosen.kind != metric_query::MetricKind::Composite)
        return std::nullopt;
    return createCompositeVariable(chosen.variable, currentCompositeContext(registry));
}

// A composite replaces the whole series except its key and position, so the row keeps its identity
// and place while type, children and colours come from the composite. Any other choice, also a
// composite kind without a built series, changes only the metric and perhaps the colour.
TavroloVariable applyChosenMetric(const TavroloVariable &series,
                                  const TavroloQuerableMetric &chosen,
                                  const std::optional<TavroloVariable> &composite,
                                  const std::optional<ArgbColor> &themeColor)
{
    if (chosen.kind == metric_query::MetricKind::Composite && composite) {
        return composite->copyWith([&](TavroloVariable &next) {
            next.key = series.key;
            next.position = series.position;
        });
    }
    return series.copyWith([&](TavroloVariable &next) {
        next.metric = chosen.variable;
        // The theme colour is taken over only while the series has no colour of its own; with
        // overrideThemeColor set, or without a theme colour, the old colour stays.
        if (!series.overrideThemeColor && themeColor)
            next.color = *themeColor;
    });
}

TavroloTimeRange initialOwnTimeRange(const std::optional<TavroloTimeRange> &globalTimeRange)
{
    if (globalTimeRange)
        return *globalTimeRange;
    // A fixed custom span: the series keeps the 30 days it was given.
    const auto lastThirtyDays = TavroloTimeRange::defaultTimeRange().toDateTimeRange(true);
    return TavroloTimeRange::fromDateTimeRange(lastThirtyDays);
}

// A composite that is itself shown as a child row counts as a plain series, so its row does not
// offer a further level of children.
bool isCompositeParent(const TavroloVariable &series, bool isSubRangeVariable)
{
    return series.isComposite() && !isSubRangeVariable;
}

QString childHeaderText(const TavroloVariable &series)
{
    const QString title = series.type == GraphType::Range ? QStringLiteral("Range metrics")
                                                          : QStringLiteral("Child metrics");
    return title + QStringLiteral(" (") + QString::number(series.children.size())
           + QStringLiteral(")");
}

QString addChildTooltip(const TavroloVariable &series)
{
    return series.type == GraphType::Range ? QStringLiteral("Add range metric")
                                           : QStringLiteral("Add child metric");
}

// A range takes two children at most, so it accepts one more at 0 or 1 and refuses at 2; other
// types have no limit. child_edits::add relies on this test before it appends.
bool canAddChild(const TavroloVariable &series)
{
    return series.type != GraphType::Range || series.children.size() < 2;
}

// Tries the child count, then the name, the metric and at last the prompt. A range with two
// children reads "Range (2 range metrics)" and a stacked bar with one reads "Stacked bar (1 child
// metric)"; a composite without children goes on to its name.
QString compactTitle(const TavroloVariable &series, bool isSubRangeVariable)
{
    if (isCompositeParent(series, isSubRangeVariable) && !series.children.empty()) {
        const auto count = series.children.size();
        const bool range = series.type == GraphType::Range;
        const QString noun =
            range ? QStringLiteral("range metric") : QStringLiteral("child metric");
        return graphTypeLabel(series.type) + QStringLiteral(" (") + QString::number(count)
               + QLatin1Char(' ') + noun + (count == 1 ? QString() : QStringLiteral("s"))
               + QLatin1Char(')');
    }
    if (!series.name.isEmpty())
        return series.name;
    if (!series.metric.isEmpty())
        return series.metric;
    return QStringLiteral("Select metric");
}

// Each option carries its label, its present state and a copy of the series with that one flag
// flipped, so ticking it only means reporting the copy. The copies are made from the series as it
// is now, so the options must be built again after each change. Polar coordinates leave just the
// moving average.
std::vector<TrendOption> trendOptions(const TavroloVariable &series, CoordinatesType coordinates)
{
    if (series.isComposite())
        return {};
    const bool box = coordinates != CoordinatesType::Polar;
    std::vector<TrendOption> options;
    if (box) {
        options.push_back(
            {QStringLiteral("Show average"), series.showAverage, series.copyWith([](auto &next) {
                 next.showAverage = !next.showAverage;
             })});
    }
    options.push_back(
        {QStringLiteral("Show moving average"),
         series.showMovingAverage,
         series.copyWith([](auto &next) { next.showMovingAverage = !next.showMovingAverage; })});
    if (box) {
        options.push_back(
            {QStringLiteral("Show linear trendline"),
             series.showLinearTrend,
             series.copyWith([](auto &next) { next.showLinearTrend = !next.showLinearTrend; })});
    }
    return options;
}

// Counts only the options that are offered. With showAverage and showMovingAverage set the text is
// "Trends (2)" on a box chart but "Trends (1)" on a polar one.
QString trendsButtonText(const TavroloVariable &series, CoordinatesType coordinates)
{
    const auto options = trendOptions(series, coordinates);
    const auto ticked = std::count_if(
        options.begin(), options.end(), [](const auto &option) { return option.checked; });
    if (ticked == 0)
        return QStringLiteral("Trends");
    return QStringLiteral("Trends (") + QString::number(ticked) + QLatin1Char(')');
}

QString extraVisualizationsText(const TavroloVariable &series)
{
    if (series.limits.empty())
        return QStringLiteral("Extra Visualizations");
    return QStringLiteral("Extra Visualizations (") + QString::number(series.limits.size())
           + QLatin1Char(')');
}

// Sets detailsShown on the first width and whenever the threshold is crossed. Between crossings
// the flag is left alone, so a value set by other means survives small resizes: growing from
// threshold to threshold + 50 changes nothing, shrinking to threshold - 1 hides the details.
void DetailsWidthState::applyWidth(int width)
{
    const bool wide = width >= threshold;
    const bool crossed = !lastWidth || (*lastWidth >= threshold) != wide;
    if (crossed)
        detailsShown = wide;
    lastWidth = width;
}

// m_input keeps the host's colour as given, m_shown is what the row displays and m_pending is the
// pick not yet saved. The last two pass through ensureColorNotTransparent wherever they are set
// from outside. m_pending is read from m_shown, so m_shown has to be declared before it.
SeriesColorEditing::SeriesColorEditing(ArgbColor color)
    : m_input(color)
    , m_shown(ensureColorNotTransparent(color))
    , m_pending(m_shown)
{}

void SeriesColorEditing::setInputColor(ArgbColor color)
{
    // Compared with the last input and not with the shown colour, so a host that repeats its old
    // colour after a save does not undo the saved one. A new input does replace it, together with
    // any pending pick.
    if (color == m_input)
        return;
    m_input = color;
    m_shown = ensureColorNotTransparent(color);
    m_pending = m_shown;
}

void SeriesColorEditing::openDialog()
{
    // Starts again from the host's colour, which drops a pick left over from a dialog closed
    // without saving.
    m_pending = ensureColorNotTransparent(m_input);
}

void SeriesColorEditing::pick(ArgbColor color)
{
    m_pending = ensureColorNotTransparent(color);
}

// Shows the pick at once and returns it for the caller to report. m_input stays as it was until
// the host sends the new colour through setInputColor.
ArgbColor SeriesColorEditing::save()
{
    m_shown = m_pending;
    return m_pending;
}

} // namespace tavrolo::graph
