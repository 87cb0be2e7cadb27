#pragma once

#include "screens/agent_chat/ui/tool_parameter_lines.h"

#include <QString>
#include <QWidget>

#include <nlohmann/json.hpp>

#include <vector>

namespace tavrolo::agent_chat {

/// The arguments of a tool call waiting for approval: the readable summary for the metric query
/// tool, else (and whenever the raw view is asked for) the arguments as coloured JSON in a box
/// that scrolls past 200 px.
class ToolParameterVisualizerWidget final : public QWidget
{
    Q_OBJECT

public:
    ToolParameterVisualizerWidget(const QString &toolName,
                                  const nlohmann::ordered_json &arguments,
                                  bool showRawJson,
                                  QWidget *parent = nullptr);

    [[nodiscard]] bool showsSummary() const { return m_showsSummary; }

private:
    bool m_showsSummary = false;
};

/// The labelled lines of a metric query call: metrics, date range, filters, aggregation, limit
/// and date combining, each only when the call names it.
class TavroloQueryParameterVisualizerWidget final : public QWidget
{
    Q_OBJECT

public:
    explicit TavroloQueryParameterVisualizerWidget(const nlohmann::ordered_json &parameters,
                                                   QWidget *parent = nullptr);

    [[nodiscard]] const std::vector<ParameterSection> &sections() const { return m_sections; }

private:
    std::vector<ParameterSection> m_sections;
};

} // namespace tavrolo::agent_chat
