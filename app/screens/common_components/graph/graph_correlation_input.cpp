/*
 * Reads correlation JSON into the chart's display data and tolerates gaps: each part is optional,
 * and an entry of the wrong type is skipped without rejecting the rest.
 */
#include "screens/common_components/graph/graph_correlation_input.h"

namespace tavrolo::graph {

namespace {

using widget_spec::Json;

QString text(const std::string &value)
{
    return QString::fromStdString(value);
}

// Returns a pointer into map, valid only as long as map is, or null when the key is absent or its
// value fails the given type test.
const Json *member(const Json &map, const char *key, bool (Json::*isKind)() const)
{
    const auto found = map.find(key);
    return found != map.end() && ((*found).*isKind)() ? &*found : nullptr;
}

QStringList textList(const Json &map, const char *key)
{
    QStringList list;
    if (const Json *values = member(map, key, &Json::is_array)) {
        for (const Json &value : *values) {
            if (value.is_string())
                list.append(text(value.get<std::string>()));
        }
    }
    return list;
}

} // namespace

std::optional<chart_core::CorrelationDisplayData>
graphCorrelationInput(const widget_spec::Json &correlationData)
{
    // An object that has members but none of the expected ones still gives a result, with its
    // parts empty.
    if (!correlationData.is_object() || correlationData.empty())
        return std::nullopt;
    chart_core::CorrelationDisplayData display;
    if (const Json *matrix = member(correlationData, "correlationMatrix", &Json::is_object)) {
        for (const auto &[name, row] : matrix->items()) {
            if (!row.is_object())
                continue;
            // The entry is created before its numbers are read, so a row without any keeps its
            // name with an empty list.
            auto &coefficients = display.correlationMatrix[text(name)];
            for (const auto &[other, r] : row.items()) {
                if (r.is_number())
                    coefficients.emplace_back(text(other), r.get<double>());
            }
        }
    }
    display.selectedMetrics = textList(correlationData, "selectedMetrics");
    if (const Json *colors = member(correlationData, "variableColors", &Json::is_object)) {
        for (const auto &[name, argb] : colors->items()) {
            // The conversion wraps to 32 bits, so 4294901760 and -65536 both give 0xFFFF0000.
            if (argb.is_number_integer())
                display.variableColors[text(name)] = {argb.get<std::uint32_t>()};
        }
    }
    display.allVariableNames = textList(correlationData, "allVariableNames");
    return display;
}

} // namespace tavrolo::graph
