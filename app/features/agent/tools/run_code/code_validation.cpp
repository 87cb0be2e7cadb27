/*
 * Checks a program's text for blocked imports and type names before it runs, and adds a hint to
 * compile errors about unsupported syntax. validateCode looks for imports in the lower-cased
 * source, then for types in a copy that has been through stripStringsAndComments and closeUpCalls.
 * The search works on plain text without parsing, and the first entry found decides the refusal.
 */
#include "features/agent/tools/run_code/code_validation.h"

#include "features/agent/tools/run_code/interpreter_texts.h"

#include <array>

namespace tavrolo::agent_tools {
namespace {

// Entries must be lower case, since they are compared with lower-cased code. They match as
// prefixes: "package:http" also refuses "package:http_parser".
constexpr std::array<const char16_t *, 8> blockedImports = {
    u"dart:io",
    u"dart:mirrors",
    u"dart:ffi",
    u"dart:isolate",
    u"package:http",
    u"package:dio",
    u"package:path_provider",
    u"package:shared_preferences",
};

// Compared with case kept, and as plain substrings: "File(" is also found in `LogFile(`. An entry
// must hold no blank next to its "(" or ".", because closeUpCalls has removed those from the text
// searched.
constexpr std::array<const char16_t *, 21> blockedTypes = {
    u"File(",           u"Directory(",        u"Link(",
    u"FileStat.",       u"FileSystemEntity.", u"Process.run",
    u"Process.start",   u"Process.exec",      u"HttpClient(",
    u"HttpServer(",     u"ServerSocket.",     u"RawServerSocket.",
    u"Socket.",         u"RawSocket.",        u"InternetAddress.",
    u"WebSocket.",      u"Socket.connect",    u"RawSocket.connect",
    u"RawSocket.start", u"SecureSocket.",     u"SecureServerSocket.",
};

// Whether the lower-cased code imports something that begins with `entry`: the word "import",
// any whitespace, a quote, then the entry, anywhere in the text (comments and strings too).
bool importsEntry(const QString &lowered, const QString &entry)
{
    const QString word = QStringLiteral("import");
    // For `import  "dart:io"` the word is found at 0, the two blanks move i from 6 to 8, and the
    // entry is compared from 9, just after the quote. An "import" without a quoted path after it
    // is passed over and the search goes on.
    for (qsizetype at = lowered.indexOf(word); at >= 0; at = lowered.indexOf(word, at + 1)) {
        qsizetype i = at + word.size();
        while (i < lowered.size() && lowered[i].isSpace())
            ++i;
        if (i < lowered.size() && (lowered[i] == u'\'' || lowered[i] == u'"')
            && QStringView(lowered).mid(i + 1).startsWith(entry))
            return true;
    }
    return false;
}

// Blanks before "(" and on both sides of "." are dropped, so spacing cannot hide a name.
QString closeUpCalls(const QString &text)
{
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i].isSpace()) {
            qsizetype end = i;
            while (end < text.size() && text[end].isSpace())
                ++end;
            // `Process . run` becomes `Process.run`: the first blank goes because a dot follows,
            // the second because the output already ends in a dot. Other blanks are copied, so
            // separate words do not run together.
            const bool beforeCall = end < text.size() && (text[end] == u'(' || text[end] == u'.');
            const bool afterDot = !out.isEmpty() && out.back() == u'.';
            if (!beforeCall && !afterDot)
                out += QStringView(text).mid(i, end - i);
            i = end;
            continue;
        }
        out += text[i];
        ++i;
    }
    return out;
}

// Where the string literal starting at `start` ends (one past its closing delimiter).
qsizetype literalEnd(const QString &code, qsizetype start)
{
    // `start` must be at a quote, or at an r with a quote right after it. In a raw literal a
    // backslash is an ordinary character; elsewhere it takes the next character with it, so the
    // quote in `\'` does not end the literal.
    const bool raw = code[start] == u'r';
    const qsizetype open = raw ? start + 1 : start;
    const QChar quote = code[open];
    const bool triple =
        open + 2 < code.size() && code[open + 1] == quote && code[open + 2] == quote;
    qsizetype i = open + (triple ? 3 : 1);
    while (i < code.size()) {
        if (!raw && code[i] == u'\\') {
            i += 2;
            continue;
        }
        if (code[i] == quote
            && (!triple || (i + 2 < code.size() && code[i + 1] == quote && code[i + 2] == quote)))
            return i + (triple ? 3 : 1);
        ++i;
    }
    // An unclosed literal reaches to the end of the code. The size is returned and not i, which a
    // final backslash may have moved past it.
    return code.size();
}

bool isQuote(QChar c)
{
    return c == u'\'' || c == u'"';
}

} // namespace

ValidationError ValidationError::blockedImport(const QString &entry)
{
    return {QStringLiteral("Import \"") + entry
            + QStringLiteral("\" is not allowed in sandboxed code execution")};
}

ValidationError ValidationError::blockedType(const QString &entry)
{
    return {QStringLiteral("Type \"") + entry
            + QStringLiteral("\" is not allowed in sandboxed code execution")};
}

std::optional<ValidationError> CodeValidation::validateCode(const QString &code)
{
    // Imports are sought in the unstripped code because the path stands inside a string literal,
    // which stripping would blank.
    const QString lowered = code.toLower();
    for (const char16_t *entry : blockedImports) {
        if (importsEntry(lowered, QString::fromUtf16(entry)))
            return ValidationError::blockedImport(QString::fromUtf16(entry));
    }
    const QString stripped = closeUpCalls(stripStringsAndComments(code));
    for (const char16_t *entry : blockedTypes) {
        if (stripped.contains(QString::fromUtf16(entry)))
            return ValidationError::blockedType(QString::fromUtf16(entry));
    }
    return std::nullopt;
}

QString CodeValidation::stripStringsAndComments(const QString &code)
{
    QString out;
    out.reserve(code.size());
    const qsizetype n = code.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = code[i];
        const QChar next = i + 1 < n ? code[i + 1] : QChar();
        if (c == u'/' && next == u'/') {
            // Stops at the line break without consuming it, so the ordinary copy below keeps it.
            while (i < n && code[i] != u'\n')
                ++i;
            continue;
        }
        if (c == u'/' && next == u'*') {
            qsizetype j = i + 2;
            while (j + 1 < n && !(code[j] == u'*' && code[j + 1] == u'/')) {
                if (code[j] == u'\n')
                    out += u'\n';
                ++j;
            }
            i = j + 1 < n ? j + 2 : n;
            continue;
        }
        if (isQuote(c) || (c == u'r' && isQuote(next))) {
            const qsizetype end = literalEnd(code, i);
            for (qsizetype k = i; k < end; ++k)
                out += code[k] == u'\n' ? QChar(u'\n') : QChar(u' ');
            i = end;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

QString CodeValidation::enhanceCompileError(const QString &text)
{
    if (!isSyntaxSupportError(text))
        return text;
    return text + QStringLiteral("\n\nHint: ") + interpreterName
           + QStringLiteral(" has limited Dart syntax support. Try simplifying your code or moving "
                            "complex constructs to top-level.");
}

} // namespace tavrolo::agent_tools
