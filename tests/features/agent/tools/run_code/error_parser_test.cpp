/*
 * Checks how plain error texts become StructuredError values with a kind, a line, a snippet and a
 * suggestion. Interpreter errors report lines of the whole generated source, so the parser is
 * given the number of prelude lines and subtracts it to reach the model's own line. Validation and
 * tool errors carry no position and are sorted by their wording. Expected JSON is compared as
 * dumped text, which makes the order of the keys count too.
 */
#include "features/agent/tools/run_code/error_parser.h"

#include <gtest/gtest.h>

namespace tavrolo::agent_tools {
namespace {

using nlohmann::ordered_json;

// Five lines are enough to show a full snippet window, two lines on each side of the marked one,
// and windows cut off at either end.
const QString code = QStringLiteral("line one\nline two\nline three\nline four\nline five");

TEST(ErrorParserTest, TheInterpretersCompileErrorGivesItsMessageLineColumnSnippetAndSuggestion)
{
    // Ten lines of prelude before the code: reported line 13 is the code's third.
    const StructuredError error = ErrorParser::parseException(
        QStringLiteral("CompileError: Could not find declaration \"totl\" at \"main\" "
                       "(file package:sandbox/main.dart:13:7)"),
        {},
        code,
        10);
    EXPECT_EQ(error.toJson().dump(),
              ordered_json({{"type", "compileError"},
                            {"message", "Could not find declaration \"totl\""},
                            {"line", 3},
                            {"column", 7},
                            {"code_snippet",
                             "    1: line one\n    2: line two\n>>> 3: line three\n    4: line "
                             "four\n    5: line five"},
                            {"fix_suggestion",
                             "Check that the variable or function is defined before use. Ensure "
                             "correct spelling."}})
                  .dump());
}

TEST(ErrorParserTest, ReportedLinesAreClampedToTheModelsCode)
{
    struct Case
    {
        int reported;
        int line;
        const char *snippet;
    };

    const Case cases[] = {
        // In the prelude: line 1.
        {4, 1, ">>> 1: line one\n    2: line two\n    3: line three"},
        // Two past the end: the last line alone, unmarked.
        {17, 7, "    5: line five"},
        {15, 5, "    3: line three\n    4: line four\n>>> 5: line five"},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.reported);
        const StructuredError error = ErrorParser::parseException(
            QStringLiteral(
                "CompileError: Expected ';' at \"main\" (file package:sandbox/main.dart:%1:2)")
                .arg(test.reported),
            {},
            code,
            10);
        EXPECT_EQ(error.line, test.line);
        EXPECT_EQ(error.codeSnippet, QString::fromUtf8(test.snippet));
        // A missing semicolon has no suggestion of its own, so the field stays unset instead of
        // holding a general hint.
        EXPECT_EQ(error.fixSuggestion, std::nullopt);
    }
}

TEST(ErrorParserTest, RuntimeErrorsTakeTheirLineFromTheStackAndASuggestionForCasts)
{
    const QString stack = QStringLiteral("#0      scale (package:sandbox/main.dart:12:15)\n"
                                         "#1      main (package:sandbox/main.dart:20:3)");
    const StructuredError nullCast = ErrorParser::parseException(
        QStringLiteral("type 'Null' is not a subtype of type 'num' in type cast"), stack, code, 10);
    EXPECT_EQ(nullCast.type, ExecutionErrorType::RuntimeError);
    EXPECT_EQ(nullCast.line, 2);
    // The frame does hold a column, 15, but runtime errors leave the field unset.
    EXPECT_EQ(nullCast.column, std::nullopt);
    EXPECT_TRUE(nullCast.fixSuggestion->contains(QStringLiteral("as num?")));
    // The stack is kept word for word, so its line numbers are still those of the generated
    // source.
    EXPECT_EQ(nullCast.metadata, (ordered_json{{"stack_trace", stack.toStdString()}}));

    // Both casts share the "is not a subtype of type" wording; the types named in the message
    // decide which suggestion is given.
    const StructuredError doubleCast = ErrorParser::parseException(
        QStringLiteral("type 'int' is not a subtype of type 'double'"), stack, code, 10);
    EXPECT_EQ(doubleCast.fixSuggestion,
              QStringLiteral("Use `num` variables and lists instead of `double` in run_code."));

    // A stack without a main.dart frame gives no position, and without a line there is no snippet
    // either. The "Exception: " prefix is cut from the message.
    const StructuredError noFrame = ErrorParser::parseException(
        QStringLiteral("Exception: no rows"), QStringLiteral("#0 main (native)"), code, 10);
    EXPECT_EQ(noFrame.message, QStringLiteral("no rows"));
    EXPECT_EQ(noFrame.line, std::nullopt);
    EXPECT_EQ(noFrame.codeSnippet, std::nullopt);
    EXPECT_EQ(noFrame.fixSuggestion, std::nullopt);
    EXPECT_EQ(noFrame.metadata, (ordered_json{{"stack_trace", "#0 main (native)"}}));
    // With only a message known, the display form is that message alone; the stack trace in the
    // metadata is not shown.
    EXPECT_EQ(noFrame.toString(), QStringLiteral("no rows"));
}

TEST(ErrorParserTest, ValidationAndToolErrorsGetTheirKindAndSuggestion)
{
    struct Case
    {
        QString message;
        ExecutionErrorType type;
        std::optional<QString> suggestion;
    };

    // One parser serves refusals and timeouts, so the kind must come from the text: both refusals
    // are security errors, while the timeout is a validation error without a suggestion. Changing
    // the validator's wording can therefore change the kind reported.
    const std::vector<Case> cases{
        {QStringLiteral("Import \"dart:io\" is not allowed in sandboxed code execution"),
         ExecutionErrorType::SecurityError,
         QStringLiteral("Remove the blocked import and use allowed alternatives.")},
        {QStringLiteral("Type \"File(\" is not allowed in sandboxed code execution"),
         ExecutionErrorType::SecurityError,
         QStringLiteral("This type/class is blocked for security. Use allowed alternatives.")},
        {QStringLiteral("Code execution timed out after 30s"),
         ExecutionErrorType::ValidationError,
         std::nullopt},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.message.toStdString());
        const StructuredError error = ErrorParser::parseValidationError(test.message);
        EXPECT_EQ(error.type, test.type);
        EXPECT_EQ(error.message, test.message);
        EXPECT_EQ(error.fixSuggestion, test.suggestion);
    }
    // An exception reporting a refusal is read as one.
    EXPECT_EQ(ErrorParser::parseException(cases[0].message, {}, code, 0).type,
              ExecutionErrorType::SecurityError);

    // The first two texts get a suggestion that fits their wording; the last stands for messages
    // that fit neither and get the general one.
    const std::pair<const char *, const char *> tools[] = {
        {"Session not found", "Check that the resource exists and you have access to it."},
        {"sessionId is required", "Check the tool parameters against the schema."},
        {"Unknown tool: x", "Review the tool documentation and parameters."},
    };
    for (const auto &[text, suggestion] : tools) {
        const StructuredError error =
            ErrorParser::parseToolError(QStringLiteral("get_training_session"),
                                        QString::fromUtf8(text),
                                        ordered_json{{"a", 1}});
        // The call's arguments come back as the metadata, so the model can see what it sent along
        // with the failure.
        EXPECT_EQ(error.toJson().dump(),
                  ordered_json({{"type", "toolError"},
                                {"message", text},
                                {"fix_suggestion", suggestion},
                                {"tool_name", "get_training_session"},
                                {"metadata", {{"a", 1}}}})
                      .dump());
    }
}

TEST(ErrorParserTest, TheDisplayFormListsWhatIsKnownOnePerLine)
{
    // Members not named here keep their defaults, so the tool name and metadata add nothing to the
    // expected text. The kind is set but is not printed either.
    const StructuredError error{.type = ExecutionErrorType::CompileError,
                                .message = QStringLiteral("Expected ';'"),
                                .line = 2,
                                .column = 5,
                                .codeSnippet = QStringLiteral(">>> 2: x"),
                                .fixSuggestion = QStringLiteral("Add it.")};
    EXPECT_EQ(
        error.toString(),
        QStringLiteral("Expected ';'\nLine 2, column 5\n```\n>>> 2: x\n```\nSuggestion: Add it."));
}

} // namespace
} // namespace tavrolo::agent_tools
