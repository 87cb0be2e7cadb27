/*
 * Holds the catalogue of built-in tools as JSON text and turns it into definitions, next to three
 * name tables for aliases, hidden tools and shorter descriptions. The catalogue is parsed on first
 * use and kept for the life of the program, and the step schema it refers to is put in during that
 * parse. The tables are linked to the catalogue only by tool name, and nothing here checks that
 * the names agree or applies one table to another. Whoever adds or renames a tool therefore has to
 * go through the catalogue and each table by hand.
 */
#include "agent_core/tool_definitions.h"

namespace tavrolo::agent_core {

using nlohmann::ordered_json;

namespace {

// One step of a workout; shared by the template tools that write a structure.
constexpr const char *workoutStepItems = R"json({
  "type": "object",
  "properties": {
    "intensityClass": {"type": "string"},
    "name": {"type": "string"},
    "length": {"type": "object", "properties": {"unit": {"type": "string"}, "value": {"type": "number"}}},
    "type": {"type": "string", "description": "step or repetition"},
    "intensityTarget": {"type": "object", "properties": {"unit": {"type": "string"}, "value": {"type": "number"}}},
    "steps": {"type": "array", "items": {"type": "object"}, "description": "Nested steps for repetition type"}
  }
})json";

// The built-in tools, in catalogue order. "@workoutStep@" stands for the step schema above.
constexpr const char *builtInToolsJson = R"json([
{"name": "tavrolo_query", "description": "Query Tavrolo metrics using metrics, date ranges, and filters",
 "parameters": {"type": "object", "properties": {
  "metrics": {"type": "array", "items": {"type": "string"}, "description": "List of metrics to query (e.g., ['sleep.hr_min', 'activity.steps']). Supports integration-prefixed ('garmin.training.distance') or generic ('training.distance')."},
  "variables": {"type": "array", "items": {"type": "string"}, "description": "Legacy alias for metrics (accepted for backward compatibility)"},
  "dateRange": {"type": "object", "description": "Date range specification. Either {type: 'pastRolling28Days'} or {start: 'ISO8601', end: 'ISO8601'}. Predefined types: currentCalendarWeek, currentCalendarMonth, currentCalendarYear, previous7days, pastRolling28Days, pastRolling365Days, allTime."},
  "filters": {"type": "array", "items": {"type": "object", "properties": {
     "metric": {"type": "string", "description": "Metric to filter on (e.g. training.type, integration)"},
     "comparison": {"type": "string"},
     "values": {"type": "array", "items": {"type": "string"}}},
    "required": ["metric", "comparison"]},
   "description": "Optional filters to apply. Each filter: {metric: string, comparison: string, values: list}."},
  "rollupType": {"type": "string", "description": "Optional aggregation type: avg, min, max, sum, count"},
  "rollupTimeframe": {"type": "string", "description": "Optional aggregation timeframe: record, second, fiveSecond, min, fiveMin, hour, day, week, month, year"},
  "limit": {"type": "integer", "description": "Optional limit on number of results returned"},
  "orderBy": {"type": "string", "description": "Optional field name to sort results by"},
  "orderDirection": {"type": "string", "description": "Optional sort direction: asc, desc (default: desc)"}},
  "required": ["dateRange"]}},
{"name": "get_users_sport_types", "description": "Get available sport types for the user",
 "parameters": {"type": "object", "properties": {}}},
{"name": "list_training_templates", "description": "List available training session templates",
 "parameters": {"type": "object", "properties": {}}},
{"name": "create_training_template", "description": "Create saved reusable training session templates. Do not use editor_mode for templates that will be scheduled.",
 "parameters": {"type": "object", "properties": {
  "title": {"type": "string", "description": "Name of the training template"},
  "workoutType": {"type": "string", "enum": ["swim", "bike", "run", "xTrain", "mtb", "strength", "xcSki", "rowing", "walk", "other"], "description": "Type of workout: swim, bike, run, xTrain, mtb, strength, xcSki, rowing, walk, other. Use bike for cycling, outdoor cycling, biking, and ride."},
  "structure": {"type": "array", "items": "@workoutStep@", "description": "Workout structure with steps. Each step: {intensityClass, name, length: {unit, value}, type: step|repetition, intensityTarget?: {unit, value}, steps?: [...nested steps]}. Pass steps as objects, not JSON-encoded strings or bare strings like \"step\"."}},
  "required": ["title", "workoutType", "structure"]}},
{"name": "schedule_training_session", "description": "Schedule saved training templates to one or many calendar dates. Use after create_training_template returns templateId, or after list_training_templates finds an existing template.",
 "parameters": {"type": "object", "properties": {
  "templateId": {"type": "string", "description": "Template ID"},
  "scheduledDate": {"type": "string", "description": "ISO8601 date"},
  "scheduledDates": {"type": "array", "items": {"type": "string"}, "description": "Multiple dates for same template"},
  "status": {"type": "string", "description": "scheduled, completed, skipped, rescheduled"},
  "notes": {"type": "string", "description": "Optional notes"}}}},
{"name": "get_training_session", "description": "Retrieve a training session by its ID with full details",
 "parameters": {"type": "object", "properties": {
  "sessionId": {"type": "string", "description": "Training session ID"}}}},
{"name": "open_training_session", "description": "Open a training session view in the app",
 "parameters": {"type": "object", "properties": {
  "sessionId": {"type": "string", "description": "Training session ID"}}}},
{"name": "open_sleep_session", "description": "Open a sleep session view in the app",
 "parameters": {"type": "object", "properties": {
  "sessionId": {"type": "string", "description": "Sleep session ID (optional if date provided)"},
  "date": {"type": "string", "description": "ISO8601 date - uses first sleep session for that date"}}}},
{"name": "open_daily_activity", "description": "Open a daily activity view in the app",
 "parameters": {"type": "object", "properties": {
  "date": {"type": "string", "description": "ISO8601 date"},
  "integration": {"type": "string", "description": "Optional integration filter"}}}},
{"name": "get_planned_sessions", "description": "Get planned training sessions with minimal metadata for a date range",
 "parameters": {"type": "object", "properties": {
  "startDate": {"type": "string", "description": "ISO8601 start date"},
  "endDate": {"type": "string", "description": "ISO8601 end date"}}}},
{"name": "list_scheduled_sessions", "description": "List scheduled/planned sessions with optional sort and status filter",
 "parameters": {"type": "object", "properties": {
  "startDate": {"type": "string", "description": "ISO8601 start date"},
  "endDate": {"type": "string", "description": "ISO8601 end date"},
  "sortBy": {"type": "string", "description": "scheduledDate, createdDate, status"},
  "sortOrder": {"type": "string", "description": "asc, desc"},
  "statusFilter": {"type": "string", "description": "scheduled, completed, skipped, rescheduled"}}}},
{"name": "delete_planned_session", "description": "Delete a planned training session by ID",
 "parameters": {"type": "object", "properties": {
  "sessionId": {"type": "string", "description": "Session ID"},
  "sessionIds": {"type": "array", "items": {"type": "string"}, "description": "Multiple session IDs"}}}},
{"name": "delete_training_template", "description": "Delete a training session template by ID",
 "parameters": {"type": "object", "properties": {
  "templateId": {"type": "string", "description": "Template ID"},
  "templateIds": {"type": "array", "items": {"type": "string"}, "description": "Multiple template IDs"}}}},
{"name": "update_training_template", "description": "Update an existing training session template",
 "parameters": {"type": "object", "properties": {
  "templateId": {"type": "string", "description": "Template ID to update"},
  "title": {"type": "string", "description": "New title"},
  "workoutType": {"type": "string", "description": "New workout type"},
  "structure": {"type": "array", "items": "@workoutStep@", "description": "New workout structure"}}}},
{"name": "update_planned_session", "description": "Update a planned training session",
 "parameters": {"type": "object", "properties": {
  "sessionId": {"type": "string", "description": "Session ID"},
  "scheduledDate": {"type": "string", "description": "New ISO8601 date"},
  "status": {"type": "string", "description": "scheduled, completed, skipped, rescheduled"},
  "notes": {"type": "string", "description": "Optional notes"}}}},
{"name": "show_widget", "description": "Display widgets in the chat interface",
 "parameters": {"type": "object", "properties": {
  "tavrolo_widget": {"type": "object", "description": "Complete TavroloWidgetSpecV2 JSON"},
  "explanation": {"type": "string", "description": "Brief explanation of changes"}}}},
{"name": "create_or_update_dashboard_widget", "description": "Create or update a widget on a dashboard. Creates new if ID does not exist, updates if it does.",
 "parameters": {"type": "object", "properties": {
  "tavrolo_widget": {"type": "object", "description": "The COMPLETE TavroloWidgetSpecV2 object, a JSON object (never a string) nested under the \"tavrolo_widget\" key, with version, title, kind, data, and presentation."},
  "dashboard_name": {"type": "string", "description": "Target dashboard name (uses active dashboard if omitted)"}},
  "required": ["tavrolo_widget"]}},
{"name": "run_code", "description": "Execute Dart code in a sandbox for multi-step calculations, aggregations, and conditional logic. Available globals: metric_query, sqlite_query, list_metrics, create_training_template, schedule_training_session, and more. For ad-hoc charts, call emit_visualization(...) so the app renders the data directly without returning chart rows through the model. Most tools use named params (e.g. metric_query(metrics: [...])); a few complex tools (create_training_template, schedule_training_session, list_training_templates, list_scheduled_sessions, create_or_update_dashboard_widget) take a single Map. See system prompt for full sandbox guide, signatures, and code examples.",
 "parameters": {"type": "object", "properties": {
  "code": {"type": "string", "description": "Dart code with Future<Map<String, dynamic>> main() async { ... }"}}}},
{"name": "get_users_metrics", "description": "Get available metrics for the user",
 "parameters": {"type": "object", "properties": {
  "metric": {"type": "string", "description": "Single metric key for full detail incl. unit, e.g. \"training.duration\""},
  "domain": {"type": "string", "description": "training, sleep, activity, sensing, stress"},
  "integration": {"type": "string", "description": "garmin, polar, oura, intervals, apple_health"},
  "onlyAvailable": {"type": "boolean", "description": "Only return metrics with data (default: true)"},
  "search": {"type": "string", "description": "Search term to filter metrics by name/description"}}}},
{"name": "get_users_tags", "description": "Get all available abstract tags as [{tagId, name}, ...] (legacy alias of list_tags; id is also present)",
 "parameters": {"type": "object", "properties": {}}},
{"name": "create_tag", "description": "Create a tag, or return the existing tagId if the name already exists (idempotent get-or-create)",
 "parameters": {"type": "object", "properties": {
  "name": {"type": "string", "description": "Tag name"},
  "color": {"type": "string", "description": "Hex color code (default: #808080)"}}}},
{"name": "assign_tag", "description": "Assign a tag to dates, sessions, templates, or planned sessions",
 "parameters": {"type": "object", "properties": {
  "tagId": {"type": "string", "description": "Tag ID"},
  "dates": {"type": "array", "items": {"type": "string"}, "description": "ISO8601 dates"},
  "sessionIds": {"type": "array", "items": {"type": "string"}, "description": "Training session IDs"},
  "templateIds": {"type": "array", "items": {"type": "string"}, "description": "Template IDs"},
  "comment": {"type": "string", "description": "Optional comment"}}}},
{"name": "untag", "description": "Remove a tag from dates, sessions, templates, or planned sessions",
 "parameters": {"type": "object", "properties": {
  "tagId": {"type": "string", "description": "Tag ID"},
  "dates": {"type": "array", "items": {"type": "string"}, "description": "ISO8601 dates"},
  "sessionIds": {"type": "array", "items": {"type": "string"}, "description": "Training session IDs"},
  "templateIds": {"type": "array", "items": {"type": "string"}, "description": "Template IDs"}}}},
{"name": "get_readiness", "description": "Get the current readiness score for the user",
 "parameters": {"type": "object", "properties": {}}},
{"name": "todo_write", "description": "Externalize a multi-step plan and track step status. Call this FIRST when a request needs several dependent steps, passing the full list every time. Mark exactly one step `in_progress` while you work it, then `completed` before moving on. Full-state replacement: each call overwrites the previous list.",
 "parameters": {"type": "object", "properties": {
  "todos": {"type": "array", "items": {"type": "object", "properties": {
     "id": {"type": "string", "description": "Stable step id, e.g. \"1\", \"2\""},
     "content": {"type": "string", "description": "What this step accomplishes"},
     "tool_name": {"type": "string", "enum": ["metric_query", "run_code", "create_or_update_dashboard_widget", "create_training_template", "update_training_template", "delete_training_template", "schedule_training_session", "update_planned_session", "delete_planned_session", "get_planned_sessions", "list_scheduled_sessions", "get_training_session", "list_tags", "create_tag", "assign_tag", "remove_tag", "get_readiness"], "description": "The canonical execution tool this step uses"},
     "status": {"type": "string", "enum": ["pending", "in_progress", "completed"]},
     "priority": {"type": "string", "enum": ["high", "medium", "low"]}},
    "required": ["id", "content", "status"]}}},
  "required": ["todos"]}},
{"name": "todo_read", "description": "Read the current plan and step statuses back. Returns the full todo list plus pending/in_progress/completed counts.",
 "parameters": {"type": "object", "properties": {}}},
{"name": "get_skill", "description": "Load a specialized skill's full instructions. When a request matches one of the skills listed under <available_skills> in the system prompt, call this with that skill's name to inject its detailed workflow guidance BEFORE answering. Returns the skill's instruction body as text to follow, do not summarize it.",
 "parameters": {"type": "object", "properties": {
  "name": {"type": "string", "description": "The skill name, exactly as listed in <available_skills>."}},
  "required": ["name"]}}
])json";

// Walks the catalogue in order and builds one definition per entry, so the order of the JSON text
// is the order of the result. An entry needs "name", "description" and "parameters", and the
// parameters need "properties", even if empty as for get_readiness: at() throws when a key is
// missing. The parser throws as well on a trailing comma or a comment inside the JSON text.
// Nothing is caught here, so one bad entry stops the whole catalogue from loading, not just its
// own tool.
std::vector<LLMToolDefinition> parseBuiltInTools()
{
    // Parsed once, ahead of the loop, and then copied into each place that asks for it. A change
    // to the step schema thus reaches both create_training_template and update_training_template,
    // whose "structure" lists use it.
    const ordered_json stepItems = ordered_json::parse(workoutStepItems);
    std::vector<LLMToolDefinition> tools;
    // The loop keeps the parsed document alive until it ends because the parse result itself is
    // the range. Calling at() on that temporary in the loop header and looping over the reference
    // it returns would not be covered in the same way before C++23; such a change needs a named
    // variable first.
    for (const ordered_json &entry : ordered_json::parse(builtInToolsJson)) {
        // A copy, because the entry is const and the placeholder has to be overwritten. Being
        // ordered_json, it keeps the parameters in the order they are written in the catalogue, so
        // reordering them in the text also reorders them in the definition.
        ordered_json parameters = entry.at("parameters");
        // Looping over a JSON object yields its values, here the schema of each parameter without
        // the parameter's name. The reference must not be const, since the assignment below has to
        // reach the parameters and not a copy. A tool with empty "properties" skips the loop.
        for (ordered_json &property : parameters.at("properties")) {
            // Looks at direct parameters only. An "items" deeper down, such as the one under
            // "values" in the query tool's filters, is not visited, so a placeholder written there
            // would stay in the schema as plain text.
            const auto items = property.find("items");
            // For create_training_template, "title" and "workoutType" have no "items" and are
            // passed over, while "structure" has the placeholder and gets the schema. An "items"
            // that is an object, such as {"type": "string"} of "metrics", is unequal to any text
            // and stays as written. The comparison is exact, so a misspelt placeholder is left in
            // place.
            if (items != property.end() && *items == "@workoutStep@")
                *items = stepItems;
        }
        // The values follow the order name, description, parameters. Moving the parameters is fine
        // at this point because the loop that held references into them has ended, and the next
        // entry starts with a new copy.
        tools.push_back(
            LLMToolDefinition{QString::fromStdString(entry.at("name").get<std::string>()),
                              QString::fromStdString(entry.at("description").get<std::string>()),
                              std::move(parameters)});
    }
    return tools;
}

} // namespace

// The first call does the parsing, and C++ makes other threads that arrive meanwhile wait until
// the static is ready. If the parse throws, the static stays uninitialised and the next call tries
// again. The list is complete: tools named by builtInHiddenTools are still in it, and the
// descriptions are the full ones, so leaving out or shortening is up to the caller.
std::vector<LLMToolDefinition> getToolDefinitions()
{
    // Parsed once; every caller gets its own copy to change as it likes.
    static const std::vector<LLMToolDefinition> builtIn = parseBuiltInTools();
    return builtIn;
}

// Each pair puts first the name that shortToolDescription knows, and second another name for the
// same tool. For five of the six pairs the second name is the one in the catalogue, as with
// metric_query and tavrolo_query; get_training_session is the exception, where the first name is
// the catalogue's. The first names matter outside this table as well: postProcessToolCall compares
// a canonical name with "metric_query", so renaming that one here alone would break the match.
const ToolAliasMap &builtInToolAliases()
{
    // Built on the first call and never changed afterwards, which is why a const reference can be
    // handed out. The reference stays valid until the statics are destroyed at program exit, so
    // callers need no copy of their own while the program runs.
    static const ToolAliasMap aliases{
        {QStringLiteral("metric_query"), QStringLiteral("tavrolo_query")},
        {QStringLiteral("list_tags"), QStringLiteral("get_users_tags")},
        {QStringLiteral("remove_tag"), QStringLiteral("untag")},
        {QStringLiteral("get_training_session"), QStringLiteral("get_training_session_by_id")},
        {QStringLiteral("list_metrics"), QStringLiteral("get_users_metrics")},
        {QStringLiteral("list_sport_types"), QStringLiteral("get_users_sport_types")},
    };
    return aliases;
}

// Gives names only and removes nothing itself. Unlike getToolDefinitions it returns a reference to
// the one shared list, so a caller that wants to add names has to copy it first.
const QStringList &builtInHiddenTools()
{
    // The names are spelled as in the catalogue, not as aliases. A name needs no catalogue entry
    // to be listed: sqlite_query has none and appears there only in the description of run_code,
    // as one of the globals.
    static const QStringList hidden{
        QStringLiteral("open_training_session"),
        QStringLiteral("open_sleep_session"),
        QStringLiteral("open_daily_activity"),
        QStringLiteral("show_widget"),
        QStringLiteral("sqlite_query"),
    };
    return hidden;
}

// Expects the first name of an alias pair, not the second: "metric_query" finds its text, whereas
// "tavrolo_query" gives nullopt although both mean the same tool. A caller that starts from a
// catalogue name has to translate it before asking. The texts stand apart from the catalogue's, so
// a change in what a tool does has to be written in both places.
std::optional<QString> shortToolDescription(const QString &toolName)
{
    // Plain pointers to string literals let the table be constexpr, which a QString member would
    // not allow. The table needs no set-up at run time, and a QString is made only for the entry
    // that matches.
    struct ShortDescription
    {
        // Compared as Latin-1, so the name has to stay within plain ASCII to match reliably.
        const char *tool;
        // Read as UTF-8, so other characters are possible here. A text spread over several
        // literals is joined exactly as written, which is why the pieces of the run_code text end
        // in a space; without it two words would run together.
        const char *text;
    };

    // Small models follow short descriptions better than the full ones.
    static constexpr ShortDescription table[] = {
        {"metric_query", "Query training, sleep, or activity data by date range and metrics"},
        {"create_training_template", "Create a new training session template"},
        {"schedule_training_session", "Schedule a training session from a template"},
        {"list_training_templates", "List training templates"},
        {"get_training_session", "Get full details of a training session"},
        {"get_planned_sessions", "Get planned training sessions for a date range"},
        {"list_scheduled_sessions", "List scheduled sessions"},
        {"delete_training_template", "Delete a training template"},
        {"delete_planned_session", "Delete a planned training session"},
        {"list_metrics", "List available metrics"},
        {"list_sport_types", "List sport types"},
        {"list_tags", "List tags"},
        {"remove_tag", "Remove a tag from dates, sessions, or templates"},
        {"create_or_update_dashboard_widget",
         "Add or update a widget on the user's persistent dashboard (NOT for inline chat display)"},
        {"run_code",
         "Execute Dart code in a sandbox for multi-step calculations and conditional logic. "
         "Available globals: metric_query, list_metrics, create_training_template, and more. For "
         "ad-hoc charts, call emit_visualization(...) so the app renders the data directly. See "
         "system prompt for full sandbox guide and code examples."},
    };
    // A linear search is enough for a table this short, and the order of the entries has no effect
    // on the result as long as no name occurs twice. If one did, the first would win and the
    // second would never be reached.
    for (const ShortDescription &entry : table) {
        // The whole name has to match, including case: neither "Metric_Query" nor "metric" finds
        // the entry for metric_query.
        if (toolName == QLatin1String(entry.tool))
            return QString::fromUtf8(entry.text);
    }
    // No entry is a normal outcome and not an error; create_tag, assign_tag and get_readiness, for
    // example, are in the catalogue but not in this table. The empty optional lets the caller tell
    // this from an entry with a text, and the caller has to decide what description to use then.
    return std::nullopt;
}

} // namespace tavrolo::agent_core
