/*
 * Checks the Dart source that generateToolWrappers writes so that scripts can call agent tools as
 * plain functions. The tests look at it from three sides: which functions are declared and in what
 * order, the exact text of a few wrappers, and whether the whole block compiles. The generator
 * takes an optional allow-list, and leaving it out means every tool.
 */
#include "features/agent/tools/script_tool_wrappers.h"

#include "agent_core/tool_aliases.h"
#include "features/custom_scripting/script_tool_bridge.h"
#include "interpreter/program.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace tavrolo::agent_tools {
namespace {

// Lists the declared functions in source order. The multiline option lets ^ match at the start of
// each line, so a wrapper is found only if its declaration starts in the first column with this
// return type.
QStringList wrapperNames(const QString &block)
{
    static const QRegularExpression declaration(QStringLiteral("^Future<dynamic> (\\w+)\\("),
                                                QRegularExpression::MultilineOption);
    QStringList names;
    for (auto it = declaration.globalMatch(block); it.hasNext();)
        names.append(it.next().captured(1));
    return names;
}

// The tools custom scripts may call: the allow-list the wrappers are generated for in use.
const QSet<QString> &scriptTools = custom_scripting::scriptToolAllowList();

// The expected order cannot come from the allow-list, since a QSet has none; the generator fixes
// it. Aliases directly follow their tool, as tavrolo_query follows metric_query.
TEST(ScriptToolWrappersTest,
     AnAllowListWithTheBuiltInAliasesGivesSeventeenWrappersEachAliasAfterItsTool)
{
    EXPECT_EQ(wrapperNames(generateToolWrappers(scriptTools)),
              (QStringList{"metric_query",
                           "tavrolo_query",
                           "list_metrics",
                           "get_users_metrics",
                           "list_tags",
                           "get_users_tags",
                           "create_tag",
                           "assign_tag",
                           "remove_tag",
                           "untag",
                           "get_planned_sessions",
                           "list_sport_types",
                           "get_users_sport_types",
                           "get_training_session",
                           "get_training_session_by_id",
                           "list_training_templates",
                           "list_scheduled_sessions"}));
}

TEST(ScriptToolWrappersTest, WithoutAnAllowListEveryToolGetsItsWrappersAndEveryMapToolComesLast)
{
    const QStringList names = wrapperNames(generateToolWrappers());
    // Must hold before the slice below: with 23 names, the last five start at index 18.
    ASSERT_EQ(names.size(), 12 + 6 + 5);
    // Third place, after metric_query and tavrolo_query. The allow-listed block above has no such
    // wrapper.
    EXPECT_EQ(names.indexOf(u"sqlite_query"), 2);
    EXPECT_TRUE(names.contains(u"delete_planned_session"));
    // Compares order as well as content, so the tail has to follow mapArgumentTools() entry by
    // entry.
    EXPECT_EQ(names.mid(names.size() - 5), mapArgumentTools());
    EXPECT_EQ(names.count(u"metric_query"), 1);
}

// Covers the three wrapper shapes: no arguments, named arguments, and a single map passed straight
// through.
TEST(ScriptToolWrappersTest, AWrapperSendsRequiredArgumentsAlwaysOptionalOnesWhenSetUnderItsOwnName)
{
    // The set names list_tags but not get_users_tags, yet both are generated: an alias comes along
    // with its tool.
    const QString block =
        generateToolWrappers(QSet<QString>{QStringLiteral("create_tag"),
                                           QStringLiteral("list_tags"),
                                           QStringLiteral("list_scheduled_sessions")});
    // An alias passes its own name to _toolExecutor, not that of the tool it stands for. An
    // optional argument that is null is left out of the map instead of being sent as null. The
    // text is compared in full, so a change of spacing in the generator fails here too.
    EXPECT_EQ(block,
              QStringLiteral(
                  "Future<dynamic> list_tags() async {\n"
                  "  return await _toolExecutor('list_tags', <String, dynamic>{});\n}\n\n"
                  "Future<dynamic> get_users_tags() async {\n"
                  "  return await _toolExecutor('get_users_tags', <String, dynamic>{});\n}\n\n"
                  "Future<dynamic> create_tag({\n  required String name,\n  String? color,\n"
                  "  String? integration,\n}) async {\n  final args = <String, dynamic>{};\n"
                  "  args['name'] = name;\n  if (color != null) args['color'] = color;\n"
                  "  if (integration != null) args['integration'] = integration;\n"
                  "  return await _toolExecutor('create_tag', args);\n}\n\n"
                  "Future<dynamic> list_scheduled_sessions(Map<String, dynamic> args) async {\n"
                  "  return await _toolExecutor('list_scheduled_sessions', args);\n}\n\n"));
}

TEST(ScriptToolWrappersTest, EveryWrapperBlockCompilesBesideAToolExecutor)
{
    // The wrappers call _toolExecutor without declaring it, so the block cannot compile alone.
    // This stub supplies the declaration; its body can stay empty because the program is compiled
    // and not run.
    const QString executor =
        QStringLiteral("dynamic Function(String, Map<String, dynamic>) _toolExecutor =\n"
                       "    (String name, Map<String, dynamic> args) {};\n");
    // Both elements must have the same optional type for the braced list to work. The empty one
    // stands for "no allow-list" and so compiles the largest block.
    for (const auto &allowList : {std::optional<QSet<QString>>{}, std::optional(scriptTools)}) {
        const auto program = interpreter::compileProgram(
            {{QStringLiteral("wrappers"),
              {{QStringLiteral("main.dart"), executor + generateToolWrappers(allowList)}}}});
        EXPECT_TRUE(program) << (program ? QString() : program.error().text()).toStdString();
    }
}

} // namespace
} // namespace tavrolo::agent_tools
