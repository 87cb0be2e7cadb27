/*
 * Computes how strongly pairs of series move together. prepareDataForCorrelation lays the series
 * out on one shared, sorted axis of x values, so that the same index means the same x in each list
 * laid out this way. calculateCorrelationMatrix then compares the lists index by index through
 * calculatePearsonCorrelation, which drops pairs with a missing side. NaN means "no value" in the
 * lists and "no result" among the coefficients.
 */
#include "common_components/graph/correlation_calculator.h"

#include "tavrolo_ui_library/widget_spec/tavrolo_variable_keys.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>

namespace tavrolo::graph {

namespace {

using widget_spec::Json;

// NaN is unequal even to itself, so test for it with std::isnan, not with ==.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// The order is a priority: a point with both "date" and "month" is placed by "date".
constexpr std::array<const char *, 5> correlationXKeys = {
    "date", "week", "month", "time", "category"};

bool isCorrelationXKey(const std::string &key)
{
    return std::ranges::any_of(correlationXKeys, [&key](const char *x) { return key == x; });
}

// The first point decides for its whole series; later points without this key are left out of the
// axis.
std::optional<std::string> correlationXKey(const Json &firstPoint)
{
    for (const char *key : correlationXKeys) {
        if (firstPoint.contains(key))
            return std::string(key);
    }
    return std::nullopt;
}

// Prefers the key derived from the variable, then falls back on the first numeric field. X keys
// are passed over there, as a "time" in epoch milliseconds is a number too and would be taken for
// the measured value.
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

// Strings by code units, numbers by value (epoch milliseconds are numbers), others by text.
bool xValueLess(const Json &a, const Json &b)
{
    // ISO dates sort in time order this way: "2025-01-09" comes before "2025-01-10".
    if (a.is_string() && b.is_string())
        return QString::fromStdString(a.get<std::string>())
               < QString::fromStdString(b.get<std::string>());
    if (a.is_number() && b.is_number())
        return a.get<double>() < b.get<double>();
    return a.dump() < b.dump();
}

// What the first pass found out about one series. The pointer leads into the caller's input, so an
// entry must not outlive that call. A missing xKey means point order; a missing valueKey drops the
// series.
struct SeriesKeys
{
    const SeriesPoints *series = nullptr;
    std::optional<std::string> xKey;
    std::optional<std::string> valueKey;
};

// A repeated name replaces the earlier values but keeps their place, so names stay unique and a
// row can be looked up by name.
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

// Needs valueKey to be set. A point without a number gives NaN instead of being skipped, or the
// later values would move to the wrong index.
std::vector<double> valuesInPointOrder(const SeriesKeys &keys)
{
    std::vector<double> values;
    values.reserve(keys.series->second.size());
    for (const Json &point : keys.series->second) {
        const auto found = point.find(*keys.valueKey);
        values.push_back(found != point.end() && found->is_number() ? found->get<double>()
                                                                    : notANumber);
    }
    return values;
}

// Averages the points that share an x: 4 and 8 on one date give 12 / 2 = 6. An x this series lacks
// becomes NaN, so the result is as long as the whole axis. Needs both keys to be set.
std::vector<double> valuesOnXOrder(const SeriesKeys &keys,
                                   const std::unordered_map<std::string, std::size_t> &xIndex)
{
    std::vector<double> sums(xIndex.size(), 0.0);
    std::vector<int> counts(xIndex.size(), 0);
    for (const Json &point : keys.series->second) {
        const auto x = point.find(*keys.xKey);
        const auto value = point.find(*keys.valueKey);
        if (x == point.end() || x->is_null() || value == point.end() || !value->is_number())
            continue;
        // The lookup cannot fail: the first pass entered each non-null x of this series under the
        // same dumped text.
        const std::size_t index = xIndex.at(x->dump());
        sums[index] += value->get<double>();
        ++counts[index];
    }
    for (std::size_t i = 0; i < sums.size(); ++i)
        sums[i] = counts[i] > 0 ? sums[i] / counts[i] : notANumber;
    return sums;
}

} // namespace

// An unknown name gives NaN, just like a coefficient that could not be computed.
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
        // A NaN coefficient is stored as a number and turns into null when the JSON is written
        // out.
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

// Works in two passes, since the axis must hold the x values of all series before one can be laid
// out on it. Days 1 to 3 in one series and 2 to 4 in another give an axis of four: the first list
// ends with NaN, the second begins with it, and two full pairs remain.
CorrelationInputData prepareDataForCorrelation(const std::vector<SeriesPoints> &input)
{
    std::vector<SeriesKeys> keys;
    std::unordered_map<std::string, Json> xValues;
    for (const SeriesPoints &series : input) {
        if (series.second.empty())
            continue;
        const Json &first = series.second.front();
        SeriesKeys entry{&series, correlationXKey(first), correlationValueKey(series.first, first)};
        if (entry.xKey) {
            for (const Json &point : series.second) {
                const auto x = point.find(*entry.xKey);
                // The dumped text serves as the key, so the string "1", dumped with its quotes,
                // stays apart from the number 1.
                if (x != point.end() && !x->is_null())
                    xValues.try_emplace(x->dump(), *x);
            }
        }
        keys.push_back(std::move(entry));
    }
    std::vector<const Json *> xOrder;
    xOrder.reserve(xValues.size());
    for (const auto &[text, value] : xValues)
        xOrder.push_back(&value);
    // The hash map has no order of its own. The pointers stay valid because xValues no longer
    // changes.
    std::ranges::sort(xOrder, [](const Json *a, const Json *b) { return xValueLess(*a, *b); });
    std::unordered_map<std::string, std::size_t> xIndex;
    for (std::size_t i = 0; i < xOrder.size(); ++i)
        xIndex.emplace(xOrder[i]->dump(), i);

    CorrelationInputData data;
    for (const SeriesKeys &entry : keys) {
        if (!entry.valueKey)
            continue;
        std::vector<double> values =
            entry.xKey ? valuesOnXOrder(entry, xIndex) : valuesInPointOrder(entry);
        // The list is empty when no series yielded a non-null x; such a series gets no row.
        if (!values.empty())
            storeValues(data, getVariableDisplayName(entry.series->first), std::move(values));
    }
    return data;
}

CorrelationMatrix calculateCorrelationMatrix(const CorrelationInputData &input)
{
    const auto &series = input.valuesByName;
    const std::size_t n = series.size();
    // The diagonal keeps this 1.0 and is not computed, even for a constant series. The coefficient
    // is symmetric, so only the pairs above the diagonal are worked out: 6 for four series.
    std::vector<std::vector<double>> coefficients(n, std::vector<double>(n, 1.0));
    for (std::size_t i = 0; i < n; ++i) {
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

// Divides the co-variation by the root of the product of both variations. For 1, 2, 3 and 2, 4, 6
// the means are 2 and 4, sxy is 4, sxx 2 and syy 8, so d is 4 and the result 1.
double calculatePearsonCorrelation(const std::vector<double> &xs, const std::vector<double> &ys)
{
    if (xs.empty() || xs.size() != ys.size())
        return notANumber;
    std::vector<std::pair<double, double>> pairs;
    pairs.reserve(xs.size());
    for (std::size_t i = 0; i < xs.size(); ++i) {
        if (std::isfinite(xs[i]) && std::isfinite(ys[i]))
            pairs.emplace_back(xs[i], ys[i]);
    }
    // Two points always lie on a line and would give 1 or -1 whatever they mean, so three full
    // pairs are required.
    if (pairs.size() < 3)
        return notANumber;
    double sumX = 0.0;
    double sumY = 0.0;
    for (const auto &[x, y] : pairs) {
        sumX += x;
        sumY += y;
    }
    const double meanX = sumX / static_cast<double>(pairs.size());
    const double meanY = sumY / static_cast<double>(pairs.size());
    double sxy = 0.0;
    double sxx = 0.0;
    double syy = 0.0;
    for (const auto &[x, y] : pairs) {
        sxy += (x - meanX) * (y - meanY);
        sxx += (x - meanX) * (x - meanX);
        syy += (y - meanY) * (y - meanY);
    }
    const double d = std::sqrt(sxx * syy);
    // Zero when a series does not vary; the division would have no meaning.
    if (d == 0.0)
        return notANumber;
    // Rounding can carry the quotient slightly past 1 or -1.
    return std::clamp(sxy / d, -1.0, 1.0);
}

} // namespace tavrolo::graph
