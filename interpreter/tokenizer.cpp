/*
 * Splits a range of source text into tokens, held as offsets and lengths into the whole text.
 * Lexer::next classifies the token at the current position but leaves moving on to the loop that
 * calls it. The strict loop drops blanks and stops at the first problem with a CompileError, while
 * the tolerant one keeps every character in some token. A string with interpolations is a single
 * token: scanString and scanInterpolation call each other to find its end, and interpolationEnd
 * runs that search for one interpolation.
 */
#include "interpreter/tokenizer.h"

#include "interpreter/reserved_words.h"
#include "interpreter/source_position.h"

#include <string_view>

namespace tavrolo::interpreter {
namespace {

// Longest first, so that the first match is the longest.
constexpr std::string_view operators[] = {">>>=", "...?", "~/=", ">>>", "<<=", ">>=", "?\?=", "?..",
                                          "...",  "==",   "!=",  "<=",  ">=",  "&&",  "||",   "++",
                                          "--",   "+=",   "-=",  "*=",  "/=",  "%=",  "&=",   "|=",
                                          "^=",   "<<",   ">>",  "~/",  "?.",  "??",  "..",   "=>",
                                          "+",    "-",    "*",   "/",   "%",   "~",   "!",    "=",
                                          "<",    ">",    "&",   "|",   "^",   "?",   ":",    ";",
                                          ",",    ".",    "(",   ")",   "[",   "]",   "{",    "}",
                                          "@",    "#"};

// Interpolations within interpolations deeper than this are refused: the scan recurses.
constexpr int maxStringNesting = 256;

bool beginsIdentifier(char16_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
}

bool isDigit(char16_t c)
{
    return c >= '0' && c <= '9';
}

bool isHexDigit(char16_t c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool isBlank(char16_t c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0xFEFF;
}

// Where a construct ends: the offset just after it or, with a problem, the offset where scanning
// gave up.
struct Scan
{
    int end = 0;
    // Empty when the construct was complete.
    const char *problem = nullptr;
};

struct Lexer
{
    Lexer(QStringView source, int begin, int end)
        : input(source)
        , position(begin)
        , limit(end)
    {}

    QStringView input;
    // The next character to read and the end of the range read.
    int position;
    int limit;

    // Reading at or past the limit gives 0, which belongs to none of the character classes above,
    // so look-ahead needs no bounds check and the digit and name loops stop there. Nothing guards
    // the lower end.
    char16_t at(int i) const { return i < limit ? input[i].unicode() : 0; }

    bool startsWith(int i, std::string_view text) const
    {
        if (i + static_cast<int>(text.size()) > limit)
            return false;
        for (std::size_t k = 0; k < text.size(); ++k) {
            if (input[i + static_cast<int>(k)].unicode() != static_cast<char16_t>(text[k]))
                return false;
        }
        return true;
    }

    Scan scanBlockComment(int i) const
    {
        int depth = 0;
        while (i < limit) {
            if (startsWith(i, "/*")) {
                ++depth;
                i += 2;
            } else if (startsWith(i, "*/")) {
                i += 2;
                if (--depth == 0)
                    return {i};
            } else {
                ++i;
            }
        }
        return {limit, "Unterminated multi-line comment"};
    }

    int scanLineComment(int i) const
    {
        while (i < limit && at(i) != '\n')
            ++i;
        return i;
    }

    // A string literal from its `r` or opening quote.
    Scan scanString(int i, int nesting) const
    {
        if (nesting > maxStringNesting)
            return {limit, "Nesting too deep"};
        const bool raw = at(i) == 'r';
        if (raw)
            ++i;
        const char16_t quote = at(i);
        // An empty string '' fails this test when no third quote follows, and then closes on the
        // first pass of the loop.
        const bool triple = at(i + 1) == quote && at(i + 2) == quote;
        i += triple ? 3 : 1;
        while (i < limit) {
            const char16_t c = at(i);
            if (c == quote && (!triple || (at(i + 1) == quote && at(i + 2) == quote)))
                return {i + (triple ? 3 : 1)};
            // The end is put before the line break, so tolerant tokenizing resumes there and the
            // following lines are not swallowed by the string.
            if (!triple && (c == '\n' || c == '\r'))
                return {i, "Unterminated string literal"};
            if (c == '\\' && !raw) {
                // The escaped character is skipped unread, so \' does not close the string and \$
                // opens no interpolation. A backslash at the very end steps past the limit, which
                // the loop condition catches.
                i += 2;
            } else if (c == '$' && !raw && at(i + 1) == '{') {
                // Only interpolations raise the count: the outermost string has 0, a string inside
                // its ${...} has 1, and one that would have 257 is refused.
                const Scan inner = scanInterpolation(i + 1, nesting + 1);
                if (inner.problem)
                    return inner;
                i = inner.end;
            } else {
                ++i;
            }
        }
        return {limit, "Unterminated string literal"};
    }

    // From the `{` of `${` to just after its `}`.
    Scan scanInterpolation(int i, int nesting) const
    {
        // Counts the opening brace too, so for ${ {1: 2} } it goes 1, 2, 1, 0. Braces inside
        // comments and nested strings are skipped with them and never counted.
        int braces = 0;
        while (i < limit) {
            const char16_t c = at(i);
            if (startsWith(i, "//")) {
                i = scanLineComment(i);
            } else if (startsWith(i, "/*")) {
                const Scan comment = scanBlockComment(i);
                if (comment.problem)
                    return comment;
                i = comment.end;
            } else if (c == '\'' || c == '"'
                       || (c == 'r' && (at(i + 1) == '\'' || at(i + 1) == '"')
                           && !beginsIdentifier(at(i - 1)) && !isDigit(at(i - 1)))) {
                // This loop walks characters, not tokens, hence the look back before an r: in
                // bar'x' the r ends a name, and the string starts at the quote without being raw.
                const Scan string = scanString(i, nesting);
                if (string.problem)
                    return string;
                i = string.end;
            } else if (c == '{') {
                ++braces;
                ++i;
            } else if (c == '}') {
                ++i;
                if (--braces == 0)
                    return {i};
            } else {
                ++i;
            }
        }
        return {limit, "Unterminated string interpolation"};
    }

    int scanNumber(int i) const
    {
        // Without a hex digit after it, the x is left alone: 0x alone gives the number 0 and then
        // a name.
        if (at(i) == '0' && (at(i + 1) == 'x' || at(i + 1) == 'X') && isHexDigit(at(i + 2))) {
            i += 2;
            while (isHexDigit(at(i)))
                ++i;
            return i;
        }
        while (isDigit(at(i)))
            ++i;
        // A dot belongs to the number only before a digit, so 1.abs() and 1..abs() keep their dots
        // as operators.
        if (at(i) == '.' && isDigit(at(i + 1))) {
            ++i;
            while (isDigit(at(i)))
                ++i;
        }
        // An exponent needs a digit, with or without a sign; otherwise 1e is the number 1 followed
        // by the name e.
        if ((at(i) == 'e' || at(i) == 'E')
            && (isDigit(at(i + 1))
                || ((at(i + 1) == '+' || at(i + 1) == '-') && isDigit(at(i + 2))))) {
            i += 2;
            while (isDigit(at(i)))
                ++i;
        }
        return i;
    }

    int scanName(int i) const
    {
        while (beginsIdentifier(at(i)) || isDigit(at(i)))
            ++i;
        return i;
    }

    // Relies on the table's order: ~/= is tried before ~/ and ~. Returns 0 when no operator starts
    // here.
    int operatorLength(int i) const
    {
        const char16_t first = at(i);
        for (const std::string_view op : operators) {
            if (static_cast<char16_t>(op[0]) == first && startsWith(i, op))
                return static_cast<int>(op.size());
        }
        return 0;
    }

    // The next token from position; a problem when it is not well formed.
    Scan next(Token &token) const
    {
        const int start = position;
        const char16_t c = at(start);
        token.offset = start;
        token.role = TokenRole::None;
        auto done = [&](TokenKind kind, Scan scan) {
            token.kind = kind;
            token.length = scan.end - start;
            return scan;
        };
        if (isBlank(c)) {
            int i = start;
            while (i < limit && isBlank(at(i)))
                ++i;
            return done(TokenKind::Whitespace, {i});
        }
        // The order of these tests matters: comments go before operators, which would take the
        // slash, and strings before names, which would take the r of a raw string. A "#!" line
        // counts only at offset 0 of the source, not at the start of a later range.
        if (startsWith(start, "//") || (start == 0 && startsWith(start, "#!")))
            return done(TokenKind::Comment, {scanLineComment(start)});
        if (startsWith(start, "/*"))
            return done(TokenKind::Comment, scanBlockComment(start));
        if (c == '\'' || c == '"' || (c == 'r' && (at(start + 1) == '\'' || at(start + 1) == '"')))
            return done(TokenKind::String, scanString(start, 0));
        if (beginsIdentifier(c)) {
            const int end = scanName(start);
            const QStringView word = input.sliced(start, end - start);
            const bool keyword = isReservedWord(word) || isContextualKeyword(word);
            return done(keyword ? TokenKind::Keyword : TokenKind::Identifier, {end});
        }
        // Must precede the operators, or .5 would become a dot and the number 5.
        if (isDigit(c) || (c == '.' && isDigit(at(start + 1))))
            return done(TokenKind::Number, {scanNumber(start)});
        if (const int length = operatorLength(start))
            return done(TokenKind::Operator, {start + length});
        // Takes one UTF-16 unit, so a character stored as a surrogate pair gives two errors in the
        // tolerant tokens.
        return done(TokenKind::Error, {start + 1, "Unexpected character"});
    }
};

CompileError lexError(QStringView source, int offset, const char *problem, const QString &uri)
{
    const SourcePositions positions(source);
    CompileError error;
    error.message = QString::fromLatin1(problem);
    error.libraryUri = uri;
    // The part after the last slash, so "package:sandbox/main.dart" gives "main.dart".
    error.declaration = uri.section(u'/', -1);
    error.line = positions.lineOf(offset);
    error.column = positions.columnOf(offset);
    return error;
}

} // namespace

common::Result<Tokens, CompileError>
tokenizeRange(QStringView source, int begin, int end, const QString &libraryUri)
{
    // The lexer gets the whole source, not a slice, so token offsets and error positions within a
    // range are those of the full text.
    Lexer lexer(source, begin, end);
    Tokens tokens;
    while (lexer.position < lexer.limit) {
        Token token;
        const Scan scan = lexer.next(token);
        if (scan.problem) {
            // An unfinished string or comment is reported where it starts, even if the problem
            // lies in a nested interpolation. A stray character has its end one past itself, so
            // subtracting 1 points back at it.
            const int at = token.kind == TokenKind::String || token.kind == TokenKind::Comment
                               ? token.offset
                               : scan.end - 1;
            return common::Failure{lexError(source, at, scan.problem, libraryUri)};
        }
        lexer.position = token.end();
        if (token.kind != TokenKind::Whitespace)
            tokens.push_back(token);
    }
    // The list closes with an empty End token at the range's end, so even an empty range yields
    // one token.
    tokens.push_back(Token{TokenKind::End, TokenRole::None, end, 0});
    return tokens;
}

common::Result<Tokens, CompileError> tokenize(QStringView source, const QString &libraryUri)
{
    return tokenizeRange(source, 0, static_cast<int>(source.size()), libraryUri);
}

// Never fails. Blanks stay in and each token starts where the last one ended, so the tokens cover
// the source without gaps; no End token is added.
Tokens tokenizeTolerant(QStringView source)
{
    Lexer lexer(source, 0, static_cast<int>(source.size()));
    Tokens tokens;
    while (lexer.position < lexer.limit) {
        Token token;
        const Scan scan = lexer.next(token);
        // An unfinished string or comment still highlights as one; a stray character is an
        // error token of its own.
        token.length = std::max(1, scan.end - token.offset);
        lexer.position = token.end();
        tokens.push_back(token);
    }
    return tokens;
}

// Expects open at the `{`, not at the `$`. Returns the offset just after the matching `}`, or -1
// when there is none before end or nesting is too deep.
int interpolationEnd(QStringView source, int open, int end)
{
    const Lexer lexer(source, open, end);
    const Scan scan = lexer.scanInterpolation(open, 1);
    return scan.problem ? -1 : scan.end;
}

} // namespace tavrolo::interpreter
