#include "ui_kit/clock_graph/clock_graph_configuration.h"

#include "core/widget_spec/json_lists.h"

#include <QHashFunctions>
#include <QStringList>

#include <string>

namespace tavrolo::clock_graph {

namespace {

using widget_spec::enumName;
using widget_spec::enumTextForm;
using widget_spec::Json;

template<typename E>
std::string nameOf(E value)
{
    return std::string(enumName(value));
}

QStringList filterTexts(const std::vector<widget_spec::TavroloFilter> &filters)
{
    QStringList texts;
    for (const auto &filter : filters)
        texts.append(filter.toString());
    return texts;
}

} // namespace

Json ClockGraphConfiguration::toMap() const
{
    return {{"id", id.toStdString()},
            {"clockFormat", nameOf(clockFormat)},
            {"filters", widget_spec::toMapList(filters)},
            {"showNumbers", showNumbers},
            {"showTicks", showTicks},
            {"showLabels", showLabels},
            {"viewMode", viewMode ? Json(nameOf(*viewMode)) : Json(nullptr)},
            {"customColors", nullptr},
            {"displayMode", nameOf(displayMode)},
            {"selectedIntegration",
             selectedIntegration ? Json(selectedIntegration->toStdString()) : Json(nullptr)},
            {"showAverages", showAverages}};
}

QString ClockGraphConfiguration::toJson() const
{
    return QString::fromStdString(toMap().dump());
}

QString ClockGraphConfiguration::toString() const
{
    return QStringLiteral(
               "ClockGraphConfiguration(id: %1, clockFormat: %2, filters: [%3], displayMode: %4)")
        .arg(id,
             enumTextForm(clockFormat),
             filterTexts(filters).join(QStringLiteral(", ")),
             enumTextForm(displayMode));
}

bool ClockGraphConfiguration::operator==(const ClockGraphConfiguration &other) const
{
    return id == other.id && clockFormat == other.clockFormat
           && filterTexts(filters) == filterTexts(other.filters) && showNumbers == other.showNumbers
           && showTicks == other.showTicks && showLabels == other.showLabels
           && viewMode == other.viewMode && displayMode == other.displayMode
           && selectedIntegration == other.selectedIntegration
           && showAverages == other.showAverages;
}

std::size_t qHash(const ClockGraphConfiguration &configuration, std::size_t seed)
{
    return qHashMulti(seed,
                      configuration.id,
                      static_cast<int>(configuration.clockFormat),
                      filterTexts(configuration.filters),
                      configuration.showNumbers,
                      configuration.showTicks,
                      configuration.showLabels,
                      configuration.viewMode ? static_cast<int>(*configuration.viewMode) : -1,
                      static_cast<int>(configuration.displayMode),
                      configuration.selectedIntegration.value_or(QString()),
                      configuration.showAverages);
}

} // namespace tavrolo::clock_graph
