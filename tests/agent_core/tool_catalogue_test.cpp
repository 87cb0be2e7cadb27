/*
 * Checks the tool catalogue from its built-in definitions to the schemas handed to an on-device
 * model. The definitions go into LocalToolRegistry, which adds copies under canonical names; a
 * filter then takes out the tools a model should not see, and ToolSchemaConverter flattens the
 * schemas of the rest. The converter has two modes, picked by a flag: one keeps arrays and
 * flattens just deeper object structures, the other turns arrays and objects into strings. Several
 * checks use positions and counts, so adding, removing or reordering a definition means updating
 * them together.
 */
#include "agent_core/local_tool_registry.h"
#include "agent_core/tool_aliases.h"
#include "agent_core/tool_definitions.h"
#include "agent_core/tool_schema_converter.h"
#include "support/texts_of.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tavrolo::agent_core;
using nlohmann::ordered_json;

namespace {

QStringList namesOf(const std::vector<MCPTool> &tools)
{
    return tavrolo::testing::textsOf(tools, &MCPTool::name);
}

// Returns a reference into `tools`, so that list has to outlive the use of the result. A missing
// name throws with the name in the message, which fails the test at once instead of letting it
// read past the end.
const LLMToolDefinition &definitionNamed(const std::vector<LLMToolDefinition> &tools,
                                         const char *name)
{
    const auto found = std::find_if(tools.begin(), tools.end(), [&](const auto &tool) {
        return tool.name == QLatin1String(name);
    });
    if (found == tools.end())
        throw std::runtime_error(std::string("no tool ") + name);
    return *found;
}

} // namespace

TEST(ToolCatalogue, BuiltInCatalogueHasTheDefinitionsThenTheCanonicalCopies)
{
    const std::vector<LLMToolDefinition> definitions = getToolDefinitions();
    ASSERT_EQ(definitions.size(), 27u);
    EXPECT_EQ(definitions.front().name, QStringLiteral("tavrolo_query"));
    EXPECT_EQ(definitions.back().name, QStringLiteral("get_skill"));

    LocalToolRegistry registry;
    const std::vector<MCPTool> tools = registry.getAllTools();
    // 27 definitions plus five canonical copies. The copies take indexes 27 to 31, so tools[27]
    // below is metric_query, the copy of tools[0], tavrolo_query.
    ASSERT_EQ(tools.size(), 32u);
    const QStringList names = namesOf(tools);
    // Comparing by index pins the order as well as the names.
    for (int i = 0; i < 27; ++i)
        EXPECT_EQ(names[i], definitions[static_cast<size_t>(i)].name);
    EXPECT_EQ(names.mid(27),
              (QStringList{QStringLiteral("metric_query"),
                           QStringLiteral("list_tags"),
                           QStringLiteral("remove_tag"),
                           QStringLiteral("list_metrics"),
                           QStringLiteral("list_sport_types")}));

    // A copy keeps the deprecated entry's description and schema under the canonical name.
    EXPECT_EQ(tools[27].description, tools[0].description);
    EXPECT_EQ(tools[27].inputSchema, tools[0].inputSchema);
    // Stops the test here if there is no list, because the next line dereferences the optional.
    ASSERT_TRUE(tools[0].inputSchema.required.has_value());
    EXPECT_EQ(*tools[0].inputSchema.required, QStringList{QStringLiteral("dateRange")});

    // The filter is given a function to read the name with, so it does not depend on the tool type
    // itself.
    const auto modelFacing =
        filterModelFacingTools(tools, [](const MCPTool &tool) { return tool.name; });
    // 32 tools less nine. The loop below names nine tools that must be gone: four under their own
    // names and five deprecated ones whose canonical copies were added above.
    EXPECT_EQ(modelFacing.size(), 23u);
    for (const char *left : {"open_training_session",
                             "open_sleep_session",
                             "open_daily_activity",
                             "show_widget",
                             "tavrolo_query",
                             "get_users_tags",
                             "untag",
                             "get_users_metrics",
                             "get_users_sport_types"}) {
        SCOPED_TRACE(left);
        EXPECT_FALSE(isModelFacingTool(QString::fromUtf8(left)));
        EXPECT_FALSE(namesOf(modelFacing).contains(QString::fromUtf8(left)));
    }
}

TEST(ToolCatalogue, EveryRequiredListNamesDefinedPropertiesInTheirOrder)
{
    // A required name with no property, or out of order, makes the model's schema invalid.
    std::function<void(const ordered_json &, const std::string &)> check =
        [&](const ordered_json &schema, const std::string &where) {
            const auto properties = schema.find("properties");
            if (properties != schema.end()) {
                std::vector<std::string> order;
                for (const auto &[name, property] : properties->items()) {
                    order.push_back(name);
                    // The call goes through the std::function, which the lambda captures by
                    // reference; a lambda held in an auto variable could not name itself this way.
                    // The path in `where` grows with each level, so a failure shows which nested
                    // schema is wrong.
                    check(property, where + "." + name);
                }
                if (schema.contains("required")) {
                    // The search resumes from the last match instead of the start, which is what
                    // checks the order. With properties a, b, c and required [c, a], c is found at
                    // index 2, and a is then looked for from there on and not found.
                    auto position = order.begin();
                    for (const auto &name : schema.at("required")) {
                        SCOPED_TRACE(where);
                        position = std::find(position, order.end(), name.get<std::string>());
                        EXPECT_NE(position, order.end()) << name;
                    }
                }
            }
            if (schema.contains("items"))
                check(schema.at("items"), where + "[]");
        };
    for (const LLMToolDefinition &tool : getToolDefinitions()) {
        EXPECT_EQ(tool.parameters.at("type"), "object");
        EXPECT_TRUE(tool.parameters.at("properties").is_object());
        check(tool.parameters, tool.name.toStdString());
    }
}

TEST(ToolCatalogue, CanonicalAndWrapperNamesUnderTheBuiltInAliases)
{
    // A name without an alias comes back as it is, whether the tool exists, like run_code, or not,
    // like no_such_tool. Callers therefore cannot use the result to tell if a tool is known.
    const struct
    {
        const char *name;
        const char *canonical;
    } canonicalCases[] = {
        {"tavrolo_query", "metric_query"},
        {"untag", "remove_tag"},
        {"get_users_tags", "list_tags"},
        {"get_training_session_by_id", "get_training_session"},
        {"metric_query", "metric_query"},
        {"run_code", "run_code"},
        {"no_such_tool", "no_such_tool"},
    };

    for (const auto &c : canonicalCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(toCanonicalToolName(QString::fromUtf8(c.name)), QString::fromUtf8(c.canonical));
    }

    // The lookup runs from canonical to deprecated, with the canonical name first. A deprecated
    // name yields just itself and does not lead back to metric_query.
    EXPECT_EQ(wrapperNamesFor(QStringLiteral("metric_query")),
              (QStringList{QStringLiteral("metric_query"), QStringLiteral("tavrolo_query")}));
    EXPECT_EQ(wrapperNamesFor(QStringLiteral("run_code")), QStringList{QStringLiteral("run_code")});
    EXPECT_EQ(wrapperNamesFor(QStringLiteral("tavrolo_query")),
              QStringList{QStringLiteral("tavrolo_query")});

    EXPECT_EQ(deprecatedToolNames().size(), 6);
    EXPECT_TRUE(hiddenFromModelTools().contains(QStringLiteral("sqlite_query")));
    EXPECT_TRUE(isModelFacingTool(QStringLiteral("metric_query")));
}

TEST(ToolCatalogue, SchemaFromLooseParameters)
{
    const MCPToolSchema noMap = MCPToolSchema::fromParameters(ordered_json::parse(
        R"({"type": "object", "properties": [1, 2], "required": [1, "a", true]})"));
    // A list is no property map, so it is replaced by an empty map. The members of required are
    // kept and turned into text: 1 becomes "1" and true becomes "true".
    EXPECT_TRUE(noMap.properties.is_object());
    EXPECT_TRUE(noMap.properties.empty());
    ASSERT_TRUE(noMap.required.has_value());
    EXPECT_EQ(*noMap.required,
              (QStringList{QStringLiteral("1"), QStringLiteral("a"), QStringLiteral("true")}));

    const MCPToolSchema plain = MCPToolSchema::fromParameters(ordered_json::parse(
        R"({"properties": {"b": {"type": "string"}, "a": {"type": "integer"}}})"));
    // An absent required list stays absent instead of becoming an empty one, and toJson then
    // leaves the key out. The type is written even though the input had none, and b stays ahead of
    // a because ordered_json keeps insertion order.
    EXPECT_FALSE(plain.required.has_value());
    EXPECT_EQ(plain.toJson().dump(),
              R"({"type":"object","properties":{"b":{"type":"string"},"a":{"type":"integer"}}})");

    const MCPTool tool{QStringLiteral("t"), QStringLiteral("d"), noMap};
    EXPECT_EQ(tool.toJson().dump(),
              R"({"name":"t","description":"d","inputSchema":{"type":"object","properties":{},)"
              R"("required":["1","a","true"]}})");
}

TEST(ToolSchemaConversion, ArrayKeepingRuleChangesOnlyNestedObjectStructures)
{
    LocalToolRegistry registry;
    const std::vector<MCPTool> tools = registry.getAllTools();
    const std::vector<LLMToolDefinition> converted =
        ToolSchemaConverter::toOnDeviceTools(tools, false);
    // The same number as the model-facing tools above, so the converter is given the full list and
    // does the filtering itself.
    ASSERT_EQ(converted.size(), 23u);

    const std::vector<LLMToolDefinition> builtIn = getToolDefinitions();
    for (const LLMToolDefinition &tool : converted) {
        SCOPED_TRACE(tool.name.toStdString());
        const bool restructured = tool.name == QStringLiteral("create_training_template")
                                  || tool.name == QStringLiteral("update_training_template");
        // The built-in definitions carry this tool under its deprecated name, so the copy is
        // compared with the entry it was made from.
        const QString source = tool.name == QStringLiteral("metric_query")
                                   ? QStringLiteral("tavrolo_query")
                                   : tool.name;
        const auto original = std::find_if(
            builtIn.begin(), builtIn.end(), [&](const auto &each) { return each.name == source; });
        if (original == builtIn.end())
            continue; // canonical copies of other deprecated tools
        const ordered_json &before = original->parameters.at("properties");
        const ordered_json &after = tool.parameters.at("properties");
        for (const auto &[name, property] : before.items()) {
            SCOPED_TRACE(name);
            // The rule reaches this property in the two template tools alone: the nested structure
            // is reduced to an array of strings, while its description survives to tell the model
            // what to write. Every other compared property must be identical to its source.
            if (restructured && name == "structure") {
                EXPECT_EQ(after.at(name).at("type"), "array");
                EXPECT_EQ(after.at(name).at("items"), ordered_json({{"type", "string"}}));
                EXPECT_EQ(after.at(name).at("description"), property.at("description"));
            } else {
                EXPECT_EQ(after.at(name), property);
            }
        }
    }

    const ordered_json readiness = definitionNamed(converted, "get_readiness").parameters;
    // Equality with the whole object also shows that no empty required list is written for a tool
    // without required parameters.
    EXPECT_EQ(readiness, ordered_json::parse(R"({"type": "object", "properties": {}})"));
    EXPECT_EQ(definitionNamed(converted, "get_skill").parameters.at("required"),
              ordered_json::parse(R"(["name"])"));
    EXPECT_EQ(definitionNamed(converted, "metric_query").description,
              QStringLiteral("Query training, sleep, or activity data by date range and metrics"));
    EXPECT_EQ(definitionNamed(converted, "todo_read").description,
              definitionNamed(builtIn, "todo_read").description);
}

TEST(ToolSchemaConversion, SimplifyingRuleTurnsArraysAndObjectsIntoStrings)
{
    LocalToolRegistry registry;
    const std::vector<LLMToolDefinition> converted =
        ToolSchemaConverter::toOnDeviceTools(registry.getAllTools(), true);

    const ordered_json todos = definitionNamed(converted, "todo_write").parameters;
    // The array is now a string, and the generated description tells the model how to pack several
    // values into it. The required mark stays, because the property still exists under the same
    // name.
    EXPECT_EQ(todos.at("properties").at("todos"),
              ordered_json::parse(R"({"type": "string", "description": "Comma-separated todos"})"));
    EXPECT_EQ(todos.at("required"), ordered_json::parse(R"(["todos"])"));

    const ordered_json create = definitionNamed(converted, "create_training_template").parameters;
    EXPECT_EQ(create.at("required"),
              ordered_json::parse(R"(["title", "workoutType", "structure"])"));
    for (const auto &[name, property] : create.at("properties").items())
        EXPECT_EQ(property.at("type"), "string") << name;
    // A property that is a string already keeps its enum, so the model still sees the permitted
    // values.
    EXPECT_TRUE(create.at("properties").at("workoutType").contains("enum"));

    const ordered_json query = definitionNamed(converted, "metric_query").parameters;
    for (const char *name : {"metrics", "filters", "dateRange"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(query.at("properties").at(name).at("type"), "string");
        EXPECT_EQ(query.at("properties").at(name).at("description"),
                  definitionNamed(getToolDefinitions(), "tavrolo_query")
                      .parameters.at("properties")
                      .at(name)
                      .at("description"));
    }
    // Numbers are not simplified, so limit passes through unchanged.
    EXPECT_EQ(
        query.at("properties").at("limit"),
        ordered_json::parse(
            R"({"type": "integer", "description": "Optional limit on number of results returned"})"));
}

TEST(ToolSchemaConversion, LooseSchemas)
{
    const struct
    {
        const char *schema;
        bool simplify;
        const char *expected;
    } cases[] = {
        {R"({"type": "object"})", false, R"({"type":"object"})"},
        {R"({"properties": "x", "required": ["a"]})", true, R"({"type":"object"})"},
        // A property that is not a map is left out, and so is its required mark.
        {R"({"properties": {"a": 1, "b": {"type": "string"}}, "required": ["a"]})",
         true,
         R"({"type":"object","properties":{"b":{"type":"string"}}})"},
        {R"({"properties": {"o": {"type": "object", "properties": {"n": {"type": "object"}}}}})",
         false,
         R"({"type":"object","properties":{"o":{"type":"string","description":"JSON object as string"}}})"},
        {R"({"properties": {"l": {"type": "array", "items": {"type": "object", "properties": {"n": {"type": "array", "items": {"type": "object"}}}}}}})",
         false,
         R"({"type":"object","properties":{"l":{"type":"array","items":{"type":"string"},"description":"Array of strings"}}})"},
        {R"({"properties": {"l": {"type": "array", "items": {"type": "object"}}}})",
         false,
         R"({"type":"object","properties":{"l":{"type":"array","items":{"type":"object"}}}})"},
        {R"({"properties": {"o": {"type": "object", "description": 5}}})",
         true,
         R"({"type":"object","properties":{"o":{"type":"string","description":"Comma-separated o"}}})"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.schema);
        // Comparing the dumped text fixes the key order as well as the values.
        EXPECT_EQ(
            ToolSchemaConverter::convertSchema(ordered_json::parse(c.schema), c.simplify).dump(),
            c.expected);
    }
}
