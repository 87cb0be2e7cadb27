/*
 * Generates Dart source text for the functions through which programs call the agent's tools. Two
 * fixed catalogues feed it: tools described parameter by parameter, whose wrappers gather named
 * parameters into a map, and tools known by name alone, whose wrappers pass on a map the caller
 * has built. The generator filters both by an optional allow-list, expands the first kind into its
 * alternative names and joins the pieces into one block. Both kinds of wrapper end in the same
 * call text, so the executor receives a name and a map either way.
 */
#include "features/agent/tools/script_tool_wrappers.h"

#include "agent_core/tool_aliases.h"

namespace tavrolo::agent_tools {

namespace {

// This and the next helper fill ScriptToolParameter by position, so they depend on its field order
// of name, type and required flag.
ScriptToolParameter required(const char *name, const char *type)
{
    return {QString::fromLatin1(name), QString::fromLatin1(type), true};
}

ScriptToolParameter optional(const char *name, const char *type)
{
    return {QString::fromLatin1(name), QString::fromLatin1(type), false};
}

ScriptToolSchema
schema(const char *name, const char *description, std::vector<ScriptToolParameter> parameters)
{
    return {QString::fromLatin1(name), QString::fromLatin1(description), std::move(parameters)};
}

// The order of entries is the order of the generated text, and the names are the ones an
// allow-list is compared with. Types are copied verbatim into Dart source. Every optional
// parameter has a nullable type ending in `?`, because Dart demands that of a named parameter with
// neither `required` nor a default value.
std::vector<ScriptToolSchema> buildNamedArgumentTools()
{
    return {
        schema("metric_query",
               "Query Tavrolo metrics with flexible date ranges and filters",
               {required("metrics", "List<String>"),
                optional("dateRange", "Map<String, dynamic>?"),
                optional("filters", "List<Map<String, dynamic>>?"),
                optional("rollupType", "String?"),
                optional("rollupTimeframe", "String?"),
                optional("limit", "int?"),
                optional("orderBy", "String?"),
                optional("orderDirection", "String?")}),
        schema("sqlite_query",
               "Execute read-only SQLite queries on the local database",
               {required("sql", "String"),
                optional("parameters", "List<dynamic>?"),
                optional("skipValidation", "bool?")}),
        schema("list_metrics",
               "Discover available metrics in the user's database",
               {optional("metric", "String?"),
                optional("domain", "String?"),
                optional("integration", "String?"),
                optional("onlyAvailable", "bool?"),
                optional("search", "String?")}),
        schema("list_tags",
               "Get all user-defined tags as [{tagId, name}, ...] (id is a legacy alias of tagId)",
               {}),
        schema("create_tag",
               "Create a tag (or return existing tagId if the name already exists, idempotent)",
               {required("name", "String"),
                optional("color", "String?"),
                optional("integration", "String?")}),
        // The tag tools also read planned session ids, so their wrappers offer them last.
        schema("assign_tag",
               "Assign a tag to dates, sessions, or templates",
               {required("tagId", "String"),
                optional("dates", "List<String>?"),
                optional("sessionIds", "List<String>?"),
                optional("templateIds", "List<String>?"),
                optional("comment", "String?"),
                optional("plannedSessionIds", "List<String>?")}),
        schema("remove_tag",
               "Remove a tag from dates, sessions, or templates",
               {required("tagId", "String"),
                optional("dates", "List<String>?"),
                optional("sessionIds", "List<String>?"),
                optional("templateIds", "List<String>?"),
                optional("plannedSessionIds", "List<String>?")}),
        schema("get_planned_sessions",
               "Get planned training sessions for a date range",
               {optional("startDate", "String?"), optional("endDate", "String?")}),
        schema("delete_planned_session",
               "Delete a planned training session",
               {required("sessionId", "String")}),
        schema("delete_training_template",
               "Delete a training template",
               {required("templateId", "String")}),
        schema("list_sport_types", "Get available sport types for the user", {}),
        schema("get_training_session",
               "Get a specific training session by ID",
               {required("sessionId", "String")}),
    };
}

// Writes the last statement and the closing brace of a function, so callers must have opened the
// body already. The name lands between single quotes without escaping and must not contain one.
QString toolCall(const QString &name, const QString &arguments)
{
    return QStringLiteral("  return await _toolExecutor('") + name + QStringLiteral("', ")
           + arguments + QStringLiteral(");\n}\n");
}

// For delete_planned_session the result declares `required String sessionId`, creates an empty
// `args` map, stores `args['sessionId'] = sessionId;` and returns the executor call with that map.
// The name is passed separately from the schema because one schema can be written under several
// names.
QString namedArgumentWrapper(const QString &name, const ScriptToolSchema &tool)
{
    QString text = QStringLiteral("Future<dynamic> ") + name;
    // Dart does not allow an empty pair of braces in a parameter list, so a tool without
    // parameters gets plain parentheses and an empty map literal.
    if (tool.parameters.empty())
        return text + QStringLiteral("() async {\n")
               + toolCall(name, QStringLiteral("<String, dynamic>{}"));
    text += QStringLiteral("({\n");
    for (const ScriptToolParameter &parameter : tool.parameters) {
        text += QStringLiteral("  ")
                + (parameter.required ? QStringLiteral("required ") : QString()) + parameter.type
                + u' ' + parameter.name + QStringLiteral(",\n");
    }
    text += QStringLiteral("}) async {\n  final args = <String, dynamic>{};\n");
    for (const ScriptToolParameter &parameter : tool.parameters) {
        const QString store = QStringLiteral("args['") + parameter.name + QStringLiteral("'] = ")
                              + parameter.name + QStringLiteral(";\n");
        // An optional parameter left null is not stored at all, so the tool sees a missing key
        // instead of a null. That matters to sqlite_query, whose reader rejects a null
        // `skipValidation` or `parameters` but accepts their absence.
        if (parameter.required)
            text += QStringLiteral("  ") + store;
        else
            text +=
                QStringLiteral("  if (") + parameter.name + QStringLiteral(" != null) ") + store;
    }
    return text + toolCall(name, QStringLiteral("args"));
}

QString mapArgumentWrapper(const QString &name)
{
    return QStringLiteral("Future<dynamic> ") + name
           + QStringLiteral("(Map<String, dynamic> args) async {\n")
           + toolCall(name, QStringLiteral("args"));
}

} // namespace

// Built on the first call and kept for the rest of the process, so the returned reference may be
// held; initialisation of a local static is thread-safe.
const std::vector<ScriptToolSchema> &namedArgumentTools()
{
    static const std::vector<ScriptToolSchema> tools = buildNamedArgumentTools();
    return tools;
}

const QStringList &mapArgumentTools()
{
    static const QStringList tools{QStringLiteral("create_or_update_dashboard_widget"),
                                   QStringLiteral("create_training_template"),
                                   QStringLiteral("list_training_templates"),
                                   QStringLiteral("schedule_training_session"),
                                   QStringLiteral("list_scheduled_sessions")};
    return tools;
}

QString generateToolWrappers(const std::optional<QSet<QString>> &allowList)
{
    // No allow-list lets every tool through, whereas an empty one lets none through and makes the
    // whole block empty.
    const auto allowed = [&](const QString &tool) {
        return !allowList || allowList->contains(tool);
    };
    QString block;
    QSet<QString> written;
    for (const ScriptToolSchema &tool : namedArgumentTools()) {
        if (!allowed(tool.name))
            continue;
        // The filter has already run on the schema's own name, so allowing a tool brings all its
        // names along, and listing only an alternative name has no effect.
        for (const QString &name : agent_core::wrapperNamesFor(tool.name)) {
            // Two functions of one name would not compile in Dart, so the first tool to claim a
            // name keeps it.
            if (written.contains(name))
                continue;
            written.insert(name);
            block += namedArgumentWrapper(name, tool) + u'\n';
        }
    }
    // These tools get one wrapper each and do not consult `written`, so a name added to this list
    // must not also come out of the loop above.
    for (const QString &tool : mapArgumentTools()) {
        if (allowed(tool))
            block += mapArgumentWrapper(tool) + u'\n';
    }
    return block;
}

} // namespace tavrolo::agent_tools
