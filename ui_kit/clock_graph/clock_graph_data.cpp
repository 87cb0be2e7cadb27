#include "ui_kit/clock_graph/clock_graph_data.h"

#include "common/number_format.h"
#include "core/widget_spec/json_lists.h"

#include <QHashFunctions>

namespace tavrolo::clock_graph {

namespace {

std::string isoText(const common::DateTime &time)
{
    return time.toIso8601String().toStdString();
}

QString realText(double value)
{
    return common::formatDoubleShortest(value);
}

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString jsonText(const Json &map)
{
    return QString::fromStdString(map.dump());
}

std::size_t hashTime(const common::DateTime &time, std::size_t seed)
{
    return common::qHash(time, seed);
}

} // namespace

Json ClockGraphPoint::toMap() const
{
    return {{"type", "point"},
            {"time", isoText(time)},
            {"color", color.argb},
            {"label", label.toStdString()}};
}

QString ClockGraphPoint::toJson() const
{
    return jsonText(toMap());
}

QString ClockGraphPoint::toString() const
{
    return QStringLiteral("ClockGraphPoint(time: %1, label: %2)").arg(time.toString(), label);
}

Json ClockGraphRange::toMap() const
{
    return {{"type", "range"},
            {"time", isoText(time)},
            {"endTime", isoText(endTime)},
            {"wrapsAround", wrapsAround},
            {"intensity", intensity ? Json(*intensity) : Json(nullptr)},
            {"color", color.argb},
            {"label", label.toStdString()}};
}

QString ClockGraphRange::toJson() const
{
    return jsonText(toMap());
}

QString ClockGraphRange::toString() const
{
    return QStringLiteral("ClockGraphRange(start: %1, end: %2, label: %3, wrapsAround: %4)")
        .arg(time.toString(), endTime.toString(), label, boolText(wrapsAround));
}

Json ClockGraphCluster::toMap() const
{
    return {{"type", "cluster"},
            {"time", isoText(time)},
            {"minTime", isoText(minTime)},
            {"maxTime", isoText(maxTime)},
            {"intensity", intensity},
            {"count", count},
            {"variable", variable.toStdString()},
            {"color", color.argb},
            {"label", label.toStdString()}};
}

QString ClockGraphCluster::toJson() const
{
    return jsonText(toMap());
}

QString ClockGraphCluster::toString() const
{
    return QStringLiteral("ClockGraphCluster(avg: %1, min: %2, max: %3, intensity: %4, count: %5, "
                          "variable: %6)")
        .arg(time.toString(),
             minTime.toString(),
             maxTime.toString(),
             realText(intensity),
             QString::number(count),
             variable);
}

Json KDESample::toMap() const
{
    return {{"time", isoText(time)}, {"density", density}};
}

ClockGraphKDECurve ClockGraphKDECurve::create(QString variable,
                                              std::vector<KDESample> samples,
                                              ArgbColor color,
                                              QString label)
{
    const common::DateTime time = samples.empty() ? common::DateTime::now() : samples.front().time;
    return {.time = time,
            .variable = std::move(variable),
            .samples = std::move(samples),
            .maxDensity = 1.0,
            .color = color,
            .label = std::move(label)};
}

Json ClockGraphKDECurve::toMap() const
{
    return {{"type", "kde"},
            {"variable", variable.toStdString()},
            {"samples", widget_spec::toMapList(samples)},
            {"maxDensity", maxDensity},
            {"color", color.argb},
            {"label", label.toStdString()}};
}

QString ClockGraphKDECurve::toJson() const
{
    return jsonText(toMap());
}

QString ClockGraphKDECurve::toString() const
{
    return QStringLiteral("ClockGraphKDECurve(variable: %1, samples: %2, maxDensity: %3)")
        .arg(variable, QString::number(samples.size()), realText(maxDensity));
}

bool ClockGraphKDECurve::operator==(const ClockGraphKDECurve &other) const
{
    return variable == other.variable && samples.size() == other.samples.size()
           && maxDensity == other.maxDensity && color == other.color && label == other.label;
}

Json ClockGraphAverageIndicator::toMap() const
{
    return {{"type", "average"},
            {"time", isoText(time)},
            {"variable", variable.toStdString()},
            {"color", color.argb},
            {"label", label.toStdString()}};
}

QString ClockGraphAverageIndicator::toJson() const
{
    return jsonText(toMap());
}

QString ClockGraphAverageIndicator::toString() const
{
    return QStringLiteral("ClockGraphAverageIndicator(time: %1, variable: %2, label: %3)")
        .arg(time.toString(), variable, label);
}

const common::DateTime &itemTime(const ClockGraphItem &item)
{
    return std::visit([](const auto &kind) -> const common::DateTime & { return kind.time; }, item);
}

ArgbColor itemColor(const ClockGraphItem &item)
{
    return std::visit([](const auto &kind) { return kind.color; }, item);
}

const QString &itemLabel(const ClockGraphItem &item)
{
    return std::visit([](const auto &kind) -> const QString & { return kind.label; }, item);
}

Json itemToMap(const ClockGraphItem &item)
{
    return std::visit([](const auto &kind) { return kind.toMap(); }, item);
}

std::size_t qHash(const ClockGraphRange &range, std::size_t seed)
{
    seed = hashTime(range.time, seed);
    seed = hashTime(range.endTime, seed);
    return qHashMulti(seed,
                      range.wrapsAround,
                      range.intensity.has_value(),
                      range.intensity.value_or(0.0),
                      range.color.argb,
                      range.label);
}

std::size_t qHash(const ClockGraphCluster &cluster, std::size_t seed)
{
    seed = hashTime(cluster.time, seed);
    seed = hashTime(cluster.minTime, seed);
    seed = hashTime(cluster.maxTime, seed);
    return qHashMulti(seed,
                      cluster.intensity,
                      cluster.count,
                      cluster.variable,
                      cluster.color.argb,
                      cluster.label);
}

std::size_t qHash(const ClockGraphKDECurve &curve, std::size_t seed)
{
    return qHashMulti(seed,
                      curve.variable,
                      curve.samples.size(),
                      curve.maxDensity,
                      curve.color.argb,
                      curve.label);
}

std::size_t qHash(const ClockGraphAverageIndicator &average, std::size_t seed)
{
    return qHashMulti(
        hashTime(average.time, seed), average.variable, average.color.argb, average.label);
}

} // namespace tavrolo::clock_graph
