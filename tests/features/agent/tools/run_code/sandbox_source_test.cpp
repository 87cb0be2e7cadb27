/*
 * Checks the program text built around the model's code. Leading directives go to the very top,
 * because Dart accepts them only before declarations; then come the tool wrappers, a marker line,
 * the model's remaining code and the entry function. The line offset returned with the source must
 * match that layout, or errors would point at the wrong line of the model's code.
 */
#include "features/agent/tools/run_code/sandbox_source.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tavrolo::agent_tools {
namespace {

TEST(SandboxSourceTest, LeadingDirectivesMoveToTheTopAndTheRestStaysAsTheCode)
{
    struct Case
    {
        const char *code;
        const char *head;
        const char *kept;
    };

    // In the second case the blank line after the import moves along with it, so the kept code
    // begins at "void main". The word "imports" is no directive, though it starts like one.
    const Case cases[] = {
        {"void main() {}", "", "void main() {}"},
        {"import 'dart:math';\n\nvoid main() {}", "import 'dart:math';\n\n", "void main() {}"},
        // A comment above the first directive stays with the code; one below it goes along.
        {"// Sums.\nimport 'dart:math';\n// why\nimport 'dart:convert';\nvoid main() {}",
         "import 'dart:math';\n// why\nimport 'dart:convert';\n",
         "// Sums.\nvoid main() {}"},
        // A directive after the first line of code is not moved.
        {"void main() {}\nimport 'dart:math';", "", "void main() {}\nimport 'dart:math';"},
        {"  export 'a.dart';\nlibrary x;\nint y = 1;",
         "  export 'a.dart';\nlibrary x;\n",
         "int y = 1;"},
        {"imports = 1;", "", "imports = 1;"},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.code);
        const SandboxSource placed = wrapCodeWithBridges(QString::fromUtf8(test.code));
        EXPECT_EQ(placed.code.toStdString(), test.kept);
        EXPECT_TRUE(placed.source.startsWith(QString::fromUtf8(test.head)));
        const qsizetype at = placed.source.indexOf(QStringLiteral("// --- model code ---\n"));
        ASSERT_GE(at, 0);
        // The marker is plain ASCII, so its byte length equals its length in QString characters.
        const qsizetype codeStart = at + qsizetype(std::strlen("// --- model code ---\n"));
        EXPECT_EQ(placed.source.mid(codeStart, placed.code.size()), placed.code);
        // The offset counts all line breaks before the model's first character, those of the moved
        // directives included. A reported line minus this offset is then a line of the kept code,
        // counted from 1.
        EXPECT_EQ(placed.lineOffset, placed.source.left(codeStart).count(u'\n'));
        EXPECT_TRUE(placed.source.mid(codeStart + placed.code.size())
                        .contains(QStringLiteral("dynamic runMain(")));
    }
}

TEST(SandboxSourceTest, EveryToolHasAWrapperUnderEachOfItsNames)
{
    const QString source = wrapCodeWithBridges(QStringLiteral("void main() {}")).source;
    // These samples cover aliases, a tool without arguments, an optional argument sent only when
    // it is not null, required ones sent unconditionally, and a wrapper that takes its whole
    // argument map.
    for (const char *wrapper : {
             "Future<dynamic> metric_query({\n  required List<String> metrics,\n",
             "Future<dynamic> tavrolo_query({",
             "Future<dynamic> untag({",
             "Future<dynamic> get_training_session_by_id({",
             "Future<dynamic> list_tags() async {\n  return await _toolExecutor('list_tags', "
             "<String, dynamic>{});",
             "  if (limit != null) args['limit'] = limit;\n",
             "  args['sessionId'] = sessionId;\n  return await "
             "_toolExecutor('delete_planned_session', args);",
             "Future<dynamic> schedule_training_session(Map<String, dynamic> args) async {",
             "Future<dynamic> untag({\n  required String tagId,\n",
         }) {
        EXPECT_TRUE(source.contains(QString::fromUtf8(wrapper))) << wrapper;
    }
    // A second top-level declaration of the same name would be a Dart compile error and would
    // break every program, whatever it calls.
    EXPECT_EQ(source.count(QStringLiteral("Future<dynamic> metric_query(")), 1);
}

} // namespace
} // namespace tavrolo::agent_tools
