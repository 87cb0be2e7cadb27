/*
 * Computes the graph editor's decisions in free functions that keep no state: each takes a widget
 * definition, a configuration, a series list or a plain choice and returns a new value, leaving
 * the caller's copy as it was. GraphWidgetEditorController uses them to work out the next
 * configuration from an edit, and specFromGraphConfig then folds that configuration back into a
 * widget definition. Series are looked up by key, and an unknown key leads to an unchanged list,
 * an empty optional or a fallback label, not to an error. The x-axis functions share one set of
 * axis values, which has to stay in step between the label table and the two lists.
 */
#include "screens/common_components/graph/graph_editor/graph_editor_rules.h"

#include "core/widget_spec/tavrolo_variable_keys.h"
#include "screens/common_components/graph/graph_config_from_spec.h"
#include "screens/common_components/graph/graph_metric_list/graph_series_edits.h"
#include "screens/common_components/graph/graph_metric_list/graph_variable_rules.h"
#include "ui_kit/chart_core/chart_legend.h"
#include "ui_kit/chart_core/graph_model_mapper.h"

#include <algorithm>
#include <array>

namespace tavrolo::graph {

using widget_spec::GraphType;
using widget_spec::TavroloVariable;
using widget_spec::XAxisType;

namespace {

// Indexed by the enumerator's value, so the order must match Compact, Normal, Tall. A reordered
// enum would silently write another height.
constexpr std::array<int, 3> heightRows = {2, 4, 6};

widget_spec::WidgetData emittedData(const widget_spec::WidgetData &current,
                                    const chart_core::GraphConfiguration &config,
                                    std::vector<widget_spec::QueryMetric> metrics)
{
    // An inline dataset that still fits the metrics is returned whole. The configuration's filters
    // and time range enter the result only through the query built below.
    if (const auto *inlineData = std::get_if<widget_spec::InlineDatasetData>(&current.source());
        inlineData && preservesInlineChartData(*inlineData, metrics)) {
        return current;
    }
    widget_spec::MetricsQueryData query;
    // These four settings are taken from the former query, so without this copy each edit would
    // reset them. If the source was not a query, they keep their defaults.
    if (const auto *former = std::get_if<widget_spec::MetricsQueryData>(&current.source())) {
        query.dataset = former->dataset;
        query.sourceMergeStrategy = former->sourceMergeStrategy;
        query.fillMissingPoints = former->fillMissingPoints;
        query.includeTags = former->includeTags;
    }
    query.metrics = std::move(metrics);
    query.filters = config.filters;
    query.timeRange = config.timeRange;
    return query;
}

} // namespace

int mobileHeightRows(MobileWidgetHeight height)
{
    return heightRows.at(static_cast<std::size_t>(height));
}

MobileWidgetHeight mobileHeightFromRows(std::optional<int> rows)
{
    // Reading is coarser than writing: a stored 3 reads as Normal, and choosing Normal then writes
    // 4. Zero and negative counts read as Compact.
    if (!rows) {
        return MobileWidgetHeight::Normal;
    }
    if (*rows <= 2) {
        return MobileWidgetHeight::Compact;
    }
    return *rows <= 4 ? MobileWidgetHeight::Normal : MobileWidgetHeight::Tall;
}

widget_spec::TavroloWidgetSpecV2 withMobileHeight(const widget_spec::TavroloWidgetSpecV2 &spec,
                                                  MobileWidgetHeight height)
{
    return spec.copyWithLayout([height](widget_spec::WidgetLayout &layout) {
        layout.smallScreenHeight = mobileHeightRows(height);
    });
}

bool isCalendarAxis(XAxisType axis)
{
    return axis == XAxisType::Date || axis == XAxisType::Week || axis == XAxisType::Month;
}

MobileXAxisChoice mobileXAxisChoice(XAxisType stored, bool otherFlag)
{
    // Week without the flag fills the segment. Week with the flag leaves both values empty, so
    // "Other" is shown with nothing chosen in its dropdown. Hour goes to the dropdown whatever the
    // flag says.
    const bool calendar = isCalendarAxis(stored);
    if (calendar && !otherFlag) {
        return {.segment = stored, .otherDropdownValue = std::nullopt};
    }
    return {.segment = std::nullopt,
            .otherDropdownValue = calendar ? std::nullopt : std::optional<XAxisType>(stored)};
}

bool preservesInlineChartData(const widget_spec::InlineDatasetData &data,
                              const std::vector<widget_spec::QueryMetric> &metrics)
{
    // The x field does not count as a value field. With xField "day" and the fields "day" and
    // "steps", only "steps" does.
    const auto isValueField = [&data](const QString &key) {
        return !key.isEmpty() && key != data.xField
               && std::ranges::any_of(data.fields,
                                      [&key](const auto &field) { return field.key == key; });
    };
    // Empty metrics need their own case: all_of over an empty list is true and would keep a
    // dataset whose last series was just removed.
    if (metrics.empty()) {
        return std::ranges::none_of(data.fields,
                                    [&](const auto &field) { return isValueField(field.key); });
    }
    return std::ranges::all_of(metrics, [&](const widget_spec::QueryMetric &metric) {
        // A metric with key "a" over the metric "steps" fails here even if "steps" is a field, and
        // emittedData then builds a query.
        return metric.key == metric.metric && isValueField(metric.key);
    });
}

widget_spec::TavroloWidgetSpecV2 specFromGraphConfig(const widget_spec::TavroloWidgetSpecV2 &spec,
                                                     const chart_core::GraphConfiguration &config)
{
    // Only data and presentation are passed, so the small-screen height set by withMobileHeight is
    // not derived from the configuration.
    return spec.copyWith(
        {.data = emittedData(
             spec.data(), config, chart_core::queryMetricsFromTavroloVariables(config.metrics)),
         .presentation = chartPresentationOf(config)});
}

bool isComparableSeriesType(GraphType type)
{
    return type == GraphType::Line || type == GraphType::SmoothLine || type == GraphType::Area
           || type == GraphType::Point;
}

QStringList comparableSeriesKeys(const std::vector<TavroloVariable> &series)
{
    // Keys follow the series order, and a key shared by two series appears twice.
    QStringList keys;
    for (const TavroloVariable &item : series) {
        if (isComparableSeriesType(item.type)) {
            keys.append(item.key);
        }
    }
    return keys;
}

chart_core::GraphConfiguration withDifferenceShown(const chart_core::GraphConfiguration &config,
                                                   bool shown)
{
    chart_core::GraphConfiguration next = config;
    next.fillBetweenPeriodOverPeriod = shown;
    const QStringList comparable = comparableSeriesKeys(config.metrics);
    // A stored pair is kept as it is, and switching off does not clear it, so it is there when the
    // display is switched on again. Comparable keys a, a, b give {a, b}; a, a gives {a, a}, where
    // at(1) is valid because the size was checked.
    if (shown && next.differenceSeriesKeys.size() < 2 && comparable.size() >= 2) {
        const QString first = comparable.front();
        const auto other =
            std::ranges::find_if(comparable, [&first](const QString &key) { return key != first; });
        next.differenceSeriesKeys = {first, other != comparable.end() ? *other : comparable.at(1)};
    }
    return next;
}

QStringList differencePair(const std::optional<QString> &a, const std::optional<QString> &b)
{
    QStringList pair;
    if (a) {
        pair.append(*a);
    }
    // Equal choices give one key, and B alone becomes the first entry. A list of one therefore
    // does not tell which dropdown it came from.
    if (b && (!a || *b != *a)) {
        pair.append(*b);
    }
    return pair;
}

QStringList differenceChoices(const std::vector<TavroloVariable> &series,
                              const std::optional<QString> &otherKey)
{
    QStringList keys = comparableSeriesKeys(series);
    if (otherKey) {
        keys.removeAll(*otherKey);
    }
    return keys;
}

QString differenceKeyLabel(const std::vector<TavroloVariable> &series, const QString &key)
{
    // One pass does both jobs: it returns on the first comparable series with the key and
    // remembers the first comparable one as a fallback. With no comparable series the label is
    // empty.
    const TavroloVariable *first = nullptr;
    for (const TavroloVariable &item : series) {
        if (!isComparableSeriesType(item.type)) {
            continue;
        }
        if (item.key == key) {
            return seriesDisplayLabel(item);
        }
        if (!first) {
            first = &item;
        }
    }
    return first ? seriesDisplayLabel(*first) : QString();
}

std::optional<std::vector<TavroloVariable>>
withSeriesCopy(const std::vector<TavroloVariable> &series, const QString &key)
{
    const auto found = std::ranges::find_if(
        series, [&key](const TavroloVariable &item) { return item.key == key; });
    if (found == series.end()) {
        return std::nullopt;
    }
    std::vector<TavroloVariable> next = series;
    // The position is the size before the append, so a copy made among 3 series gets position 3.
    // newSeriesKey is passed as a function, not as a finished key.
    next.push_back(widget_spec::cloneTavroloVariableWithFreshKeys(
        *found, newSeriesKey, static_cast<int>(series.size()), createRandomColorWithOpacity()));
    return next;
}

widget_spec::TavroloTimeRange
shownGraphTimeRange(const std::optional<widget_spec::TavroloTimeRange> &range, common::DateTime now)
{
    if (range) {
        return *range;
    }
    // 30 days are 2,592,000 seconds, or 2,592,000,000,000 microseconds, which needs 64 bits. The
    // start takes over the UTC flag of now, so both ends are read in the same zone.
    constexpr std::int64_t thirtyDaysUs = 2'592'000LL * 1'000'000LL;
    return {.start = common::DateTime::fromMicrosecondsSinceEpoch(
                now.microsecondsSinceEpoch() - thirtyDaysUs, now.isUtc()),
            .end = now,
            .type = widget_spec::TavroloTimeRangeQuickSelection::Custom};
}

QString xAxisDesktopLabel(widget_spec::XAxisType axis)
{
    return xAxisMobileLabel(axis, false);
}

QString xAxisMobileLabel(widget_spec::XAxisType axis, bool finnish)
{
    using widget_spec::XAxisType;

    struct Labels
    {
        XAxisType axis;
        const char16_t *english;
        const char16_t *finnish;
    };

    // Rows are found by axis, so their order is free. An axis without a row gets an empty label,
    // so a new one needs a row here.
    static constexpr Labels labels[] = {{XAxisType::IntraDay, u"Intraday", u"Päivän sisällä"},
                                        {XAxisType::Minute, u"Minute", u"Minuutti"},
                                        {XAxisType::Hour, u"Hour", u"Tunti"},
                                        {XAxisType::Date, u"Date", u"Päivä"},
                                        {XAxisType::Month, u"Month", u"Kuukausi"},
                                        {XAxisType::Week, u"Week", u"Viikko"},
                                        {XAxisType::Category, u"Category", u"Luokka"},
                                        {XAxisType::Record, u"Record", u"Tietue"}};
    for (const Labels &entry : labels) {
        if (entry.axis == axis) {
            return QString::fromUtf16(finnish ? entry.finnish : entry.english);
        }
    }
    return {};
}

std::vector<widget_spec::XAxisType> allXAxisTypes()
{
    using widget_spec::XAxisType;
    return {XAxisType::IntraDay,
            XAxisType::Minute,
            XAxisType::Hour,
            XAxisType::Date,
            XAxisType::Month,
            XAxisType::Week,
            XAxisType::Category,
            XAxisType::Record};
}

// Must stay allXAxisTypes() without the axes isCalendarAxis accepts. Otherwise mobileXAxisChoice
// could give the dropdown a value it does not offer.
std::vector<widget_spec::XAxisType> otherXAxisTypes()
{
    using widget_spec::XAxisType;
    return {XAxisType::IntraDay,
            XAxisType::Minute,
            XAxisType::Hour,
            XAxisType::Category,
            XAxisType::Record};
}

chart_core::GraphConfiguration withCorrelationsShown(const chart_core::GraphConfiguration &config,
                                                     bool shown)
{
    chart_core::GraphConfiguration next = config;
    next.showCorrelations = shown;
    // Flag and mode change together, so switching on replaces any mode stored before. The selected
    // metrics are left alone and come back with the next switch on.
    next.correlationMode =
        shown ? widget_spec::CorrelationMode::Heatmap : widget_spec::CorrelationMode::None;
    return next;
}

QString seriesDisplayLabel(const TavroloVariable &series)
{
    return chart_core::legendDisplayName(series);
}

QStringList
toggledCorrelationMetric(const QStringList &selected, const QString &label, bool checked)
{
    QStringList next = selected;
    // Checking a selected label again changes nothing, so no duplicate is added. Unchecking
    // removes every copy of the label.
    if (checked && !next.contains(label)) {
        next.append(label);
    } else if (!checked) {
        next.removeAll(label);
    }
    return next;
}

TavroloVariable blankSeries(QString key, widget_spec::ArgbColor color, int position)
{
    TavroloVariable series;
    series.key = std::move(key);
    series.color = color;
    // Line is a comparable type, so a new series counts for the difference pair at once.
    series.type = GraphType::Line;
    series.calculationType = widget_spec::CalculationType::Average;
    series.position = position;
    series.showAverage = true;
    series.showMin = true;
    series.showMax = true;
    return series;
}

std::vector<TavroloVariable>
movedSeries(std::vector<TavroloVariable> series, const QString &key, int direction)
{
    const auto found = std::ranges::find_if(
        series, [&key](const TavroloVariable &item) { return item.key == key; });
    if (found == series.end()) {
        return series;
    }
    const auto index = static_cast<std::ptrdiff_t>(found - series.begin());
    // Signed arithmetic lets the step above the first entry become -1, which the next check
    // catches; an unsigned index would wrap round.
    const std::ptrdiff_t neighbour = index + direction;
    if (neighbour < 0 || neighbour >= static_cast<std::ptrdiff_t>(series.size())) {
        return series;
    }
    TavroloVariable &a = series[static_cast<std::size_t>(index)];
    TavroloVariable &b = series[static_cast<std::size_t>(neighbour)];
    // The positions are swapped first, then the whole series, so each place in the list keeps its
    // number. Moving B up in [A 0, B 1] gives [B 0, A 1]; without the first swap it would be [B 1,
    // A 0], and list order and positions would disagree.
    std::swap(a.position, b.position);
    std::swap(a, b);
    return series;
}

std::vector<TavroloVariable> seriesWithoutTimeRange(std::vector<TavroloVariable> series,
                                                    const QString &key)
{
    for (TavroloVariable &item : series) {
        if (item.key == key) {
            item.timeRange.reset();
        }
    }
    return series;
}

bool editorColumnsSideBySide(GraphEditorSection section, bool split, int width)
{
    // A single section stays stacked at any width, even when split is asked. For all sections
    // without split, 979 px stacks and 980 px does not.
    return section == GraphEditorSection::All && (split || width >= 980);
}

} // namespace tavrolo::graph
