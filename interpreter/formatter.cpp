/*
 * Lays source text out again from its tokens. The parser gives each code token a role, the
 * comments are merged back in by offset, and the emitter gathers the stream into logical lines,
 * which are broken to width only after the last token is placed. Line ends are deferred: a
 * finished statement or block just marks a break as pending, and the next token decides whether it
 * starts a new line, leaves a blank one or stays. The spaces of the source are dropped; only the
 * number of newlines between tokens has an influence.
 */
#include "interpreter/formatter.h"

#include "interpreter/internal/line_breaker.h"
#include "interpreter/internal/parser.h"
#include "interpreter/reserved_words.h"
#include "interpreter/tokenizer.h"

#include <algorithm>

namespace tavrolo::interpreter {
namespace {

using internal::Line;
using internal::Piece;

bool textIs(const Piece &piece, QStringView text)
{
    return piece.text == text;
}

bool isWord(const Piece &piece)
{
    return piece.kind == TokenKind::Identifier || piece.kind == TokenKind::Keyword;
}

// Reserved words that read like names before `(`, `[` or `.`.
bool isValueWord(const Piece &piece)
{
    return piece.kind == TokenKind::Identifier
           || (piece.kind == TokenKind::Keyword
               && (!isReservedWord(piece.text) || piece.text == u"this" || piece.text == u"super"
                   || piece.text == u"null" || piece.text == u"true" || piece.text == u"false"));
}

// The tests are ordered and the first that matches decides, so moving one changes the result for
// pieces that fit several. `beforeThat` serves operator declarations alone: in `operator ==(` the
// piece before `(` is `==`, and only the one before it shows that no space belongs there.
bool spaceBetween(const Piece &before, const Piece &piece, const Piece *beforeThat)
{
    const QStringView text = piece.text;
    if (before.kind == TokenKind::Comment || piece.kind == TokenKind::Comment)
        return !(textIs(before, u"(") || textIs(before, u"["));
    if (before.role == TokenRole::PrefixOperator)
        return textIs(before, u"await");
    if (piece.role == TokenRole::TernaryColon || before.role == TokenRole::TernaryColon)
        return true;
    if (piece.role == TokenRole::NamedColon || piece.role == TokenRole::CaseLabelEnd
        || piece.role == TokenRole::StatementEnd || piece.role == TokenRole::NullableMark
        || piece.role == TokenRole::TypeArgumentClose)
        return false;
    if (before.role == TokenRole::TypeArgumentOpen)
        return false;
    if (piece.kind == TokenKind::Operator && piece.role == TokenRole::None
        && (text == u")" || text == u"]" || text == u"," || text == u";" || text == u"."
            || text == u"?." || text == u".." || text == u"?.." || text == u"++" || text == u"--"
            || text == u"!" || (text == u"?" && textIs(before, u"?"))))
        return false;
    if (before.kind == TokenKind::Operator && before.role == TokenRole::None
        && (textIs(before, u"(") || textIs(before, u"[") || textIs(before, u".")
            || textIs(before, u"?.") || textIs(before, u"..") || textIs(before, u"?..")
            || textIs(before, u"@") || textIs(before, u"#") || textIs(before, u"...")
            || textIs(before, u"...?")))
        return false;
    if (piece.role == TokenRole::BlockOpen || piece.role == TokenRole::BlockClose)
        return true;
    // Tells a call or index from a bracket that stands by itself: `foo(` and `](` stay together,
    // while `if (` gets a space because `if` is a reserved word that names no value.
    const bool callLike = isValueWord(before) || textIs(before, u")") || textIs(before, u"]")
                          || before.role == TokenRole::TypeArgumentClose
                          || (textIs(before, u"!") && before.role == TokenRole::None)
                          || (textIs(before, u"?") && before.role == TokenRole::NullableMark)
                          || before.kind == TokenKind::String;
    if (text == u"(" || text == u"[")
        return !callLike && !(beforeThat && textIs(*beforeThat, u"operator"));
    if (piece.role == TokenRole::TypeArgumentOpen)
        return !isWord(before) && before.role != TokenRole::TypeArgumentClose;
    if (before.role == TokenRole::TypeArgumentClose)
        return isWord(piece)
               || (piece.kind == TokenKind::Operator && text != u"{" && text != u"("
                   && text != u"[");
    if (text == u"{" && piece.role == TokenRole::None)
        return !(textIs(before, u"(") || textIs(before, u"["));
    if (textIs(before, u"{") && before.role == TokenRole::None)
        return false;
    if (text == u"}" && piece.role == TokenRole::None)
        return false;
    return true;
}

// What a closing brace needs to undo its block. The indent is stored and not worked out by
// subtracting one, since case labels move the current indent inside a switch.
struct BraceScope
{
    int indent = 0;
    bool isSwitch = false;
};

class Emitter final
{
public:
    // `code` are the parser's tokens with their roles and the end token; `comments` the
    // comments in source order.
    Emitter(QStringView source, const Tokens &code, const Tokens &comments)
        : m_source(source)
    {
        // The end token is the last of `code` and is dropped by `end() - 1`, so `code` must not be
        // empty. Both ranges have to be in offset order for the merge to give one stream in source
        // order.
        std::merge(code.begin(),
                   code.end() - 1,
                   comments.begin(),
                   comments.end(),
                   std::back_inserter(m_tokens),
                   [](const Token &a, const Token &b) { return a.offset < b.offset; });
    }

    QString run()
    {
        int previousEnd = 0;
        for (const Token &token : m_tokens) {
            // Only the gap between two tokens is searched for newlines, so those within a
            // multi-line string or comment don't count as breaks.
            const auto between = m_source.sliced(previousEnd, token.offset - previousEnd);
            place(token, static_cast<int>(between.count(u'\n')));
            previousEnd = token.end();
        }
        // The last line has no following token to push it out.
        flush();
        std::vector<Line> broken;
        QString out;
        for (const Line &line : m_lines) {
            broken.clear();
            internal::breakLine(line, broken);
            for (const Line &part : broken)
                appendLine(out, part);
        }
        return out;
    }

private:
    static void appendLine(QString &out, const Line &line)
    {
        // A blank line gets no indent, which keeps trailing spaces out of the output.
        if (!line.pieces.empty())
            out += QString(line.indent * 2, u' ');
        for (std::size_t i = 0; i < line.pieces.size(); ++i) {
            if (i > 0 && line.pieces[i].spaceBefore)
                out += u' ';
            out += line.pieces[i].text;
        }
        out += u'\n';
    }

    // Also sets the indent of the line being started, even if there was nothing to store. A caller
    // that changes m_indent must therefore do so before flushing. A negative `indent` means the
    // current one.
    void flush(int indent = -1)
    {
        if (!m_line.pieces.empty())
            m_lines.push_back(m_line);
        m_line = Line{indent < 0 ? m_indent : indent, {}};
    }

    void blankLine()
    {
        flush();
        // Leaves no blank line at the top of the text and never two in a row.
        if (!m_lines.empty() && !m_lines.back().pieces.empty())
            m_lines.push_back(Line{});
    }

    void append(Piece piece)
    {
        const auto count = m_line.pieces.size();
        const Piece *before = count > 0 ? &m_line.pieces[count - 1] : nullptr;
        const Piece *beforeThat = count > 1 ? &m_line.pieces[count - 2] : nullptr;
        piece.spaceBefore = before && spaceBetween(*before, piece, beforeThat);
        m_line.pieces.push_back(std::move(piece));
    }

    // What follows a block's `}` on its line.
    static bool continuesBlock(const Piece &piece)
    {
        for (const char16_t *text : {u"else",
                                     u"catch",
                                     u"on",
                                     u"finally",
                                     u"while",
                                     u")",
                                     u",",
                                     u";",
                                     u"]",
                                     u".",
                                     u"..",
                                     u"?.."}) {
            if (piece.text == text)
                return true;
        }
        return false;
    }

    void startLine(const Piece &piece, int breaks)
    {
        const bool comment = piece.kind == TokenKind::Comment;
        if (m_pendingBreak) {
            // A comment on the same source line stays behind the statement. The break remains
            // pending, so the token after the comment still starts a new line.
            if (comment && breaks == 0)
                return;
            // Keeps an empty block together as `{}`.
            if (m_justOpened && piece.role == TokenRole::BlockClose) {
                m_pendingBreak = false;
                return;
            }
            m_pendingBreak = false;
            if (m_afterBlock && continuesBlock(piece))
                return;
            // Two newlines in the gap mean that the source had a blank line. It is kept, except
            // just after an opening brace or just before a closing one.
            if (breaks >= 2 && piece.role != TokenRole::BlockClose && !m_justOpened)
                blankLine();
            else
                flush();
            return;
        }
        if (m_line.pieces.empty())
            return;
        // A newline that the source has right after `@name` is kept, and `@override void f()`
        // written on one line stays on one line.
        if (m_afterAnnotation && breaks > 0) {
            flush();
        } else if (m_continueAfterComment || (comment && breaks > 0)) {
            // The rest of a statement must not follow a `//` comment on its line, where it would
            // become part of the comment. It goes on two levels deeper, which is four spaces.
            flush(m_indent + 2);
        }
    }

    void endLine(bool afterBlock)
    {
        m_pendingBreak = true;
        m_afterBlock = afterBlock;
        m_midStatement = false;
    }

    void place(const Token &token, int breaks)
    {
        Piece piece{
            m_source.sliced(token.offset, token.length).toString(), false, token.kind, token.role};
        // Comes first because it reads the flags left by the previous token, which the lines below
        // overwrite for this one.
        startLine(piece, breaks);
        m_continueAfterComment = false;
        m_afterAnnotation = token.kind != TokenKind::Operator && !m_line.pieces.empty()
                            && textIs(m_line.pieces.back(), u"@");
        if (token.kind == TokenKind::Comment) {
            m_justOpened = false;
            const bool alone = m_line.pieces.empty();
            append(std::move(piece));
            if (!m_line.pieces.back().text.startsWith(u"//"))
                return;
            if (m_midStatement && !m_pendingBreak)
                m_continueAfterComment = true;
            else if (alone || m_pendingBreak)
                m_pendingBreak = true;
            return;
        }
        const bool caseWord =
            token.kind == TokenKind::Keyword && (piece.text == u"case" || piece.text == u"default");
        // A label sits one level inside its switch and its statements two: with the switch at
        // indent 1, `case` is at 2, the body at 3 and the closing brace at 1 again. startLine has
        // already begun this line with the body's indent, so the line is corrected as well.
        if (caseWord && m_line.pieces.empty() && !m_braces.empty() && m_braces.back().isSwitch) {
            m_indent = m_braces.back().indent + 1;
            m_line.indent = m_indent;
        }
        if (token.kind == TokenKind::Keyword && piece.text == u"switch")
            m_nextBlockIsSwitch = true;
        const bool justOpened = m_justOpened;
        m_justOpened = false;
        switch (token.role) {
        case TokenRole::BlockOpen:
            append(std::move(piece));
            m_braces.push_back({m_indent, m_nextBlockIsSwitch});
            m_nextBlockIsSwitch = false;
            ++m_indent;
            endLine(false);
            m_justOpened = true;
            return;
        case TokenRole::BlockClose: {
            const BraceScope scope = m_braces.empty() ? BraceScope{} : m_braces.back();
            if (!m_braces.empty())
                m_braces.pop_back();
            // Restored before the flush so that the brace's own line starts at the outer indent.
            m_indent = scope.indent;
            if (!justOpened)
                flush();
            piece.spaceBefore = false;
            // Goes round append, which would work out the spacing anew and put a space before the
            // closing brace.
            if (justOpened)
                m_line.pieces.push_back(std::move(piece));
            else
                append(std::move(piece));
            endLine(true);
            return;
        }
        case TokenRole::StatementEnd:
            append(std::move(piece));
            endLine(false);
            return;
        case TokenRole::CaseLabelEnd: {
            const bool caseLabel = !m_line.pieces.empty()
                                   && (textIs(m_line.pieces.front(), u"case")
                                       || textIs(m_line.pieces.front(), u"default"));
            append(std::move(piece));
            if (caseLabel && !m_braces.empty())
                m_indent = m_braces.back().indent + 2;
            endLine(false);
            return;
        }
        default:
            append(std::move(piece));
            // A `//` comment that comes next interrupts a statement, and what follows it is
            // indented as a continuation.
            m_midStatement = true;
            return;
        }
    }

    QStringView m_source;
    Tokens m_tokens;
    std::vector<Line> m_lines;
    Line m_line;
    std::vector<BraceScope> m_braces;
    int m_indent = 0;
    bool m_pendingBreak = false;
    bool m_afterBlock = false;
    bool m_justOpened = false;
    bool m_midStatement = false;
    bool m_nextBlockIsSwitch = false;
    bool m_continueAfterComment = false;
    bool m_afterAnnotation = false;
};

} // namespace

common::Result<QString, CompileError> formatSource(const QString &source, const QString &libraryUri)
{
    auto tokens = tokenize(source, libraryUri);
    if (!tokens)
        return common::Failure{tokens.error()};
    Tokens code;
    for (const Token &token : *tokens) {
        if (token.kind != TokenKind::Comment)
            code.push_back(token);
    }
    // The parser sees no comments. Its own token list is read back after parsing, since that one
    // carries the roles and `code` has been moved away. Parse errors arrive as exceptions and
    // leave as a Failure, like those of the tokenizer.
    SyntaxTree tree(libraryUri, source);
    Tokens parsed;
    try {
        internal::Parser parser(tree, std::move(code));
        tree.setRoot(parser.parseCompilationUnit());
        parsed = parser.tokens();
    } catch (const internal::CompileFailure &failure) {
        return common::Failure{failure.error};
    }
    Tokens comments;
    for (const Token &token : *tokens) {
        if (token.kind == TokenKind::Comment)
            comments.push_back(token);
    }
    return Emitter(tree.source(), parsed, comments).run();
}

} // namespace tavrolo::interpreter
