/*
 * Turns chart series into lists of values and computes a Pearson coefficient for each pair of
 * lists. prepareDataForCorrelation walks the series twice: first to pick their keys and register
 * their x values with one shared CorrelationXAxis, then to write the values at the positions of
 * the finished axis. The positions may be read only after the last series is added, because a new
 * x can sort before earlier ones. NaN marks a missing value from there on, and
 * calculatePearsonCorrelation drops the pairs that contain one.
 */
#include "screens/common_components/graph/correlation_calculator.h"

#include "core/widget_spec/tavrolo_variable_keys.h"
#include "screens/common_components/graph/correlation_x_axis.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace tavrolo::graph {

namespace {

using widget_spec::Json;

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// The order is the priority: a first point with both "date" and "category" is aligned on "date".
// The same names are barred from being picked as a value in correlationValueKey.
constexpr std::array<const char *, 5> correlationXKeys = {
    "date", "week", "month", "time", "category"};

bool isCorrelationXKey(const std::string &key)
{
    return std::ranges::any_of(correlationXKeys, [&key](const char *x) { return key == x; });
}

std::optional<std::string> correlationXKey(const Json &firstPoint)
{
    for (const char *key : correlationXKeys) {
        if (firstPoint.contains(key))
            return std::string(key);
    }
    return std::nullopt;
}

// The variable's own key wins as soon as the first point contains it, even with a null there,
// which later becomes NaN. Otherwise the first numeric member that is no x key is taken: {"load":
// 80.5, "week": 12} gives "load", never "week".
std::optional<std::string> correlationValueKey(const widget_spec::TavroloVariable &variable,
                                               const Json &firstPoint)
{
    const std::string seriesKey =
        widget_spec::tavroloVariableSeriesValueKey(variable).toStdString();
    if (firstPoint.contains(seriesKey))
        return seriesKey;
    for (const auto &[key, value] : firstPoint.items()) {
        if (value.is_number() && !isCorrelationXKey(key))
            return key;
    }
    return std::nullopt;
}

// Holds pointers into the caller's input and into the axis, so it is valid only while
// prepareDataForCorrelation runs.
struct SeriesKeys
{
    const SeriesPoints *series = nullptr;
    std::optional<std::string> xKey;
    std::optional<std::string> valueKey;
    const std::vector<std::size_t> *xIds = nullptr; // per point, with an x key
};

// A linear search instead of a map keeps the insertion order, and a replaced list stays in the
// place of the first series of that name.
void storeValues(CorrelationInputData &data, const QString &name, std::vector<double> values)
{
    for (auto &[existing, list] : data.valuesByName) {
        if (existing == name) {
            list = std::move(values);
            return;
        }
    }
    data.valuesByName.emplace_back(name, std::move(values));
}

std::vector<double> valuesInPointOrder(const SeriesKeys &keys)
{
    std::vector<double> values;
    values.reserve(keys.series->second.size());
    for (const Json &point : keys.series->second) {
        const auto found = point.find(*keys.valueKey);
        // A missing or non-numeric value still takes its slot, so index i means point i in every
        // list built this way.
        values.push_back(found != point.end() && found->is_number() ? found->get<double>()
                                                                    : notANumber);
    }
    return values;
}

// Sums and counts per x, reused by every series so that only the result takes fresh memory.
struct XScratch
{
    std::vector<double> sums;
    std::vector<int> counts;
};

// Averages the values that share an x and writes them in axis order. With ids 0, 1, 0, values 4,
// 7, 8 and positions {1, 0}, the sums are {7, 12}, the counts {1, 2} and the result {7, 6}.
std::vector<double> valuesOnXOrder(const SeriesKeys &keys,
                                   const std::vector<std::size_t> &xPositions,
                                   XScratch &scratch)
{
    // assign clears what the previous series left behind but keeps the capacity.
    scratch.sums.assign(xPositions.size(), 0.0);
    scratch.counts.assign(xPositions.size(), 0);
    const std::vector<Json> &points = keys.series->second;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // noX is the largest size_t and would index far outside xPositions.
        if ((*keys.xIds)[i] == CorrelationXAxis::noX)
            continue;
        const auto value = points[i].find(*keys.valueKey);
        if (value == points[i].end() || !value->is_number())
            continue;
        const std::size_t index = xPositions[(*keys.xIds)[i]];
        scratch.sums[index] += value->get<double>();
        ++scratch.counts[index];
    }
    std::vector<double> means;
    means.reserve(xPositions.size());
    for (std::size_t i = 0; i < xPositions.size(); ++i) {
        // An x without a number for this series becomes NaN and not 0, so the pair is left out
        // instead of distorting the coefficient.
        means.push_back(scratch.counts[i] > 0 ? scratch.sums[i] / scratch.counts[i] : notANumber);
    }
    return means;
}

} // namespace

// A NaN result does not tell an unknown name from a pair without a coefficient, since both read
// the same.
double CorrelationMatrix::at(const QString &row, const QString &column) const
{
    for (const auto &[name, coefficients] : correlationMatrix) {
        if (name != row)
            continue;
        for (const auto &[other, coefficient] : coefficients) {
            if (other == column)
                return coefficient;
        }
    }
    return notANumber;
}

widget_spec::Json CorrelationMatrix::toMap() const
{
    Json map = Json::object();
    for (const auto &[name, coefficients] : correlationMatrix) {
        Json inner = Json::object();
        for (const auto &[other, coefficient] : coefficients)
            inner[other.toStdString()] = coefficient;
        map[name.toStdString()] = std::move(inner);
    }
    return map;
}

QString getVariableDisplayName(const widget_spec::TavroloVariable &variable)
{
    return variable.name.isEmpty() ? variable.metric : variable.name;
}

CorrelationInputData prepareDataForCorrelation(const std::vector<SeriesPoints> &input)
{
    std::vector<SeriesKeys> keys;
    CorrelationXAxis xAxis;
    for (const SeriesPoints &series : input) {
        if (series.second.empty())
            continue;
        const Json &first = series.second.front();
        SeriesKeys entry{
            &series, correlationXKey(first), correlationValueKey(series.first, first), nullptr};
        // The pointer stays good while further series are added, because the axis never moves a
        // list it has handed out.
        if (entry.xKey)
            entry.xIds = &xAxis.addPoints(series.second, *entry.xKey);
        keys.push_back(std::move(entry));
    }
    const std::vector<std::size_t> xPositions = xAxis.positions();

    CorrelationInputData data;
    XScratch scratch;
    for (const SeriesKeys &entry : keys) {
        // Such a series has already put its x values on the axis, so the other lists may hold
        // extra NaN slots, which do not change their coefficients.
        if (!entry.valueKey)
            continue;
        std::vector<double> values =
            entry.xKey ? valuesOnXOrder(entry, xPositions, scratch) : valuesInPointOrder(entry);
        // The list is empty only when the series has an x key but no point of any series gave a
        // usable x.
        if (!values.empty())
            storeValues(data, getVariableDisplayName(entry.series->first), std::move(values));
    }
    return data;
}

CorrelationMatrix calculateCorrelationMatrix(const CorrelationInputData &input)
{
    const auto &series = input.valuesByName;
    const std::size_t n = series.size();
    // Starting at 1.0 fills the diagonal, which the loops skip; a constant series therefore has
    // 1.0 with itself and NaN with the others.
    std::vector<std::vector<double>> coefficients(n, std::vector<double>(n, 1.0));
    for (std::size_t i = 0; i < n; ++i) {
        // Starting at i + 1 visits each pair once: four series need 6 calculations instead of 16.
        for (std::size_t j = i + 1; j < n; ++j) {
            const double r = calculatePearsonCorrelation(series[i].second, series[j].second);
            coefficients[i][j] = r;
            coefficients[j][i] = r;
        }
    }
    CorrelationMatrix matrix;
    matrix.correlationMatrix.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        std::vector<std::pair<QString, double>> row;
        row.reserve(n);
        for (std::size_t j = 0; j < n; ++j)
            row.emplace_back(series[j].first, coefficients[i][j]);
        matrix.correlationMatrix.emplace_back(series[i].first, std::move(row));
    }
    return matrix;
}

// The means come from the usable pairs alone, so both passes must apply the same filter. For xs 1,
// 2, 3 and ys 1, 3, 2 both means are 2, sxy is 1, sxx and syy are 2, and the result is 1 / 2 =
// 0.5.
double calculatePearsonCorrelation(const std::vector<double> &xs, const std::vector<double> &ys)
{
    if (xs.empty() || xs.size() != ys.size())
        return notANumber;
    const auto usable = [&xs, &ys](std::size_t i) {
        return std::isfinite(xs[i]) && std::isfinite(ys[i]);
    };
    std::size_t pairs = 0;
    double sumX = 0.0;
    double sumY = 0.0;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        if (!usable(i))
            continue;
        ++pairs;
        sumX += xs[i];
        sumY += ys[i];
    }
    // Two distinct points always lie on a line and would give 1 or -1 whatever the data means.
    if (pairs < 3)
        return notANumber;
    const double meanX = sumX / static_cast<double>(pairs);
    const double meanY = sumY / static_cast<double>(pairs);
    double sxy = 0.0;
    double sxx = 0.0;
    double syy = 0.0;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        if (!usable(i))
            continue;
        sxy += (xs[i] - meanX) * (ys[i] - meanY);
        sxx += (xs[i] - meanX) * (xs[i] - meanX);
        syy += (ys[i] - meanY) * (ys[i] - meanY);
    }
    const double d = std::sqrt(sxx * syy);
    // A side without variation makes its sum of squares 0, and the division below would be 0 / 0.
    if (d == 0.0)
        return notANumber;
    // Rounding can push the quotient slightly past 1 or -1.
    return std::clamp(sxy / d, -1.0, 1.0);
}

} // namespace tavrolo::graph
