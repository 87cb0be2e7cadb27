/*
 * Checks how AgentConfig reads a JSON document and writes it back: what the built-in document
 * holds, which input is refused with AgentConfigFormatError, and which is quietly read as a
 * default. Most tests give readDocument a small JSON patch, which documentWith merges over the
 * smallest acceptable document, so a case spells out only the part it is about. The round-trip
 * test ties both directions together, since the cache file depends on the written form reading
 * back equal.
 */
#include "agent_core/agent_config.h"

#include "agent_core/tool_definitions.h"

#include <gtest/gtest.h>

using namespace tavrolo::agent_core;
using nlohmann::ordered_json;

namespace {

// The smallest document the reader accepts, with `patch` merged over it.
ordered_json documentWith(const char *patch = "{}")
{
    ordered_json document = ordered_json::parse(R"({
        "version": "v7",
        "promptModules": {},
        "classification": {},
        "modelTiers": {},
        "confirmationRules": [],
        "tools": {}
    })");
    // Merge patch goes into objects member by member and replaces anything else whole: {"tools":
    // {"aliases": {}}} keeps the other top-level members, while {"promptModules": []} swaps the
    // object for a list. A null in an object of the patch removes that member, whereas a null
    // inside a list stays.
    document.merge_patch(ordered_json::parse(patch));
    return document;
}

// A refused document makes this throw, so a test using it fails at once if its patch is not
// accepted.
AgentConfig readDocument(const char *patch)
{
    return AgentConfig::fromJson(documentWith(patch));
}

} // namespace

TEST(AgentConfig, BakedInDocument)
{
    const AgentConfig defaults = AgentConfig::defaults();
    EXPECT_EQ(defaults.version, QStringLiteral("baked-in-defaults"));
    // ASSERT and not EXPECT, because the next line indexes the list and must not run on an empty
    // one.
    ASSERT_EQ(defaults.confirmationRules.size(), 1u);
    const ConfirmationRule &rule = defaults.confirmationRules[0];
    EXPECT_EQ(rule.toolName, QStringLiteral("create_training_template"));
    EXPECT_EQ(rule.intentType, QStringLiteral("training_management"));
    EXPECT_EQ(rule.purpose, QStringLiteral("create_training_templates"));
    EXPECT_EQ(rule.confirmOptionId, QStringLiteral("create_training_templates.confirm"));
    EXPECT_EQ(rule.confirmLabel, QStringLiteral("Create templates"));
    EXPECT_EQ(rule.cancelOptionId, QStringLiteral("create_training_templates.cancel"));
    EXPECT_EQ(rule.cancelLabel, QStringLiteral("Not now"));
    EXPECT_FALSE(rule.cancelDescription.has_value());
    EXPECT_FALSE(rule.matchesInputPattern.has_value());

    // The tool schemas are the built-in definitions, nothing else of the tool configuration set.
    const std::vector<LLMToolDefinition> builtIn = getToolDefinitions();
    // The loop indexes both lists by the same position, so their sizes must agree first; it also
    // makes the order of the schemas part of the check.
    ASSERT_EQ(defaults.tools.schemas.size(), builtIn.size());
    for (size_t i = 0; i < builtIn.size(); ++i) {
        EXPECT_EQ(defaults.tools.schemas[i].name, builtIn[i].name);
        EXPECT_EQ(defaults.tools.schemas[i].description, builtIn[i].description);
        EXPECT_EQ(defaults.tools.schemas[i].parameters, builtIn[i].parameters);
        EXPECT_FALSE(defaults.tools.schemas[i].backendName.has_value());
    }
    // Empty does not mean that no aliases apply: with this document loaded the tool catalogue
    // still uses the built-in ones, and a non-empty map replaces them.
    EXPECT_TRUE(defaults.tools.aliases.empty());
    EXPECT_TRUE(defaults.tools.hiddenTools.empty());
    EXPECT_TRUE(defaults.modelTiers.tiers.empty());
    EXPECT_EQ(defaults.classification, ClassificationConfig::defaults());
}

TEST(AgentConfig, RejectedDocuments)
{
    // Three kinds of refusal: a required member is missing, a section or rule has the wrong kind,
    // or one entry inside a well-formed list or map has the wrong kind. The lambdas are there
    // because erase() changes a document in place and does not return it, so it cannot be used
    // directly as an initializer.
    const struct
    {
        const char *why;
        ordered_json document;
    } cases[] = {
        {"not an object", ordered_json::array()},
        {"no confirmationRules",
         [] {
             ordered_json d = documentWith();
             d.erase("confirmationRules");
             return d;
         }()},
        {"no version",
         [] {
             ordered_json d = documentWith();
             d.erase("version");
             return d;
         }()},
        {"no tools",
         [] {
             ordered_json d = documentWith();
             d.erase("tools");
             return d;
         }()},
        {"version a number", documentWith(R"({"version": 3})")},
        {"promptModules a list", documentWith(R"({"promptModules": []})")},
        {"confirmationRules an object", documentWith(R"({"confirmationRules": {}})")},
        {"a rule that is text", documentWith(R"({"confirmationRules": ["ask"]})")},
        {"a rule's text a number", documentWith(R"({"confirmationRules": [{"toolName": 5}]})")},
        {"a module text a number", documentWith(R"({"promptModules": {"tool_calling": 1}})")},
        {"a metric key a number", documentWith(R"({"promptModules": {"metricKeys": ["a", 2]}})")},
        {"an intent rule a list",
         documentWith(R"({"promptModules": {"intent_rules": {"a": []}}})")},
        {"enumValues a list", documentWith(R"({"classification": {"enumValues": []}})")},
        {"a tier that is text", documentWith(R"({"modelTiers": {"fast": "x"}})")},
        {"a context limit with a fraction",
         documentWith(R"({"modelTiers": {"fast": {"contextLimit": 8192.5}}})")},
        {"a context limit as text",
         documentWith(R"({"modelTiers": {"fast": {"contextLimit": "8192"}}})")},
        {"schemas an object", documentWith(R"({"tools": {"schemas": {}}})")},
        {"a schema that is text", documentWith(R"({"tools": {"schemas": ["x"]}})")},
        {"an alias a number", documentWith(R"({"tools": {"aliases": {"a": 1}}})")},
        {"keywords not a list", documentWith(R"({"tools": {"bm25Keywords": {"a": "b"}}})")},
        {"a hidden tool a number", documentWith(R"({"tools": {"hiddenTools": [1]}})")},
    };

    // The trace names the case in a failure message; the throw check by itself would not say which
    // document was accepted.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_THROW((void)AgentConfig::fromJson(c.document), AgentConfigFormatError);
    }
}

// The counterpart of the refusals above. Aliases given as a list read as an empty map, while an
// aliases map with a number in it is refused: a container of the wrong kind is dropped, a wrong
// entry in a right one is an error. This leniency is not general, as schemas and enumValues of the
// wrong kind are refused.
TEST(AgentConfig, AbsentAndLooseMembersTakeTheirDefaults)
{
    const AgentConfig empty = readDocument("{}");
    EXPECT_EQ(empty.version, QStringLiteral("v7"));
    EXPECT_TRUE(empty.confirmationRules.empty());
    EXPECT_TRUE(empty.tools.schemas.empty());
    EXPECT_EQ(empty.promptModules, PromptModules());

    // Lists and maps of the wrong kind altogether read as empty; null counts as absent.
    const AgentConfig loose = readDocument(R"({
        "promptModules": {"metricKeys": {"a": 1}, "intent_rules": ["x"], "planning": null},
        "tools": {"aliases": ["x"], "pinnedTools": {"a": "b"}, "moduleMap": "widget",
                  "schemas": [{"name": "t", "parameters": []}]}
    })");
    EXPECT_TRUE(loose.promptModules.metricKeys.isEmpty());
    EXPECT_TRUE(loose.promptModules.intentRules.empty());
    EXPECT_TRUE(loose.tools.aliases.empty());
    EXPECT_TRUE(loose.tools.pinnedTools.isEmpty());
    EXPECT_TRUE(loose.tools.moduleMap.empty());
    ASSERT_EQ(loose.tools.schemas.size(), 1u);
    // Parameters given as a list become an empty object, so code that uses a schema finds an
    // object there.
    EXPECT_EQ(loose.tools.schemas[0].parameters, ordered_json::object());
}

TEST(AgentConfig, OlderKeySpellings)
{
    const AgentConfig older = readDocument(R"({
        "promptModules": {"core_minimal": "m", "core_full": "f", "metric_reference_keys": ["sleep.score"],
                          "metrics_catalog": "c", "intent_instructions": {"a": "b"}},
        "classification": {"promptTemplate": "p", "enums": {"intent_type": ["analysis"]}},
        "tools": {"keywords": {"metric_query": ["sleep"]}, "hiddenFromModel": ["run_code"]}
    })");
    // The flat old keys core_minimal and core_full end up in the nested core object, so this is a
    // change of shape and not just of name.
    EXPECT_EQ(older.promptModules.core.minimal, QStringLiteral("m"));
    EXPECT_EQ(older.promptModules.core.full, QStringLiteral("f"));
    EXPECT_EQ(older.promptModules.metricKeys, QStringList{QStringLiteral("sleep.score")});
    EXPECT_EQ(older.promptModules.metricsCatalog, QStringLiteral("c"));
    ASSERT_EQ(older.promptModules.intentInstructions.size(), 1u);
    EXPECT_EQ(older.classification.prompt, QStringLiteral("p"));
    EXPECT_EQ(older.classification.enumValues.intentType, QStringList{QStringLiteral("analysis")});
    // Keywords are kept as a list of pairs, not as a map, hence the access by position and the
    // size check before it.
    ASSERT_EQ(older.tools.bm25Keywords.size(), 1u);
    EXPECT_EQ(older.tools.bm25Keywords[0].second, QStringList{QStringLiteral("sleep")});
    EXPECT_EQ(older.tools.hiddenTools, QStringList{QStringLiteral("run_code")});

    // The written spelling wins where both are present.
    const AgentConfig both = readDocument(R"({
        "promptModules": {"core": {"minimal": "new"}, "core_minimal": "old"},
        "tools": {"hiddenTools": ["a"], "hiddenFromModel": ["b"], "bm25Keywords": {}, "keywords": {"x": ["y"]}}
    })");
    EXPECT_EQ(both.promptModules.core.minimal, QStringLiteral("new"));
    EXPECT_EQ(both.tools.hiddenTools, QStringList{QStringLiteral("a")});
    // Being present decides, not having content: the empty bm25Keywords still wins, and the entry
    // under keywords is not used.
    EXPECT_TRUE(both.tools.bm25Keywords.empty());
}

// A list is searched for names that are known, and the first one found is translated: a gives
// analysis from coaching, b passes over unknown and takes schedule, h passes over the number 1.
// Text is taken as it stands, as d shows. Entries that yield nothing are left out: c has no known
// name, e is empty and f is a number.
TEST(AgentConfig, ModuleMapValuesBecomeClientModules)
{
    const AgentConfig config = readDocument(R"({"tools": {"moduleMap": {
        "a": ["coaching", "widget"],
        "b": ["unknown", "schedule"],
        "c": ["unknown"],
        "d": "custom_module",
        "e": "",
        "f": 3,
        "g": ["widget"],
        "h": [1, "training"],
        "i": ["recovery"]
    }}})");
    const std::vector<std::pair<QString, QString>> expected{
        {QStringLiteral("a"), QStringLiteral("analysis")},
        {QStringLiteral("b"), QStringLiteral("schedule_management")},
        {QStringLiteral("d"), QStringLiteral("custom_module")},
        {QStringLiteral("g"), QStringLiteral("widgets")},
        {QStringLiteral("h"), QStringLiteral("training")},
        {QStringLiteral("i"), QStringLiteral("analysis")},
    };
    // Compares pairs in sequence, so the order of the document has to be kept as well.
    EXPECT_EQ(config.tools.moduleMap, expected);
}

TEST(AgentConfig, WrittenFormReadsBackEqual)
{
    // Chosen to reach the less regular paths: 8192.0 is accepted because it has no fraction,
    // unlike 8192.5 above, the empty rule leaves its optional members unset, and the module list
    // has to be reduced to a single name.
    const AgentConfig rich = readDocument(R"({
        "promptModules": {"core": {"minimal": "m", "full": "f"}, "tool_calling": "t", "intent_rules": {"k": "v"},
                          "metricKeys": ["a"], "run_code_guide": "g"},
        "classification": {"prompt": "p", "enumValues": {"complexity": ["low"], "model_tier": ["fast"]}},
        "modelTiers": {"fast": {"tier": "fast", "model": "m1", "contextLimit": 8192.0, "reasoningBudgetTokens": 2}},
        "confirmationRules": [{"toolName": "delete_tag", "matchesInputPattern": "tag"}, {}],
        "tools": {"schemas": [{"name": "x", "backendName": "bx", "description": "d", "parameters": {"type": "object"}}],
                  "aliases": {"new": "old"}, "bm25Keywords": {"x": ["k"]}, "pinnedTools": ["x"],
                  "hiddenTools": ["y"], "moduleMap": {"x": ["coaching", "widget"]}}
    })");
    for (const AgentConfig &config : {rich, AgentConfig::defaults()}) {
        SCOPED_TRACE(config.version.toStdString());
        const ordered_json written = config.toJson();
        // Compares the parsed values, not the text, because the written form may differ from the
        // input: older spellings, lists of modules and omitted members do not come back as they
        // were given.
        EXPECT_EQ(AgentConfig::fromJson(written), config);
        // The cache holds compact text; reading that back is what a restart does.
        EXPECT_EQ(AgentConfig::fromJson(ordered_json::parse(written.dump())), config);
    }

    const ordered_json written = rich.toJson();
    // ordered_json keeps members in the order of insertion, so the sequence collected here is the
    // one that also appears in the cache file.
    std::vector<std::string> keys;
    for (const auto &[key, value] : written.items())
        keys.push_back(key);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"version",
                                        "promptModules",
                                        "classification",
                                        "modelTiers",
                                        "confirmationRules",
                                        "tools"}));
    // The list was already translated on reading, so the plain text analysis is written. Text is
    // taken unchanged on the next read, so the value is not translated twice and the round trip
    // stays stable.
    EXPECT_EQ(written.at("tools").at("moduleMap"), ordered_json({{"x", "analysis"}}));
    EXPECT_EQ(written.at("modelTiers").at("fast").at("contextLimit"), 8192);
    const ordered_json emptyRule = written.at("confirmationRules").at(1);
    // A rule is written with its full set of members even when it was read from {}. Unset optional
    // members become null and plain text becomes "", and the comparison above shows that those
    // nulls read back as unset.
    EXPECT_EQ(emptyRule.size(), 11u);
    EXPECT_TRUE(emptyRule.at("toolName").is_null());
    EXPECT_TRUE(emptyRule.at("matchesInputPattern").is_null());
    EXPECT_EQ(emptyRule.at("intentType"), "");
    EXPECT_FALSE(rich.confirmationRules[1].toolName.has_value());
}
