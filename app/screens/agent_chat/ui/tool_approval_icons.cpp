/*
 * Chooses glyphs for the approval card through two lookups without state, one by tool name and one
 * by parameter section kind. Both end in a fallback, so the caller needs no check for a missing
 * icon.
 */
#include "screens/agent_chat/ui/tool_approval_icons.h"

#include <array>
#include <utility>

namespace tavrolo::agent_chat {

kit::Icon toolIcon(const QString &toolName)
{
    static constexpr std::array<std::pair<const char16_t *, kit::Icon>, 6> icons{{
        {u"tavrolo_query_tool", tool_icons::dataQuery},
        {u"sqlite_query_tool", tool_icons::dataQuery},
        {u"get_users_sport_types_tool", tool_icons::sportTypes},
        {u"show_widget_tool", tool_icons::widget},
        {u"create_training_template_tool", tool_icons::trainingTemplate},
        {u"schedule_training_session_tool", tool_icons::calendar},
    }};
    // The table's names are in lower case and matched whole, so "Show_Widget_Tool" gets the widget
    // icon while a name with one extra letter gets the wrench.
    const QString lower = toolName.toLower();
    for (const auto &[name, icon] : icons) {
        if (lower == QStringView(name))
            return icon;
    }
    return tool_icons::genericTool;
}

kit::Icon parameterSectionIcon(ParameterSectionKind kind)
{
    switch (kind) {
    case ParameterSectionKind::metrics:
        return tool_icons::metrics;
    case ParameterSectionKind::aggregation:
        return tool_icons::aggregation;
    case ParameterSectionKind::dateRange:
        return tool_icons::calendar;
    case ParameterSectionKind::filters:
        return tool_icons::filter;
    case ParameterSectionKind::limit:
        return tool_icons::limit;
    case ParameterSectionKind::dateCombining:
        return tool_icons::dateCombining;
    }
    // Reached only by a value outside the cases above. As the switch has no default label,
    // compilers can warn when a new kind lacks its case.
    return tool_icons::metrics;
}

} // namespace tavrolo::agent_chat
