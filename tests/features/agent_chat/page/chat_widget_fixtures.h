#pragma once

#include "tavrolo_ui_library/widget_spec/model_read_error.h"

#include <QString>

namespace tavrolo::agent_chat::testing {

/// A version-2 chart of the weekly distance over a metrics query, as the assistant writes it.
inline QString chartWidgetJson(const QString &title = QStringLiteral("Weekly distance"))
{
    return QStringLiteral(
               R"({"version":2,"title":"%1","kind":"visualization",)"
               R"("layout":{"x":0,"y":0,"z":0,"width":4,"height":3,"hideHeader":false},)"
               R"("data":{"type":"metricsQuery","metrics":[{"key":"d","metric":"training.distance",)"
               R"("name":"Distance","calculationType":"sum","filters":[]}],"filters":[]},)"
               R"("presentation":{"view":"chart","series":[{"key":"d","graphType":"bar",)"
               R"("position":0}]},)"
               R"("timeRange":{"start":null,"end":null,"type":"currentCalendarYear"},"filters":[]})")
        .arg(title);
}

inline widget_spec::Json chartWidgetConfig()
{
    return widget_spec::Json::parse(chartWidgetJson().toStdString());
}

/// A chart over rows of its own, as the application builds one from a code run's result.
inline QString inlineChartWidgetJson()
{
    return QStringLiteral(
        R"({"version":2,"id":"run-chart","title":"Load","kind":"visualization",)"
        R"("layout":{"x":0,"y":0,"z":0,"width":5,"height":4,"hideHeader":false},)"
        R"("data":{"type":"inlineDataset","fields":[{"key":"load","name":"Load"}],)"
        R"("rows":[{"day":"2026-12-14","load":42},{"day":"2026-12-15","load":55}],"xField":"day"},)"
        R"("presentation":{"view":"chart","xAxisType":"date","series":[{"key":"load",)"
        R"("graphType":"bar","color":4280640491,"position":0}]},)"
        R"("timeRange":{"start":null,"end":null,"type":null},"filters":[]})");
}

} // namespace tavrolo::agent_chat::testing
