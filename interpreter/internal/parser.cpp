/*
 * Holds the token cursor and the error reporting that the parsing methods share. Those methods
 * look ahead with peek and is, move on with accept, expect and expectName, and build nodes through
 * make. m_pos and m_closing both refer to m_tokens, so whatever replaces or lengthens the token
 * list has to keep all three in step. Errors meet in failAt, which throws CompileFailure and so
 * abandons the parse from any depth. Token roles are written with mark while a token is still
 * current, before the step past it.
 */
#include "interpreter/internal/parser.h"

#include "interpreter/reserved_words.h"

namespace tavrolo::interpreter::internal {

DepthGuard::DepthGuard(Parser &parser)
    : m_parser(parser)
{
    // The count rises before the test, so level 256 passes and level 257 throws.
    if (++m_parser.m_depth > maxNesting)
        m_parser.failAt(m_parser.peek(), QStringLiteral("Nesting exceeds 256 levels"));
}

DepthGuard::~DepthGuard()
{
    --m_parser.m_depth;
}

// The tree is held by reference and has to outlive the parser. Until a declaration is entered,
// errors carry the last path segment of the library URI in its place.
Parser::Parser(SyntaxTree &tree, Tokens tokens)
    : m_tree(tree)
    , m_source(tree.source())
    , m_positions(tree.source())
    , m_tokens(std::move(tokens))
    , m_declaration(tree.libraryUri().section(u'/', -1))
{
    // peek falls back on the last token, and loops stop at End, so the list must never be empty
    // and has to finish with End.
    if (m_tokens.empty() || m_tokens.back().kind != TokenKind::End)
        m_tokens.push_back(Token{TokenKind::End, TokenRole::None, int(m_source.size()), 0});
    matchBrackets();
}

// Pairs brackets with a stack and stores absolute token indices, one entry per token. For
// `f(a[0])` entry 1 holds 6 and entry 3 holds 5. Kinds are not compared here.
void Parser::matchBrackets()
{
    // Brackets matched once, so that a look-ahead past a bracket costs nothing however deep the
    // text nests: the parser refuses the 257th level when it gets there.
    m_closing.assign(m_tokens.size(), -1);
    std::vector<int> open;
    for (std::size_t i = 0; i < m_tokens.size(); ++i) {
        const Token &token = m_tokens[i];
        if (token.kind != TokenKind::Operator || token.length != 1)
            continue;
        const QChar c = m_source[token.offset];
        if (c == u'(' || c == u'[' || c == u'{') {
            open.push_back(int(i));
        } else if ((c == u')' || c == u']' || c == u'}') && !open.empty()) {
            m_closing[std::size_t(open.back())] = int(i);
            open.pop_back();
        }
    }
}

// Past the end this gives the End token however far the look-ahead goes. The reference holds only
// until m_tokens changes.
const Token &Parser::peek(int ahead) const
{
    const std::size_t i = m_pos + static_cast<std::size_t>(ahead);
    return i < m_tokens.size() ? m_tokens[i] : m_tokens.back();
}

QStringView Parser::textOf(const Token &token) const
{
    return m_source.sliced(token.offset, token.length);
}

// String, number and End tokens never match, whatever their text.
bool Parser::is(std::string_view text, int ahead) const
{
    const Token &token = peek(ahead);
    if (token.length != static_cast<int>(text.size()))
        return false;
    if (token.kind != TokenKind::Operator && token.kind != TokenKind::Keyword
        && token.kind != TokenKind::Identifier)
        return false;
    return textOf(token) == QLatin1StringView(text.data(), static_cast<qsizetype>(text.size()));
}

bool Parser::isText(QStringView text, int ahead) const
{
    const Token &token = peek(ahead);
    return token.kind == TokenKind::Identifier && textOf(token) == text;
}

// Keywords that are not reserved also count as names, so a caller that gives such a word a special
// meaning has to test for it first.
bool Parser::isName(int ahead) const
{
    const Token &token = peek(ahead);
    return token.kind == TokenKind::Identifier
           || (token.kind == TokenKind::Keyword && !isReservedWord(textOf(token)));
}

// True when nothing, not even a blank, stands between this token and the one before it.
bool Parser::adjacent(int ahead) const
{
    return peek(ahead - 1).end() == peek(ahead).offset;
}

bool Parser::accept(std::string_view text)
{
    if (!is(text))
        return false;
    ++m_pos;
    return true;
}

const Token &Parser::expect(std::string_view text)
{
    if (!is(text)) {
        const QString expected =
            u'\'' + QString::fromLatin1(text.data(), qsizetype(text.size())) + u'\'';
        failUnexpected(expected.toLatin1().constData());
    }
    return m_tokens[m_pos++];
}

QString Parser::expectName(const char *expected)
{
    if (!isName())
        failUnexpected(expected);
    const QString name = textOf(m_tokens[m_pos++]).toString();
    // insert returns the element already in the set when the name is known, so the new copy is
    // dropped.
    return *m_names.insert(name);
}

void Parser::failUnexpected(const char *expected) const
{
    const Token &token = peek();
    // End has no text of its own to show, and a long token, such as a string, is cut to 40
    // characters.
    const QString shown = token.kind == TokenKind::End ? QStringLiteral("end of file")
                                                       : textOf(token).left(40).toString();
    failAt(token,
           QStringLiteral("Unexpected token '") + shown + QStringLiteral("', expected ")
               + QString::fromLatin1(expected));
}

// Line and column come from the offset alone, so a token made up on the spot, as parseStringParts
// does, is enough to point at one character.
void Parser::failAt(const Token &token, const QString &message) const
{
    CompileError error;
    error.message = message;
    error.declaration = m_declaration;
    error.libraryUri = m_tree.libraryUri();
    error.line = m_positions.lineOf(token.offset);
    error.column = m_positions.columnOf(token.offset);
    throw CompileFailure{error};
}

void Parser::failUnsupported(const Token &token, const char *construct) const
{
    failAt(token, QStringLiteral("Unsupported expression: ") + QString::fromLatin1(construct));
}

// A position past the end is ignored. While an interpolation is parsed, the role goes to its
// temporary token list.
void Parser::mark(TokenRole role, int ahead)
{
    const std::size_t i = m_pos + static_cast<std::size_t>(ahead);
    if (i < m_tokens.size())
        m_tokens[i].role = role;
}

Node *Parser::make(NodeKind kind, const Token &at)
{
    return m_tree.make(
        kind, at.offset, m_positions.lineOf(at.offset), m_positions.columnOf(at.offset));
}

// `chain` counts the caller's loop steps on top of m_depth: at depth 250 the sixth step passes and
// the seventh fails.
void Parser::deepen(int &chain) const
{
    if (m_depth + ++chain > maxNesting)
        failAt(peek(), QStringLiteral("Nesting exceeds 256 levels"));
}

int Parser::matchingClose(int ahead) const
{
    const std::size_t at = m_pos + static_cast<std::size_t>(ahead);
    if (at < m_tokens.size() && (is("(", ahead) || is("[", ahead) || is("{", ahead))) {
        const int closing = m_closing[at];
        // m_closing is absolute and the result is relative: with m_pos at 10, a match at 15 gives
        // 5.
        return closing < 0 ? -1 : closing - int(m_pos);
    }
    // Reached when the token at `ahead` is no opening bracket: scans on to the close of the next
    // balanced group. It terminates because peek keeps returning End past the last token.
    int depth = 0;
    for (int i = ahead;; ++i) {
        const Token &token = peek(i);
        if (token.kind == TokenKind::End)
            return -1;
        if (is("(", i) || is("[", i) || is("{", i))
            ++depth;
        else if ((is(")", i) || is("]", i) || is("}", i)) && --depth == 0)
            return i;
    }
}

void Parser::endStatement()
{
    // The role is set even if the token turns out not to be `;`, but then expect throws at once.
    mark(TokenRole::StatementEnd);
    expect(";");
}

} // namespace tavrolo::interpreter::internal
