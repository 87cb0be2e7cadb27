/*
 * Sorts the failure texts of a run into compile, security, validation, runtime and tool errors,
 * and adds a position, a code excerpt and a suggestion where the text allows it. parseException
 * picks the kind from words in the message and passes the text to the matching parser. Reported
 * lines count in the generated source, so they go through modelLine before extractSnippet uses
 * them on the program's own code.
 */
#include "features/agent/tools/run_code/error_parser.h"

#include "features/agent/tools/run_code/interpreter_texts.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace tavrolo::agent_tools {
namespace {

// Patterns read only the head of a text: a thrown message may be megabytes long.
constexpr qsizetype matchedLength = 4096;

// Captures message, file, line and column. `CompileError: Unknown statement type at "x" (file
// main.dart:12:5)` gives "Unknown statement type", "main.dart", 12 and 5. The static is built on
// first use and then shared.
const QRegularExpression &compileErrorPattern()
{
    static const QRegularExpression pattern(QStringLiteral(
        R"((?:CompileError:\s+)?(.+?)\s+at\s+"[^"]*"\s+\(file\s+(.+?):(\d+):(\d+)\))"));
    return pattern;
}

// The looser form, which takes the first ":line:column" pair it meets: for compile errors that do
// not fit the full pattern, and for stack traces.
const QRegularExpression &linePattern()
{
    static const QRegularExpression pattern(QStringLiteral(R"(:(\d+):(\d+))"));
    return pattern;
}

int modelLine(int reported, int lineOffset)
{
    return std::max(1, reported - lineOffset);
}

QString cleanErrorMessage(QString text)
{
    // Prefixes are tried once each in this order, so "Exception: CompileError: x" loses both and
    // becomes "x".
    for (const QString &prefix : {QStringLiteral("Exception:"), QStringLiteral("CompileError:")}) {
        if (text.startsWith(prefix))
            text = text.mid(prefix.size()).trimmed();
    }
    return text.trimmed();
}

std::optional<QString> compileFixSuggestion(const QString &message)
{
    const QString lowered = message.toLower();
    if (lowered.contains(QStringLiteral("could not find declaration")))
        return QStringLiteral("Check that the variable or function is defined before use. Ensure "
                              "correct spelling.");
    if (lowered.contains(QStringLiteral("unsupported function body type")))
        return interpreterName
               + QStringLiteral(
                   " doesn't support this syntax. Try simplifying the code structure.");
    // isSyntaxSupportError compares with case kept, so it gets the original message and not the
    // lowered copy.
    if (lowered.contains(QStringLiteral("unknown statement type")) || isSyntaxSupportError(message))
        return interpreterName
               + QStringLiteral(" has limited Dart syntax support. Try a simpler approach.");
    return std::nullopt;
}

std::optional<QString> runtimeFixSuggestion(const QString &error)
{
    const QString lowered = error.toLower();
    // Must come before the 'double' test: "type 'Null' is not a subtype of type 'double'" fits
    // both, and the advice about null is the one it should get. The texts sought are in lower case
    // because the error was lowered.
    if (lowered.contains(QStringLiteral("type 'null' is not a subtype")))
        return QStringLiteral("Retry with a nullable numeric cast such as `final value = "
                              "row['metric'] as num?;`, then skip or provide a fallback when it is "
                              "null.");
    if (lowered.contains(QStringLiteral("is not a subtype of type 'double'")))
        return QStringLiteral("Use `num` variables and lists instead of `double` in run_code.");
    return std::nullopt;
}

bool isCompileError(const QString &text)
{
    if (text.contains(QStringLiteral("CompileError")))
        return true;
    const QString lowered = text.toLower();
    return lowered.contains(QStringLiteral("could not find declaration"))
           || lowered.contains(QStringLiteral("unsupported function body"))
           || lowered.contains(QStringLiteral("unknown statement type"));
}

StructuredError parseCompileError(const QString &text, const QString &code, int lineOffset)
{
    // Only the position is sought in the head; without a match on the full pattern, the message is
    // made from the whole text.
    const QString head = text.left(matchedLength);
    StructuredError error{.type = ExecutionErrorType::CompileError, .message = text};
    QString rawMessage = text;
    if (const auto match = compileErrorPattern().match(head); match.hasMatch()) {
        rawMessage = match.captured(1);
        error.line = match.captured(3).toInt();
        error.column = match.captured(4).toInt();
    } else if (const auto position = linePattern().match(head); position.hasMatch()) {
        error.line = position.captured(1).toInt();
        error.column = position.captured(2).toInt();
    }
    // Both patterns leave the raw line here, so the offset is taken off once for either. The
    // column stays as reported. With no position found, line and snippet remain unset.
    if (error.line)
        error.line = modelLine(*error.line, lineOffset);
    error.message = cleanErrorMessage(rawMessage);
    if (error.line)
        error.codeSnippet = ErrorParser::extractSnippet(code, *error.line);
    error.fixSuggestion = compileFixSuggestion(rawMessage);
    return error;
}

StructuredError parseRuntimeError(const QString &text,
                                  const QString &stackTrace,
                                  const QString &code,
                                  int lineOffset)
{
    StructuredError error{.type = ExecutionErrorType::RuntimeError,
                          .message = cleanErrorMessage(text)};
    // The position comes from the stack trace, not from the message, and the first pair found in
    // it wins.
    if (const auto position = linePattern().match(stackTrace.left(matchedLength));
        position.hasMatch()) {
        error.line = modelLine(position.captured(1).toInt(), lineOffset);
        error.codeSnippet = ErrorParser::extractSnippet(code, *error.line);
    }
    error.fixSuggestion = runtimeFixSuggestion(text);
    // At most the first ten lines of the trace are kept, which bounds the number of lines in the
    // report.
    const QStringList frames = stackTrace.split(u'\n');
    error.metadata =
        nlohmann::ordered_json{{"stack_trace", frames.mid(0, 10).join(u'\n').toStdString()}};
    return error;
}

} // namespace

StructuredError ErrorParser::parseException(const QString &error,
                                            const QString &stackTrace,
                                            const QString &code,
                                            int lineOffset)
{
    // Compile errors are tested first because their text may also contain "not supported", which
    // would send them to the validation branch and lose their position.
    if (isCompileError(error))
        return parseCompileError(error, code, lineOffset);
    if (error.contains(QStringLiteral("not allowed"))
        || error.contains(QStringLiteral("not supported")))
        return parseValidationError(error);
    return parseRuntimeError(error, stackTrace, code, lineOffset);
}

StructuredError ErrorParser::parseValidationError(const QString &message)
{
    const bool notAllowed = message.contains(QStringLiteral("not allowed"));
    StructuredError error{.type = ExecutionErrorType::ValidationError, .message = message};
    // Import is tested before the broader branch, since `Import "dart:io" is not allowed in
    // sandboxed code execution` also contains the last phrase tested there and would get the
    // advice about types. A message that fits neither stays a ValidationError without a
    // suggestion.
    if (message.contains(QStringLiteral("Import")) && notAllowed) {
        error.type = ExecutionErrorType::SecurityError;
        error.fixSuggestion =
            QStringLiteral("Remove the blocked import and use allowed alternatives.");
    } else if ((message.contains(QStringLiteral("Type")) && notAllowed)
               || message.contains(QStringLiteral("not allowed in sandboxed"))) {
        error.type = ExecutionErrorType::SecurityError;
        error.fixSuggestion =
            QStringLiteral("This type/class is blocked for security. Use allowed alternatives.");
    }
    return error;
}

StructuredError ErrorParser::parseToolError(const QString &toolName,
                                            const QString &error,
                                            const std::optional<nlohmann::ordered_json> &metadata)
{
    QString suggestion = QStringLiteral("Review the tool documentation and parameters.");
    // The order decides when several words occur: "invalid id: not found" gets the advice about
    // the resource, not the one about parameters.
    if (error.contains(QStringLiteral("not found"))
        || error.contains(QStringLiteral("does not exist")))
        suggestion = QStringLiteral("Check that the resource exists and you have access to it.");
    else if (error.contains(QStringLiteral("invalid"))
             || error.contains(QStringLiteral("required")))
        suggestion = QStringLiteral("Check the tool parameters against the schema.");
    return {.type = ExecutionErrorType::ToolError,
            .message = error,
            .fixSuggestion = suggestion,
            .toolName = toolName,
            .metadata = metadata};
}

QString ErrorParser::extractSnippet(const QString &code, int line)
{
    const QStringList lines = code.split(u'\n');
    const qsizetype count = lines.size();
    const qsizetype first = std::clamp<qsizetype>(line - 3, 0, count - 1);
    const qsizetype end = std::clamp<qsizetype>(line + 2, 0, count);
    QStringList rows;
    for (qsizetype k = first; k < end; ++k) {
        const QString mark = k + 1 == line ? QStringLiteral(">>>") : QStringLiteral("   ");
        rows << mark + u' ' + QString::number(k + 1) + QStringLiteral(": ") + lines[k];
    }
    return rows.join(u'\n');
}

} // namespace tavrolo::agent_tools
